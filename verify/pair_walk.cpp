#include "verify/pair_walk.h"

#include "task/task.h"

namespace verify {

namespace {

// x with a * x = 1 modulo b, for coprime a >= 0 and b >= 1; 0 when b = 1.
// The iterative extended Euclidean algorithm on non-negative remainders.
int64_t InverseModulo(int64_t a, int64_t b) {
  int64_t r0 = b;
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): b >= 1, F(n - 1) for the n >= 3 of PrepareIndex
  int64_t r1 = a % b;
  int64_t s0 = 0;
  int64_t s1 = 1;
  while (r1 != 0) {
    const int64_t q = r0 / r1;
    const int64_t r2 = r0 - q * r1;
    const int64_t s2 = s0 - q * s1;
    r0 = r1;
    r1 = r2;
    s0 = s1;
    s1 = s2;
  }
  // r0 is the gcd, 1; s0 * a = 1 modulo b.
  const int64_t inverse = s0 % b;
  return inverse < 0 ? inverse + b : inverse;
}

// Floor of a / b for b > 0.
int64_t FloorQuotient(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

WalkIndex PrepareIndex(int32_t n) {
  WalkIndex index{};
  index.a = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 2)));
  index.b = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 1)));
  index.ab = index.a * index.b;
  index.inverse = InverseModulo(index.a, index.b);
  index.stay = 1 - index.a * index.inverse;
  index.wrap = index.stay + index.ab;
  return index;
}

Walk StartWalk(const WalkIndex& index, int64_t m) {
  Walk walk{};
  walk.m = m;
  // (m mod B) * inverse < B^2 < 2^63.
  const int64_t residue = (m % index.b) * index.inverse % index.b;
  walk.first = residue == 0 ? index.b : residue;
  const int64_t slack = m - index.a * walk.first - index.b;
  walk.quotient = FloorQuotient(slack, index.ab);
  walk.remainder = slack - walk.quotient * index.ab;
  return walk;
}

}  // namespace verify
