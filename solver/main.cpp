// solver: reads N and M from "korvale.in" and writes to "korvale.out" how many
// pairs of positive integers (a[1], a[2]) make term N of a[i] = a[i-1] + a[i-2]
// equal to M, and the pair with the smallest a[1]. Arguments and the
// environment are ignored.
#include "solver/driver.h"

int main() { solver::RunSolver(solver::Streams::kFiles); }
