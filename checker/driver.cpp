#include "checker/driver.h"

#include <cstring>

#include "checker/console.h"
#include "checker/count.h"
#include "checker/tokens.h"
#include "checker/verdict.h"
#include "task/task.h"

namespace checker {

namespace {

// Each line one WriteText, then one WriteCrLf.
void PrintLine(const char* line) {
  WriteText(kStandardOutput, line, std::strlen(line));
  WriteCrLf(kStandardOutput);
}

void PrintVerdict(Verdict verdict) {
  if (verdict != Verdict::kPassed) PrintLine(kRejectedText);
  PrintLine(VerdictText(verdict));
}

// The answer file, read number by number as the decision asks. It is closed
// only once both pair values are read in range; otherwise the end of the
// process releases it.
struct AnswerFile {
  Handle handle;
  uint32_t Next() const { return ReadNum32(Reader(handle)); }
  void PairInRange() const { Close(handle); }
};

}  // namespace

void RunChecker(const char* program_path) {
  InstallRunTime(program_path);
  SetUpFloatingPoint();

  const Handle task_file = OpenRead(task::kCheckerTaskName, sizeof task::kCheckerTaskName);
  const uint16_t n = ReadNum16(Reader(task_file));
  const uint32_t m = ReadNum32(Reader(task_file));
  Close(task_file);

  // Worked out before the answer file is opened: a count that traps ends
  // the checker whatever that file holds.
  const uint32_t expected = ExpectedCount(n, m);
  AnswerFile answer{OpenRead(task::kCheckerAnswerName, sizeof task::kCheckerAnswerName)};
  PrintVerdict(DecideAsRead(n, m, expected, answer));
  EndRun(kStatusDone);
}

}  // namespace checker
