/*
 * Walks M from lo to hi for one N and sets a count under test beside the exact one from the pair
 * walk. Each check starts the walk at lo and steps it once per M, after the comparison, so that
 * walk and loop stay on the same M. Disagreements go through one recorder into the caller's
 * findings, which are added to and not reset, so several ranges can share them.
 */
#include "checker/count.h"
#include "solver/count.h"
#include "verify/pair_walk.h"
#include "verify/sides.h"

namespace verify {

namespace {

// What is wrong with the solver's answer at the walk's M, or nullptr.
const char* SolverFault(const WalkIndex& index, const Walk& walk, const solver::PairCount& found) {
  if (found.end != solver::CountEnd::kCounted) return "no count: the solver ended early";
  if (found.count != WalkCount(walk)) return "count differs";
  if (found.count == 0) return nullptr;
  if (found.first < 1 || found.second < 1) return "pair not positive";
  // Taking B from a[1] and adding A to a[2] keeps the sum, so a pair with a[1] above B isn't the
  // smallest. For N = 5 (A = 2, B = 3) and M = 11, (4, 1) gives way to (1, 3).
  if (found.first > index.b) return "a smaller a[1] exists: a[1] - F(N-1) is positive";
  // a[1] <= B keeps A * a[1] below 2^63.
  const int64_t rest = walk.m - index.a * found.first;
  // The remainder must be tested too, as the division truncates: with the same A, B and M, a[1] =
  // 2 leaves 7, and 7 / 3 = 2 would let (2, 2) through.
  if (rest % index.b != 0 || rest / index.b != found.second) {
    return "pair misses M: F(N-2) * a[1] + F(N-1) * a[2] differs";
  }
  return nullptr;
}

void Record(Side side, int32_t n, const WalkIndex& index, const Walk& walk, int64_t count, int64_t first,
            int64_t second, const char* fault, Findings& findings) {
  if (findings.kept < kKeptMismatches) {
    const int64_t exact_count = WalkCount(walk);
    // The walk holds a residue in 1..B even where no pair exists, so the exact pair is reported as
    // 0, 0 then.
    findings.first[findings.kept++] =
        Mismatch{side,  n,      walk.m, exact_count, exact_count != 0 ? walk.first : 0,
                 exact_count != 0 ? WalkSecond(index, walk) : 0, count, first, second, fault};
  }
  // Counted even when the kept list is full, so the total can exceed kept.
  ++findings.mismatches;
}

}  // namespace

void CheckChecker(int32_t n, int64_t lo, int64_t hi, Findings& findings) {
  const WalkIndex index = PrepareIndex(n);
  Walk walk = StartWalk(index, lo);
  const uint16_t index16 = static_cast<uint16_t>(n);
  for (int64_t m = lo; m <= hi; ++m) {
    const int64_t count = checker::ExpectedPairCount(index16, static_cast<uint32_t>(m));
    if (count != WalkCount(walk)) Record(Side::kChecker, n, index, walk, count, 0, 0, "count differs", findings);
    StepWalk(index, walk);
  }
}

void CheckEngines(int32_t n, int64_t lo, int64_t hi, Findings& findings) {
#if KORVALE_HAS_X87
  const WalkIndex index = PrepareIndex(n);
  Walk walk = StartWalk(index, lo);
  const uint16_t index16 = static_cast<uint16_t>(n);
  // A 64-bit m lets the loop end when hi is 4294967295; a 32-bit one would wrap to 0.
  for (int64_t m = lo; m <= hi; ++m) {
    const uint32_t soft = checker::SoftPairCount(index16, static_cast<uint32_t>(m));
    const uint32_t x87 = checker::X87PairCount(index16, static_cast<uint32_t>(m));
    // Only the engines are compared here; an error they share isn't recorded. The x87 count
    // travels in the slot for a[1].
    if (soft != x87) Record(Side::kEngines, n, index, walk, soft, x87, 0, "the engines differ", findings);
    StepWalk(index, walk);
  }
#else
  static_cast<void>(n);
  static_cast<void>(lo);
  static_cast<void>(hi);
  static_cast<void>(findings);
#endif
}

void CheckSolver(int32_t n, int64_t lo, int64_t hi, Findings& findings) {
  const solver::Coefficients coefficients = solver::ComputeCoefficients(n);
  const WalkIndex index = PrepareIndex(n);
  Walk walk = StartWalk(index, lo);
  for (int64_t m = lo; m <= hi; ++m) {
    const solver::PairCount found = solver::CountPairs(coefficients, m);
    const char* fault = SolverFault(index, walk, found);
    if (fault != nullptr) {
      Record(Side::kSolver, n, index, walk, found.count, found.first, found.second, fault, findings);
    }
    StepWalk(index, walk);
  }
}

}  // namespace verify
