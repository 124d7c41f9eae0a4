// The checker's expected count, on each of its engines, against counts made
// with integers only: by trial, and by the verification's exact walk.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <random>
#include <vector>

#include "checker/count.h"
#include "task/task.h"
#include "tests/trial_count.h"
#include "verify/pair_walk.h"
#include "verify/x87_control.h"

namespace {

// Runs each test under the checker's control word, so that any invalid
// operation, zero divide, overflow or underflow kills the test, and gives the
// process its own control word back afterwards.
class ExpectedPairCountTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(control_.in_force()); }

 private:
  x87::CountControlWord control_;
};

// The exact count over the whole range, by the verification's own walk.
int64_t ExactCount(uint32_t n, uint64_t m) {
  return verify::WalkCount(verify::StartWalk(verify::PrepareIndex(static_cast<int32_t>(n)), static_cast<int64_t>(m)));
}

// The count as the checker takes it, and on each engine.
struct Engine {
  const char* name;
  uint32_t (*count)(uint16_t, uint32_t);
};
const Engine kEngines[] = {
    {"default", checker::ExpectedPairCount},
    {"software", checker::SoftPairCount},
#if KORVALE_HAS_X87
    {"x87", checker::X87PairCount},
#endif
};

TEST_F(ExpectedPairCountTest, CountsOfKnownTasks) {
  struct Case {
    uint16_t n;
    uint32_t m, count;
  };
  const Case cases[] = {{4, 5, 2}, {4, 4, 1}, {5, 7, 1}, {5, 5, 1}, {4, 1, 0}, {46, 1836311903, 1},
                        {47, 2971215073u, 1}, {47, 2971215072u, 0}, {47, 4294967295u, 0}};
  for (const Engine& e : kEngines) {
    for (const Case& c : cases) EXPECT_EQ(e.count(c.n, c.m), c.count) << e.name << " " << c.n << " " << c.m;
  }
}

TEST_F(ExpectedPairCountTest, MatchesCountingByTrialOnSmallValues) {
  for (int32_t n = 4; n <= 14; ++n) {
    for (int64_t m = 1; m <= 400; ++m) {
      const int64_t count = trial::CountByTrial(n, m).count;
      for (const Engine& e : kEngines) {
        EXPECT_EQ(e.count(static_cast<uint16_t>(n), static_cast<uint32_t>(m)), count) << e.name << " " << n << " " << m;
      }
    }
  }
}

// Multiples of F(N-1) and of F(N-2) make the remainder of the correction 0;
// their neighbours, F(N), the values with several pairs and the top of the
// range miss it by little.
TEST_F(ExpectedPairCountTest, MatchesTheTrueCountOnEveryIndexUpTo47) {
  std::mt19937_64 random(47);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values on every run
  for (uint32_t n = 4; n <= 47; ++n) {
    const uint64_t a = task::Fib(n - 2);
    const uint64_t b = task::Fib(n - 1);
    std::vector<uint64_t> values = {1, 2, 3, task::Fib(n), task::Fib(n) + 1, a * b, a * b + a + b,
                                    2147483647, 2147483648, 4294967294, 4294967295};
    for (const uint64_t step : {a, b, a * b, a + b}) {
      for (const uint64_t k : {uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{7}, 4294967295 / step - 1,
                               4294967295 / step}) {
        for (const int64_t near : {-1, 0, 1}) values.push_back(k * step + static_cast<uint64_t>(near));
      }
    }
    for (int i = 0; i < 200; ++i) values.push_back(random() % 4294967296);
    for (const uint64_t m : values) {
      if (m == 0 || m > 4294967295) continue;
      for (const Engine& e : kEngines) {
        EXPECT_EQ(e.count(static_cast<uint16_t>(n), static_cast<uint32_t>(m)), ExactCount(n, m))
            << e.name << " N " << n << " M " << m;
      }
    }
  }
}

TEST_F(ExpectedPairCountTest, NoPairFromIndex48OnOrForMZero) {
  for (const Engine& e : kEngines) {
    for (const uint16_t n : {uint16_t{48}, uint16_t{49}, uint16_t{100}, uint16_t{65535}}) {
      for (const uint32_t m : {1u, 2971215073u, 4294967295u}) EXPECT_EQ(e.count(n, m), 0u) << e.name << " " << n;
    }
    for (const uint16_t n : {uint16_t{4}, uint16_t{5}, uint16_t{46}, uint16_t{47}, uint16_t{48}}) {
      EXPECT_EQ(e.count(n, 0), 0u) << e.name << " " << n;
    }
  }
  // The driver's rule for N = 3, which the closed form leaves to it.
  for (const uint32_t m : {0u, 1u, 5u, 4294967295u}) EXPECT_EQ(checker::ExpectedCount(3, m), m == 0 ? 0u : m - 1);
}

#ifndef _WIN32
// Both engines end alike, by SIGFPE: the unit's trap, the software engine's
// raise. POSIX only: on Windows the trap is an exception, which the
// end-to-end runs of the checker show ending through its handler.
TEST(ExpectedPairCountDeathTest, IndexBelow4EndsBySigfpeOnEachEngine) {
  for (const uint16_t n : {uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{3}}) {
    for (const uint32_t m : {0u, 5u}) {
      EXPECT_EXIT(
          {
            (void)signal(SIGFPE, SIG_DFL);
            checker::SoftPairCount(n, m);
            std::_Exit(0);
          },
          testing::KilledBySignal(SIGFPE), "")
          << "software, N " << n << " M " << m;
#if KORVALE_HAS_X87
      EXPECT_EXIT(
          {
            (void)signal(SIGFPE, SIG_DFL);
            checker::SetUpFloatingPoint();
            checker::X87PairCount(n, m);
            std::_Exit(0);
          },
          testing::KilledBySignal(SIGFPE), "")
          << "x87, N " << n << " M " << m;
#endif
    }
  }
}
#endif

}  // namespace
