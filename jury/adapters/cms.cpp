// The checker for CMS:
//   checker <input> <correct_output> <contestant_output>
// The first line of standard output is the score, 1.0 when the checker
// passed the output and 0.0 when the output is wrong; the first line of
// standard error is the text the contestant sees. A failure of the checker,
// or a score that cannot be written, ends with a nonzero exit status, which
// CMS reports as such. The correct output is not needed: the checker works
// the answer out on its own.
#include <unistd.h>

#include <cerrno>

#include "checker/driver.h"
#include "jury/adapters/core.h"

namespace {

constexpr int kJudged = 0;
constexpr int kFailed = 1;

[[noreturn]] void Finish(const jury::Verdict& verdict) {
  // The text is for the contestant; the score decides, so a text that
  // cannot be written leaves the score standing.
  (void)jury::WriteLine(2, verdict.message);
  const char* score = "0.0";
  switch (verdict.outcome) {
    case jury::Outcome::kPassed:
      score = "1.0";
      break;
    case jury::Outcome::kRejected:
    case jury::Outcome::kMalformed:
      break;
    case jury::Outcome::kJudgeError:
      _exit(kFailed);
  }
  if (!jury::WriteLine(1, score)) {
    (void)jury::WriteLine(2, jury::Failed("cannot write the score", errno).message);
    _exit(kFailed);
  }
  _exit(kJudged);
}

}  // namespace

int main(int argc, char** argv) {
  jury::IgnoreWriteSignals();
  if (argc < 4) Finish({jury::Outcome::kJudgeError, "usage: checker <input> <correct_output> <contestant_output>"});
  Finish(jury::JudgeFile(argv[1], argv[3], checker::RunChecker, argv[0]));
}
