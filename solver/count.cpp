#include "solver/count.h"

namespace solver {

namespace {

// Each division of the counting has its own place in the run-time error.
constexpr Location kAtGcdRemainder{0x0001, 0x0106};
constexpr Location kAtQuotientBq{0x0001, 0x0150};
constexpr Location kAtQuotientAq{0x0001, 0x0158};
constexpr Location kAtLowestT{0x0001, 0x017A};
constexpr Location kAtHighestT{0x0001, 0x019C};

constexpr int32_t kLoopTop = task::kLastIndexBelowUint32;

// Truncating division with the remainder of the dividend's sign; false for a
// zero divisor or a quotient that does not fit.
bool DivInt64(int64_t dividend, int64_t divisor, int64_t* quotient, int64_t* remainder) {
  if (divisor == 0 || (dividend == INT64_MIN && divisor == -1)) return false;
  *quotient = dividend / divisor;
  *remainder = dividend % divisor;
  return true;
}

// Floor and ceiling of dividend / divisor for a positive divisor, derived
// from the truncated quotient by the sign of the dividend and whether the
// remainder is zero.
bool FloorDiv(int64_t dividend, int64_t divisor, int64_t* result) {
  int64_t remainder = 0;
  if (!DivInt64(dividend, divisor, result, &remainder)) return false;
  if (remainder != 0 && dividend < 0) --*result;
  return true;
}

bool CeilDiv(int64_t dividend, int64_t divisor, int64_t* result) {
  int64_t remainder = 0;
  if (!DivInt64(dividend, divisor, result, &remainder)) return false;
  if (remainder != 0 && dividend > 0) ++*result;
  return true;
}

PairCount Fault(Location where) { return PairCount{CountEnd::kDivisionFault, 0, 0, 0, where}; }

}  // namespace

Coefficients ComputeCoefficients(int32_t n) {
  const int32_t top = n < kLoopTop ? n : kLoopTop;
  int64_t p = 1;
  int64_t q = 0;
  for (int32_t i = 3; i <= top; ++i) {
    const int64_t s = q;
    q = q + p;
    p = s;
  }
  int64_t c = 0;
  int64_t d = 1;
  for (int32_t i = 3; i <= top; ++i) {
    const int64_t s = d;
    d = d + c;
    c = s;
  }
  return Coefficients{q, d};
}

int64_t ExtGcd(int64_t a, int64_t b, GcdCells& cells) {
  if (a != 0 && b != 0) {
    // b is not 0, and with a, b >= 0 the quotient always fits.
    const int64_t g = ExtGcd(b, a % b, cells);
    cells.t2 = cells.y;
    cells.t1 = cells.x;
    cells.x = cells.t2;
    cells.y = cells.t1 - (a / b) * cells.t2;
    return g;
  }
  if (a != 0) {
    cells.x = 1;
  } else {
    cells.y = 1;
  }
  return a + b;
}

PairCount CountPairs(Coefficients coefficients, int64_t m) {
  GcdCells cells{1, 1, 0, 0};
  const int64_t g = ExtGcd(coefficients.a, coefficients.b, cells);

  int64_t k = 0;
  int64_t remainder = 0;
  if (!DivInt64(m, g, &k, &remainder)) return Fault(kAtGcdRemainder);
  if (remainder != 0) return PairCount{CountEnd::kNotDivisible, 0, 0, 0, Location{0, 0}};
  const int64_t x0 = cells.x * k;
  const int64_t y0 = cells.y * k;

  int64_t bq = 0;
  int64_t aq = 0;
  if (!DivInt64(coefficients.b, g, &bq, &remainder)) return Fault(kAtQuotientBq);
  if (!DivInt64(coefficients.a, g, &aq, &remainder)) return Fault(kAtQuotientAq);

  // x = x0 + t * Bq >= 1 and y = y0 - t * Aq >= 1.
  int64_t lowest = 0;
  int64_t highest = 0;
  if (!CeilDiv(1 - x0, bq, &lowest)) return Fault(kAtLowestT);
  if (!FloorDiv(y0 - 1, aq, &highest)) return Fault(kAtHighestT);

  const int64_t count = highest >= lowest ? highest - lowest + 1 : 0;
  return PairCount{CountEnd::kCounted, count, x0 + lowest * bq, y0 - lowest * aq, Location{0, 0}};
}

}  // namespace solver
