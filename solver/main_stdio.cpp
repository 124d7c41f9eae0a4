// solver_stdio: the solver for judges that pipe the task in and the answer
// out: the task file's bytes on standard input, the answer file's bytes on
// standard output, a run-time error message on standard error.
#include "solver/driver.h"

int main() { solver::RunSolver(solver::Streams::kStandard); }
