// The checker for testlib-based systems (Polygon, Codeforces, ejudge):
//   check <input> <output> <answer>
// Exit status 0: the checker passed the contestant's output; 1: it rejected
// it; 2: the output does not have the form of an answer; 3: the checker
// failed. The verdict and its reason go to standard error in testlib's words
// ("ok", "wrong answer", "wrong output format", "FAIL"). The jury's answer is
// not needed: the checker works the answer out on its own.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "checker/driver.h"
#include "jury/adapters/core.h"

namespace {

constexpr int kOk = 0;
constexpr int kWrongAnswer = 1;
constexpr int kPresentationError = 2;
constexpr int kFail = 3;

[[noreturn]] void Finish(const jury::Verdict& verdict) {
  const char* word = "FAIL ";
  int status = kFail;
  switch (verdict.outcome) {
    case jury::Outcome::kPassed:
      word = "ok ";
      status = kOk;
      break;
    case jury::Outcome::kRejected:
      word = "wrong answer ";
      status = kWrongAnswer;
      break;
    case jury::Outcome::kMalformed:
      word = "";  // the gate's message begins with testlib's words
      status = kPresentationError;
      break;
    case jury::Outcome::kJudgeError:
      break;
  }
  char line[sizeof "wrong answer " + jury::kMessageRoom];
  const size_t word_length = std::strlen(word);
  std::copy_n(word, word_length, line);
  std::memcpy(line + word_length, verdict.message, std::strlen(verdict.message) + 1);
  // The exit status is the verdict; the text on standard error only says
  // why, so a text that cannot be written leaves the verdict standing.
  (void)jury::WriteLine(2, line);
  _exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  jury::IgnoreWriteSignals();
  if (argc < 4) Finish({jury::Outcome::kJudgeError, "usage: check <input> <output> <answer>"});
  Finish(jury::JudgeFile(argv[1], argv[2], checker::RunChecker, argv[0]));
}
