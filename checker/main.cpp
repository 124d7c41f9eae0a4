// checker: reads N and M from "Korvale.IN" and an answer from "Korvale.OUT",
// and prints whether the answer's count of pairs (a[1], a[2]) that make term N
// of a[i] = a[i-1] + a[i-2] equal to M is right and its pair reaches M.
// Arguments and the environment are ignored.
#include "checker/driver.h"
#include "host/host.h"

int main(int argc, char** argv) { checker::RunChecker(host::ProgramPath(argc > 0 ? argv[0] : nullptr)); }
