#include "solver/count.h"

namespace solver {

namespace {

// The one division of the counting that can fault, by Aq = A = 0 for N
// below 3, has its own place in the run-time error.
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

// Floor of dividend / divisor for a positive divisor, derived from the
// truncated quotient by the sign of the dividend and whether the remainder
// is zero.
bool FloorDiv(int64_t dividend, int64_t divisor, int64_t* result) {
  int64_t remainder = 0;
  if (!DivInt64(dividend, divisor, result, &remainder)) return false;
  if (remainder != 0 && dividend < 0) --*result;
  return true;
}

// The ceiling likewise, for a divisor that is never 0.
int64_t CeilDiv(int64_t dividend, int64_t divisor) {
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): its one caller divides by Bq = F(N-1), at least 1
  const int64_t quotient = dividend / divisor;
  return dividend % divisor != 0 && dividend > 0 ? quotient + 1 : quotient;
}

}  // namespace

Coefficients ComputeCoefficients(int32_t n) {
  const int32_t top = n < kLoopTop ? n : kLoopTop;
  // Each loop steps a Fibonacci number and the one before it, from index 2:
  // A from F(0) (and F(-1) = 1 before it), B from F(1).
  int64_t a_before = 1;
  int64_t a = 0;
  for (int32_t i = 3; i <= top; ++i) {
    const int64_t last = a;
    a = a + a_before;
    a_before = last;
  }
  int64_t b_before = 0;
  int64_t b = 1;
  for (int32_t i = 3; i <= top; ++i) {
    const int64_t last = b;
    b = b + b_before;
    b_before = last;
  }
  return Coefficients{a, b};
}

int64_t ExtGcd(int64_t a, int64_t b, GcdCells& cells) {
  if (a != 0 && b != 0) {
    // b is not 0, and with a, b >= 0 the quotient always fits.
    const int64_t g = ExtGcd(b, a % b, cells);
    const int64_t y = cells.y;
    const int64_t x = cells.x;
    cells.x = y;
    cells.y = x - (a / b) * y;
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
  GcdCells cells{1, 1};
  const int64_t g = ExtGcd(coefficients.a, coefficients.b, cells);

  // g is 1 (see count.h): K = M div G, Bq and Aq are exact, and none of
  // these divisions can fault.
  const int64_t k = m / g;
  const int64_t x0 = cells.x * k;
  const int64_t y0 = cells.y * k;
  const int64_t bq = coefficients.b / g;
  const int64_t aq = coefficients.a / g;

  // x = x0 + t * Bq >= 1 and y = y0 - t * Aq >= 1; Bq = F(N-1) is at least 1.
  const int64_t lowest = CeilDiv(1 - x0, bq);
  int64_t highest = 0;
  if (!FloorDiv(y0 - 1, aq, &highest)) return PairCount{CountEnd::kDivisionFault, 0, 0, 0, kAtHighestT};

  const int64_t count = highest >= lowest ? highest - lowest + 1 : 0;
  return PairCount{CountEnd::kCounted, count, x0 + lowest * bq, y0 - lowest * aq, Location{0, 0}};
}

}  // namespace solver
