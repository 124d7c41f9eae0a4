// The checker's decision on an answer: the verdicts, how far it reads the
// answer's numbers, and the expected count as a process other than the
// checker makes it, with its own floating-point set-up left as it was.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstddef>
#include <cstdint>

#include "checker/count.h"
#include "checker/verdict.h"

namespace {

using checker::Verdict;

// An answer's numbers handed to the decision one by one, noting how many it
// took and whether it found the pair in range.
struct Recorded {
  uint32_t values[3];
  size_t taken = 0;
  bool pair_in_range = false;
  uint32_t Next() { return values[taken++]; }
  void PairInRange() { pair_in_range = true; }
};

TEST(CheckerVerdict, DecidesOnAsFewNumbersAsTheVerdictNeeds) {
  const struct {
    uint16_t n;
    uint32_t m;
    uint32_t numbers[3];
    Verdict verdict;
    size_t taken;
    bool pair_in_range;
  } cases[] = {
      {4, 5, {2, 1, 2}, Verdict::kPassed, 3, true},
      {4, 5, {2, 3, 1}, Verdict::kPassed, 3, true},
      {4, 5, {1, 1, 2}, Verdict::kBadCounter, 1, false},
      {4, 5, {2, 0, 5}, Verdict::kOutOfRange, 2, false},
      {4, 5, {2, 5, 0}, Verdict::kOutOfRange, 2, false},
      {4, 5, {2, 1, 0}, Verdict::kOutOfRange, 3, false},
      {4, 5, {2, 1, 3}, Verdict::kInvalid, 3, true},
      {3, 1, {0, 7, 7}, Verdict::kPassed, 1, false},
      {3, 5, {4, 2, 3}, Verdict::kPassed, 3, true},
      {3, 5, {4, 1, 5}, Verdict::kOutOfRange, 3, false},
      {3, 5, {4, 2, 2}, Verdict::kInvalid, 3, true},
      // The count and the range are right, the exact a[20] is 4295967296.
      {20, 1000000, {1, 47741, 997992}, Verdict::kInvalid, 3, true},
      {46, 1836311903, {1, 1, 1}, Verdict::kPassed, 3, true},
  };
  for (const auto& c : cases) {
    const uint32_t expected = checker::GuardedExpectedCount(c.n, c.m);
    Recorded recorded{{c.numbers[0], c.numbers[1], c.numbers[2]}};
    EXPECT_EQ(checker::DecideAsRead(c.n, c.m, expected, recorded), c.verdict) << c.n << " " << c.m;
    EXPECT_EQ(recorded.taken, c.taken) << c.n << " " << c.m;
    EXPECT_EQ(recorded.pair_in_range, c.pair_in_range) << c.n << " " << c.m;
    const checker::Answer known{c.numbers[0], c.numbers[1], c.numbers[2]};
    EXPECT_EQ(checker::Decide(c.n, c.m, expected, known), c.verdict) << c.n << " " << c.m;
  }
}

TEST(CheckerVerdict, TextsOfTheVerdicts) {
  EXPECT_STREQ(checker::VerdictText(Verdict::kPassed), "Test passed");
  EXPECT_STREQ(checker::VerdictText(Verdict::kBadCounter), "Bad solution counter");
  EXPECT_STREQ(checker::VerdictText(Verdict::kOutOfRange), "Out of range solution");
  EXPECT_STREQ(checker::VerdictText(Verdict::kInvalid), "Invalid solution");
  EXPECT_STREQ(checker::kRejectedText, "Test rejected");
}

TEST(CheckerVerdict, TheGuardedCountLeavesTheCallersRoundingAndTraps) {
  const int saved = std::fegetround();
  for (const int rounding : {FE_TONEAREST, FE_UPWARD}) {
    ASSERT_EQ(std::fesetround(rounding), 0);
    // The largest count of the range, 2147483646 for N = 3, and the closed
    // form's at both ends of N.
    EXPECT_EQ(checker::GuardedExpectedCount(3, 2147483647), 2147483646u);
    EXPECT_EQ(checker::GuardedExpectedCount(4, 5), 2u);
    EXPECT_EQ(checker::GuardedExpectedCount(46, 2147483647), 0u);
    EXPECT_EQ(checker::GuardedExpectedCount(45, 1836311903), 1u);
    EXPECT_EQ(std::fegetround(), rounding);
    // No exception left unmasked, none left raised.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    volatile double big = 1e308;
    big = big * 10.0;  // overflows: it would trap were the overflow unmasked
    EXPECT_NE(std::fetestexcept(FE_OVERFLOW), 0);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  std::fesetround(saved);
}

}  // namespace
