// The checker's decision on an answer, and the texts of its verdicts. The
// checker program makes it on the numbers it reads from its answer file; the
// jury's entries make the same decision, in their own process, on the numbers
// of an output that passed their gate, so that every verdict is the
// checker's own.
#pragma once

#include <cstdint>

#include "checker/count.h"

namespace checker {

enum class Verdict : uint8_t {
  kPassed,
  kBadCounter,  // the count differs from the expected one
  kOutOfRange,  // a pair value is 0 or not below M
  kInvalid      // the pair does not reach M at index N
};

// The verdict's first line; a rejection's reason follows on a line of its own.
inline constexpr char kPassedText[] = "Test passed";
inline constexpr char kRejectedText[] = "Test rejected";

// The reason a rejection gives: "Bad solution counter", "Out of range
// solution" or "Invalid solution"; for kPassed, kPassedText.
const char* VerdictText(Verdict verdict);

// The verdict on an answer to N and M whose expected count is `expected`.
// `answer.Next()` gives the answer's numbers in order, the count and then
// a[1] and a[2], and is called only as far as the verdict needs: the count
// alone when it is wrong or 0, and no a[2] after an a[1] out of range.
// `answer.PairInRange()` is called once both values are read and in range,
// before the replay.
template <class Numbers>
Verdict DecideAsRead(uint16_t n, uint32_t m, uint32_t expected, Numbers& answer) {
  const uint32_t count = answer.Next();
  if (count != expected) return Verdict::kBadCounter;
  if (count == 0) return Verdict::kPassed;
  uint32_t pair[2] = {};
  for (uint32_t& value : pair) {
    value = answer.Next();
    if (value == 0 || value >= m) return Verdict::kOutOfRange;
  }
  answer.PairInRange();
  return ReachesTarget(n, pair[0], pair[1], m) ? Verdict::kPassed : Verdict::kInvalid;
}

// An answer's numbers known in full: the count, and the pair when the count
// is not 0 (0 and 0 otherwise).
struct Answer {
  uint32_t count;
  uint32_t first;
  uint32_t second;
};

// The same decision on an answer known in full.
Verdict Decide(uint16_t n, uint32_t m, uint32_t expected, const Answer& answer);

// The expected count for a program that makes the decision in its own
// process: the floating-point unit is set up as SetUpFloatingPoint leaves it
// for the call, and the caller's control word is back when it returns. For N
// from 3 to 46 and M from 1 to 2147483647 no exception of the count traps.
uint32_t GuardedExpectedCount(uint16_t n, uint32_t m);

}  // namespace checker
