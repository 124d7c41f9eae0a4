// The checker for testlib-based systems (Polygon, Codeforces, ejudge):
//   check <input> <output> <answer>
// Exit status 0: the checker passed the contestant's output; 1: it rejected
// it; 2: the output does not have the form of an answer; 3: a judge error (a
// test input or an answer at fault, a failed step, a stop). The verdict and
// its reason go to standard error in testlib's words ("ok", "wrong answer",
// "wrong output format", "FAIL").
//
// Built with CMS defined, as CMS builds the checker of a Polygon package,
// the same source is the checker for CMS:
//   checker <input> <correct_output> <contestant_output>
// The first line of standard output is the score, 1.0 when the checker
// passed the output and 0.0 when the output is wrong; the first line of
// standard error is the text the contestant sees. A judge error, or a score
// that cannot be written, ends with a nonzero exit status, which CMS
// reports as such.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "jury/adapters/core.h"

namespace {

#ifdef CMS

constexpr char kUsage[] = "usage: checker <input> <correct_output> <contestant_output>";
constexpr int kAnswerArgument = 2;
constexpr int kOutputArgument = 3;

constexpr int kScored = 0;
constexpr int kScoreFailed = 1;

[[noreturn]] void FinishProtocol(const jury::Judgement& judgement) {
  // The text is for the contestant; the score decides, so a text that
  // cannot be written leaves the score standing.
  (void)jury::WriteLine(2, judgement.message);
  const char* score = "0.0";
  switch (judgement.outcome) {
    case jury::Outcome::kPassed:
      score = "1.0";
      break;
    case jury::Outcome::kRejected:
    case jury::Outcome::kMalformed:
      break;
    case jury::Outcome::kJudgeError:
      _exit(kScoreFailed);
  }
  if (!jury::WriteLine(1, score)) {
    (void)jury::WriteLine(2, jury::Failed("cannot write the score", errno).message);
    _exit(kScoreFailed);
  }
  _exit(kScored);
}

#else

constexpr char kUsage[] = "usage: check <input> <output> <answer>";
constexpr int kAnswerArgument = 3;
constexpr int kOutputArgument = 2;

constexpr int kOk = 0;
constexpr int kWrongAnswer = 1;
constexpr int kPresentationError = 2;
constexpr int kFail = 3;

[[noreturn]] void FinishProtocol(const jury::Judgement& judgement) {
  const char* word = "FAIL ";
  int status = kFail;
  switch (judgement.outcome) {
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
  std::memcpy(line + word_length, judgement.message, std::strlen(judgement.message) + 1);
  // The exit status is the verdict; the text on standard error only says
  // why, so a text that cannot be written leaves the verdict standing.
  (void)jury::WriteLine(2, line);
  _exit(status);
}

#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef CMS
  jury::SetUpEntry(kScoreFailed);
#else
  jury::SetUpEntry(kFail);
#endif
  if (argc < 4) {
    jury::Judgement usage{jury::Outcome::kJudgeError, {}};
    std::memcpy(usage.message, kUsage, sizeof kUsage);
    FinishProtocol(usage);
  }
  FinishProtocol(jury::JudgeFile(argv[1], argv[kAnswerArgument], argv[kOutputArgument]));
}
