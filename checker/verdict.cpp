#include "checker/verdict.h"

#include <cstddef>

namespace checker {

namespace {

// The numbers of an answer known in full, handed out as the decision asks.
struct KnownNumbers {
  uint32_t values[3];
  size_t taken;
  uint32_t Next() { return values[taken++]; }
  void PairInRange() {}
};

}  // namespace

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPassed:
      break;
    case Verdict::kBadCounter:
      return "Bad solution counter";
    case Verdict::kOutOfRange:
      return "Out of range solution";
    case Verdict::kInvalid:
      return "Invalid solution";
  }
  return kPassedText;
}

Verdict Decide(uint16_t n, uint32_t m, uint32_t expected, const Answer& answer) {
  KnownNumbers numbers{{answer.count, answer.first, answer.second}, 0};
  return DecideAsRead(n, m, expected, numbers);
}

uint32_t GuardedExpectedCount(uint16_t n, uint32_t m) {
#if KORVALE_HAS_X87
  uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  SetUpFloatingPoint();
  const uint32_t expected = ExpectedCount(n, m);
  // The count's masked exceptions (precision) leave their flags behind;
  // they are not the caller's.
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved));
  return expected;
#else
  SetUpFloatingPoint();
  return ExpectedCount(n, m);
#endif
}

}  // namespace checker
