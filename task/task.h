// The task both programs work on: the two file names each program spells, the
// sequence rule a[i] = a[i-1] + a[i-2] and the Fibonacci numbers behind the
// coefficient identity a[N] = F(N-2) * a[1] + F(N-1) * a[2].
#pragma once

#include <cstdint>

namespace task {

// Task file and answer file, as the solver and the checker spell them. Each
// pair names one file: names meet without regard to letter case (host::FindEntry).
inline constexpr char kSolverTaskName[] = "korvale.in";
inline constexpr char kSolverAnswerName[] = "korvale.out";
inline constexpr char kCheckerTaskName[] = "Korvale.IN";
inline constexpr char kCheckerAnswerName[] = "Korvale.OUT";

// The sequence rule: the term that follows a and b.
constexpr uint64_t NextTerm(uint64_t a, uint64_t b) { return a + b; }

// The term `steps` on from the two consecutive terms a and b; one return
// statement, so that a C++11 compiler takes it as constexpr too.
constexpr uint64_t TermAfter(uint32_t steps, uint64_t a, uint64_t b) {
  return steps == 0 ? a : TermAfter(steps - 1, b, NextTerm(a, b));
}

// F(k) with F(0) = 0, F(1) = 1; exact for k <= 93, the last that fits 64 bits.
constexpr uint64_t Fib(uint32_t k) { return TermAfter(k, 0, 1); }

// A failure point's fixed place, as both programs show it in their failure
// messages: two 16-bit words, a segment and an offset.
struct Location {
  uint16_t segment;
  uint16_t offset;
};

// The largest index whose F still fits a signed 32-bit M: F(46) = 1836311903.
// Past it, F(N) (the smallest a[N], reached from a[1] = a[2] = 1) exceeds every
// M either program reads into a signed cell.
inline constexpr int32_t kLastIndexBelowInt32 = 46;

// The largest index whose F still fits an unsigned 32-bit M: F(47) =
// 2971215073. Past it, F(N) exceeds every M the checker reads.
inline constexpr int32_t kLastIndexBelowUint32 = 47;

// The range of the task's inputs: 3 <= N <= 46 and 1 <= M <= 2147483647.
inline constexpr int32_t kLowestIndex = 3;
inline constexpr int32_t kHighestIndex = kLastIndexBelowInt32;
inline constexpr int32_t kLowestValue = 1;
inline constexpr int32_t kHighestValue = 2147483647;

}  // namespace task
