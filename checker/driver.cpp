#include "checker/driver.h"

#include <cstddef>

#include "checker/console.h"
#include "checker/count.h"
#include "task/task.h"

namespace checker {

namespace {

// Each line one WriteText, then one WriteCrLf.
template <size_t kSize>
void PrintLine(const char (&line)[kSize]) {
  WriteText(kStandardOutput, line, kSize);
  WriteCrLf(kStandardOutput);
}

template <size_t kSize>
void PrintRejected(const char (&reason)[kSize]) {
  PrintLine("Test rejected");
  PrintLine(reason);
}

void PrintVerdict(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPassed:
      PrintLine("Test passed");
      break;
    case Verdict::kBadCounter:
      PrintRejected("Bad solution counter");
      break;
    case Verdict::kOutOfRange:
      PrintRejected("Out of range solution");
      break;
    case Verdict::kInvalid:
      PrintRejected("Invalid solution");
      break;
  }
}

// Reads the answer file as far as the verdict needs: the count, and the pair
// only for a count that is right and not 0; the second value is not read
// when the first is out of range. The file is closed only once both values
// are read in range; otherwise the end of the process releases it.
Verdict JudgeAnswer(uint16_t n, uint32_t m, uint32_t expected) {
  const Handle answer = OpenRead(task::kCheckerAnswerName, sizeof task::kCheckerAnswerName);
  const uint32_t count = ReadNum32(answer);
  if (count != expected) return Verdict::kBadCounter;
  if (count == 0) return Verdict::kPassed;
  uint32_t pair[2] = {};
  for (uint32_t& value : pair) {
    value = ReadNum32(answer);
    if (value == 0 || value >= m) return Verdict::kOutOfRange;
  }
  Close(answer);
  return ReachesTarget(n, pair[0], pair[1], m) ? Verdict::kPassed : Verdict::kInvalid;
}

}  // namespace

void RunChecker(const char* program_path) {
  InstallRunTime(program_path);
  SetUpFloatingPoint();

  const Handle task_file = OpenRead(task::kCheckerTaskName, sizeof task::kCheckerTaskName);
  const uint16_t n = ReadNum16(task_file);
  const uint32_t m = ReadNum32(task_file);
  Close(task_file);

  const uint32_t expected = ExpectedCount(n, m);
  PrintVerdict(JudgeAnswer(n, m, expected));
  EndRun(kStatusDone);
}

}  // namespace checker
