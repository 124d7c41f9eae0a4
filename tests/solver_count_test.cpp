// The solver's counting against counts made another way.
#include <gtest/gtest.h>

#include "solver/count.h"
#include "task/task.h"
#include "tests/trial_count.h"

namespace {

using solver::CountEnd;
using solver::CountPairs;
using solver::ComputeCoefficients;

// Runs the sequence from a pair, as the rule says, to term n.
int64_t TermN(int32_t n, int64_t first, int64_t second) {
  // On entry to each step first and second hold terms i - 2 and i - 1, so n = 3 takes one step.
  for (int32_t i = 3; i <= n; ++i) {
    const int64_t next = static_cast<int64_t>(task::NextTerm(static_cast<uint64_t>(first), static_cast<uint64_t>(second)));
    first = second;
    second = next;
  }
  return second;
}

void ExpectMatches(int32_t n, int64_t m) {
  const auto found = CountPairs(ComputeCoefficients(n), m);
  const trial::Trial direct = trial::CountByTrial(n, m);
  ASSERT_EQ(found.end, CountEnd::kCounted) << n << " " << m;
  ASSERT_EQ(found.count, direct.count) << "N " << n << " M " << m;
  // A count of 0 leaves no pair to compare. Otherwise both ways must name the same pair, and
  // running the sequence from it must end in m.
  if (direct.count != 0) {
    EXPECT_EQ(found.first, direct.first) << "N " << n << " M " << m;
    EXPECT_EQ(found.second, direct.second) << "N " << n << " M " << m;
    EXPECT_EQ(TermN(n, found.first, found.second), m);
  }
}

TEST(CountPairs, AnswersOfKnownTasks) {
  struct Case {
    int32_t n;
    int64_t m, count, first, second;
  };
  // Term 4 is first + 2 * second, so M = 5 has the pairs (1, 2) and (3, 1): the count is 2, and
  // the pair expected is the one with the smaller first term.
  const Case cases[] = {{3, 5, 4, 1, 4},   {4, 5, 2, 1, 2},           {5, 7, 1, 2, 1},
                        {4, 1, 0, 0, 0},   {4, 3, 1, 1, 1},           {24, 10, 0, 0, 0},
                        {46, 1836311903, 1, 1, 1}, {46, 2147483647, 0, 0, 0}, {30, 1664080, 1, 2, 2},
                        {3, 1, 0, 0, 0},   {3, 2147483647, 2147483646, 1, 2147483646}};
  for (const Case& c : cases) {
    const auto found = CountPairs(ComputeCoefficients(c.n), c.m);
    EXPECT_EQ(found.count, c.count) << c.n << " " << c.m;
    if (c.count != 0) {
      EXPECT_EQ(found.first, c.first) << c.n << " " << c.m;
      EXPECT_EQ(found.second, c.second) << c.n << " " << c.m;
    }
  }
}

TEST(CountPairs, MatchesDirectCountOverSmallRange) {
  for (int32_t n = 3; n <= 14; ++n) {
    for (int64_t m = -3; m <= 700; ++m) ExpectMatches(n, m);
  }
}

TEST(CountPairs, ExactWhereNarrowCellsWouldWrap) {
  for (int32_t n = 25; n <= 46; ++n) {
    const int64_t a = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 2)));
    const int64_t b = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 1)));
    const int64_t fn = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n)));
    // M = F(N); the top of the range; a value with several pairs where it
    // fits; one just off a multiple.
    for (const int64_t m : {fn, fn + 1, fn + a, fn + b, int64_t{2147483647}, 2 * fn - 1, a * b + a + b,
                            3 * a * b + 5 * a + 7 * b, int64_t{2000000000}}) {
      // The products are formed before this filter and must fit int64_t: at n = 46, 3 * a * b is
      // about 2.4E18, below the limit of 9.2E18. The value a * b + a + b has the pairs (b + 1, 1)
      // and (1, a + 1); it passes only at n = 25, as 1328842801.
      if (m <= 2147483647) ExpectMatches(n, m);
    }
  }
}

TEST(CountPairs, NoPairPastIndex46OrForNonPositiveM) {
  // The smallest term N comes from the pair (1, 1) and is F(N); F(47) = 2971215073 is already past
  // 2147483647. The low 16 bits of 65539 are 3, so an index cut to 16 bits would find pairs here.
  for (const int32_t n : {47, 48, 100, 65539, 2147483647}) {
    for (const int64_t m : {int64_t{1}, int64_t{1836311903}, int64_t{2147483647}}) {
      const auto found = CountPairs(ComputeCoefficients(n), m);
      EXPECT_EQ(found.end, CountEnd::kCounted);
      EXPECT_EQ(found.count, 0) << n << " " << m;
    }
  }
  for (const int32_t n : {3, 4, 25, 46}) {
    for (const int64_t m : {int64_t{0}, int64_t{-1}, int64_t{INT32_MIN}}) {
      EXPECT_EQ(CountPairs(ComputeCoefficients(n), m).count, 0) << n << " " << m;
    }
  }
}

TEST(CountPairs, IndexBelow3IsADivisionByZero) {
  // The fault depends on N alone: an M of 0 or below must not turn it into a count of 0.
  for (const int32_t n : {2, 1, 0, -1, INT32_MIN}) {
    for (const int64_t m : {int64_t{0}, int64_t{5}, int64_t{INT32_MIN}}) {
      EXPECT_EQ(CountPairs(ComputeCoefficients(n), m).end, CountEnd::kDivisionFault) << n;
    }
  }
}

TEST(ExtGcd, LeavesBezoutCoefficientsOfFibonacciPairs) {
  for (uint32_t n = 4; n <= 47; ++n) {
    const auto a = static_cast<int64_t>(task::Fib(n - 2));
    const auto b = static_cast<int64_t>(task::Fib(n - 1));
    solver::GcdCells cells{1, 1};
    EXPECT_EQ(solver::ExtGcd(a, b, cells), 1);
    const auto f3 = static_cast<int64_t>(task::Fib(n - 3));
    // The signs alternate with n to keep a * x + b * y = 1. For n = 5, a = 2 and b = 3 give 2 * 2
    // - 3 * 1 = 1; for n = 4, a = 1 and b = 2 give -1 + 2 = 1.
    EXPECT_EQ(cells.x, n % 2 == 1 ? a : -a) << n;
    EXPECT_EQ(cells.y, n % 2 == 1 ? -f3 : f3) << n;
  }
}

}  // namespace
