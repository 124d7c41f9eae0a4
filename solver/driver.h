// The solver's driver: from the task to the answer, with a check after every
// statement.
#pragma once

namespace solver {

enum class Streams {
  kFiles,    // the task file "korvale.in" and the answer file "korvale.out"
  kStandard  // the task on standard input, the answer on standard output
};

// Runs the whole solver and ends the process with its exit status.
[[noreturn]] void RunSolver(Streams streams);

}  // namespace solver
