// Counting, differential: for fuzzed N from 3 to 47 and M from 1 to
// 2147483647 (or, half the time, to 100000), the solver's count and pair
// against the checker's.
// - The solver counts (no division fault, M always divisible by the gcd 1).
// - Its count equals the checker's expected count: the closed form on the
//   x87 unit, or M - 1 for N = 3.
// - Its pair, when the count is not 0, has both values positive, reaches M
//   by the coefficient identity and by the checker's replay, has the
//   smallest a[1] (one F(N-1) less would not be positive), and the count is
//   exactly the number of steps from it that keep a[2] positive.
// - For M up to 100000 both equal a count by trial of every a[2].
// The checker's unit runs under the control word the checker sets at start
// (rounding toward zero, the four exceptions trapping); a trap is a finding.
#include <cstdint>

#include "checker/count.h"
#include "fuzz/source.h"
#include "solver/count.h"
#include "task/task.h"
#include "tests/trial_count.h"
#include "verify/x87_control.h"

namespace {

using fuzz::Require;

constexpr int64_t kSmallM = 100000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 picks N, bit 0 of byte 1 the range of M, bytes 2 to 5 (little
  // end first) M in it; missing bytes count as 0.
  uint8_t bytes[6] = {};
  for (size_t i = 0; i < sizeof bytes && i < size; ++i) bytes[i] = data[i];
  const int32_t n = 3 + bytes[0] % 45;
  uint32_t raw = 0;
  for (int i = 5; i >= 2; --i) raw = raw << 8 | bytes[i];
  const int64_t m = 1 + ((bytes[1] & 1u) != 0 ? raw % kSmallM : raw % INT32_MAX);

  const int64_t a = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 2)));
  const int64_t b = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 1)));
  const solver::PairCount found = solver::CountPairs(solver::ComputeCoefficients(n), m);
  Require(found.end == solver::CountEnd::kCounted);

  uint32_t expected = 0;
  {
    const x87::CountControlWord control;
    Require(control.in_force());
    expected = checker::ExpectedCount(static_cast<uint16_t>(n), static_cast<uint32_t>(m));
  }
  Require(found.count == expected);

  if (found.count != 0) {
    Require(found.first >= 1 && found.second >= 1);
    Require(a * found.first + b * found.second == m);
    Require(found.first <= b);
    Require(found.second - (found.count - 1) * a >= 1 && found.second - found.count * a < 1);
    Require(checker::ReachesTarget(static_cast<uint16_t>(n), static_cast<uint32_t>(found.first),
                                   static_cast<uint32_t>(found.second), static_cast<uint32_t>(m)));
  }

  if (m <= kSmallM) {
    const trial::Trial tried = trial::CountByTrial(n, m);
    Require(found.count == tried.count);
    if (tried.count != 0) Require(found.first == tried.first && found.second == tried.second);
  }
  return 0;
}
