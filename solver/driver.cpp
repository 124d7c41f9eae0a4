#include "solver/driver.h"

#include "solver/count.h"
#include "solver/text.h"
#include "task/task.h"

namespace solver {

namespace {

// Each check has its own place in the run-time error message.
constexpr Location kAfterCreate{0x0000, 0x0025};
constexpr Location kAfterOpen{0x0000, 0x0043};
constexpr Location kAfterRead{0x0000, 0x006A};
constexpr Location kAfterCountLine{0x0000, 0x021E};
constexpr Location kAfterPairLine{0x0000, 0x0270};
constexpr Location kAfterAnswerClose{0x0000, 0x0129};
constexpr Location kAfterTaskClose{0x0000, 0x013E};

// The answer lines: the count, and the pair when the count is not 0.
void WriteAnswer(const PairCount& found) {
  WriteNumber(found.count);
  WriteLineEnd();
  CheckIo(kAfterCountLine);
  if (found.count != 0) {
    WriteNumber(found.first);
    WriteChar(' ');
    WriteNumber(found.second);
    WriteLineEnd();
    CheckIo(kAfterPairLine);
  }
}

}  // namespace

void RunSolver(Streams streams) {
  InstallRunTime();
  if (streams == Streams::kFiles) {
    // The answer file exists, empty, before the task file is opened.
    CreateOutput(task::kSolverAnswerName);
    CheckIo(kAfterCreate);
    OpenInput(task::kSolverTaskName);
    CheckIo(kAfterOpen);
  } else {
    BindStandardStreams();
  }
  const int32_t n = ReadNumber();
  const int32_t m = ReadNumber();
  CheckIo(kAfterRead);

  const PairCount found = CountPairs(ComputeCoefficients(n), m);
  if (found.end == CountEnd::kDivisionFault) AbortWithError(kErrorDivision, found.fault);
  WriteAnswer(found);

  CloseFile(Stream::kOutput);
  CheckIo(kAfterAnswerClose);
  CloseFile(Stream::kInput);
  CheckIo(kAfterTaskClose);
  EndProgram(kStatusDone);
}

}  // namespace solver
