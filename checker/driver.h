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

// Runs the whole checker and ends the process: status 0 after any verdict.
// `program_path` is the path the program was started with.
[[noreturn]] void RunChecker(const char* program_path);

}  // namespace checker
