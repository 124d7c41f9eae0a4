// The verification's own count against counting by trial.
#include <gtest/gtest.h>

#include "task/task.h"
#include "tests/trial_count.h"
#include "verify/pair_walk.h"

namespace {

using verify::PrepareIndex;
using verify::StartWalk;
using verify::StepWalk;
using verify::Walk;
using verify::WalkCount;
using verify::WalkIndex;
using verify::WalkSecond;

using trial::CountByTrial;
using trial::Trial;

void ExpectSameWalk(const Walk& stepped, const Walk& started) {
  EXPECT_EQ(stepped.first, started.first) << "M " << started.m;
  EXPECT_EQ(stepped.quotient, started.quotient) << "M " << started.m;
  EXPECT_EQ(stepped.remainder, started.remainder) << "M " << started.m;
}

void ExpectMatchesTrial(int32_t n, const WalkIndex& index, const Walk& walk) {
  const Trial trial = CountByTrial(n, walk.m);
  ASSERT_EQ(WalkCount(walk), trial.count) << "N " << n << " M " << walk.m;
  if (trial.count != 0) {
    EXPECT_EQ(walk.first, trial.first) << "N " << n << " M " << walk.m;
    EXPECT_EQ(WalkSecond(index, walk), trial.second) << "N " << n << " M " << walk.m;
  }
}

// Small M, where every index has few pairs or none: the walk from 0, step by
// step, against trial and against the walk started afresh at each M.
TEST(PairWalk, StepsMatchTrialForSmallValues) {
  for (int32_t n = verify::kWalkFirstIndex; n <= verify::kWalkLastIndex; ++n) {
    const WalkIndex index = PrepareIndex(n);
    Walk walk = StartWalk(index, 0);
    for (int64_t m = 0; m <= 2500; ++m) {
      ExpectSameWalk(walk, StartWalk(index, m));
      ExpectMatchesTrial(n, index, walk);
      StepWalk(index, walk);
    }
  }
}

// Windows at the top of the signed and the unsigned 32-bit range and around
// F(N) * k, where pairs appear and vanish, for the indices with few enough
// a[2] to try.
TEST(PairWalk, StepsMatchTrialForLargeValues) {
  for (int32_t n = 25; n <= verify::kWalkLastIndex; ++n) {
    const WalkIndex index = PrepareIndex(n);
    const int64_t fn = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n)));
    const int64_t starts[] = {2147483647 - 40, verify::kWalkLastValue - 40, fn - 20, 2 * fn - 20,
                              index.ab - 20};
    for (const int64_t start : starts) {
      if (start < 0 || start + 40 > verify::kWalkLastValue) continue;
      Walk walk = StartWalk(index, start);
      for (int64_t m = start; m <= start + 40; ++m) {
        ExpectSameWalk(walk, StartWalk(index, m));
        ExpectMatchesTrial(n, index, walk);
        StepWalk(index, walk);
      }
    }
  }
}

// For N = 3 every split of M counts, M - 1; for N = 4, a[1] + 2 * a[2] = M has
// one pair for every a[2] from 1 to (M - 1) / 2.
TEST(PairWalk, FirstIndicesAtTheTop) {
  const int64_t values[] = {1, 2, 3, 2147483647, verify::kWalkLastValue - 1, verify::kWalkLastValue};
  for (const int64_t m : values) {
    EXPECT_EQ(WalkCount(StartWalk(PrepareIndex(3), m)), m - 1) << m;
    EXPECT_EQ(WalkCount(StartWalk(PrepareIndex(4), m)), (m - 1) / 2) << m;
  }
  Walk walk = StartWalk(PrepareIndex(4), verify::kWalkLastValue - 3);
  for (int32_t i = 0; i < 3; ++i) StepWalk(PrepareIndex(4), walk);
  EXPECT_EQ(WalkCount(walk), (verify::kWalkLastValue - 1) / 2);
  EXPECT_EQ(walk.first, 1);
}

}  // namespace
