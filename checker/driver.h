// The checker's driver: reads the task, works out the expected count on its
// own, judges the answer file's count, the range of its pair and, by
// replaying the sequence, that the pair reaches M at index N, and prints the
// verdict.
#pragma once

#include <cstdint>

namespace checker {

enum class Verdict {
  kPassed,
  kBadCounter,  // the count differs from the expected one
  kOutOfRange,  // a pair value is 0 or not below M
  kInvalid      // the pair does not reach M at index N
};

// The true number of pairs: for N = 3 every split of M into two positive
// parts, M - 1 (0 for M = 0); for other N, ExpectedPairCount.
uint32_t ExpectedCount(uint16_t n, uint32_t m);

// Whether the sequence from a[1] = first, a[2] = second, both at least 1,
// reaches M at index N (N at least 2), its terms taken as exact integers.
bool ReachesTarget(uint16_t n, uint32_t first, uint32_t second, uint32_t m);

// Runs the whole checker and ends the process: status 0 after any verdict.
// `program_path` is the path the program was started with.
[[noreturn]] void RunChecker(const char* program_path);

}  // namespace checker
