// The checker for CMS:
//   checker <input> <correct_output> <contestant_output>
// Standard output gets the score, 1.0 when the checker passed the output and
// 0.0 when it rejected it; standard error gets the verdict text. A failure
// of the checker ends with a nonzero exit status, and CMS reports it as such.
// The correct output is not needed: the checker works the answer out on its
// own.
#include <unistd.h>

#include "checker/driver.h"
#include "jury/adapters/core.h"

namespace {

constexpr int kJudged = 0;
constexpr int kFailed = 1;

[[noreturn]] void Finish(const jury::Verdict& verdict) {
  jury::WriteLine(2, verdict.message);
  switch (verdict.outcome) {
    case jury::Outcome::kPassed:
      jury::WriteLine(1, "1.0");
      _exit(kJudged);
    case jury::Outcome::kRejected:
      jury::WriteLine(1, "0.0");
      _exit(kJudged);
    case jury::Outcome::kJudgeError:
      break;
  }
  _exit(kFailed);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Finish({jury::Outcome::kJudgeError, "usage: checker <input> <correct_output> <contestant_output>"});
  Finish(jury::JudgeFile(argv[1], argv[3], checker::RunChecker, argv[0]));
}
