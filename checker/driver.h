// The checker's driver: reads the task, works out the expected count on its
// own, reads the answer file as far as the decision needs (checker/verdict.h)
// and prints the verdict.
#pragma once

namespace checker {

// Runs the whole checker and ends the process: status 0 after any verdict.
// `program_path` is the path the program was started with.
[[noreturn]] void RunChecker(const char* program_path);

}  // namespace checker
