// The checker for testlib-based systems (Polygon, Codeforces, ejudge):
//   check [--testset <name>] [--group <name>] <input> <output> <answer> [<result> [-appes]]
// Exit status 0: the checker passed the contestant's output; 1: it rejected
// it; 2: the output does not have the form of an answer, or there is no
// output to read; 3: a judge error (a test input or an answer at fault, a
// failed step, a stop). The verdict and its reason go to standard error in
// testlib's words ("ok", "wrong answer", "wrong output format", "FAIL").
// With a result file the reason goes there instead, alone or with -appes in
// testlib's XML form, and standard error only points to it.
//
// The systems that read a testlib checker's status in codes of their own
// build it with their name defined, and the same source speaks them:
// EJUDGE (0 ok, 5 wrong answer, 4 wrong output format, 6 a judge error; a
// result file is not written) and CONTESTER (0xAC, 0xAB, 0xAA, 0xA3).
//
// Built with CMS defined, as CMS builds the checker of a Polygon package,
// the same source is the checker for CMS:
//   checker <input> <correct_output> <contestant_output>
// The first line of standard output is the score, 1.0 when the checker
// passed the output and 0.0 when the output is wrong or missing; the first
// line of standard error is the text the contestant sees. A judge error, or
// a score that cannot be written, ends with a nonzero exit status, which
// CMS reports as such.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "jury/host/host.h"
#include "jury/judging/core.h"
#include "jury/judging/testlib_result.h"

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

constexpr char kUsage[] =
    "usage: check [--testset <name>] [--group <name>] <input> <output> <answer> [<result> [-appes]]";

// The exit statuses of the four outcomes.
struct Codes {
  int ok;
  int wrong_answer;
  int presentation_error;
  int fail;
};

#if defined(EJUDGE)
constexpr Codes kCodes = {0, 5, 4, 6};
constexpr bool kResultIgnored = true;
#elif defined(CONTESTER)
constexpr Codes kCodes = {0xAC, 0xAB, 0xAA, 0xA3};
constexpr bool kResultIgnored = false;
#else
constexpr Codes kCodes = {0, 1, 2, 3};
constexpr bool kResultIgnored = false;
#endif

struct Protocol {
  const char* words;  // before the message on standard error
  int status;
  jury::TestlibOutcome outcome;
};

Protocol ProtocolOf(jury::Outcome outcome) {
  switch (outcome) {
    case jury::Outcome::kPassed:
      return {"ok ", kCodes.ok, jury::TestlibOutcome::kOk};
    case jury::Outcome::kRejected:
      return {"wrong answer ", kCodes.wrong_answer, jury::TestlibOutcome::kWrongAnswer};
    case jury::Outcome::kMalformed:
      // The gate's message begins with testlib's words.
      return {"", kCodes.presentation_error, jury::TestlibOutcome::kPresentationError};
    case jury::Outcome::kJudgeError:
      break;
  }
  return {"FAIL ", kCodes.fail, jury::TestlibOutcome::kFail};
}

[[noreturn]] void FinishProtocol(const jury::Judgement& judgement, const char* result_path = nullptr,
                                 bool xml = false);

// The result file, written whole, as testlib writes it: the message without
// the outcome's words, which the XML form names.
[[noreturn]] void WriteResult(const jury::Judgement& judgement, const char* path, bool xml) {
  const Protocol protocol = ProtocolOf(judgement.outcome);
  const char* message = judgement.message;
  const size_t words = sizeof jury::kMalformedWords - 1;
  if (judgement.outcome == jury::Outcome::kMalformed && std::strncmp(message, jury::kMalformedWords, words) == 0) {
    message += words;
  }
  char text[jury::kResultRoom];
  const size_t length = jury::ResultText(protocol.outcome, message, xml, text);
  // Never through a link: the adapter writes no file but the one named.
  const int fd = jury::CreateOutputFile(path);
  bool written = fd >= 0 && jury::WriteAll(fd, text, length);
  int error = errno;
  if (fd >= 0 && close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) FinishProtocol(jury::Failed("cannot write", "the result file", error));
  // Standard error then only points to the file.
  (void)jury::WriteLine(2, "\nSee file to check exit message");
  _exit(protocol.status);
}

[[noreturn]] void FinishProtocol(const jury::Judgement& judgement, const char* result_path, bool xml) {
  if (result_path != nullptr) WriteResult(judgement, result_path, xml);
  const Protocol protocol = ProtocolOf(judgement.outcome);
  char line[sizeof "wrong answer " + jury::kMessageRoom];
  const size_t word_length = std::strlen(protocol.words);
  std::copy_n(protocol.words, word_length, line);
  std::memcpy(line + word_length, judgement.message, std::strlen(judgement.message) + 1);
  // The exit status is the verdict; the text on standard error only says
  // why, so a text that cannot be written leaves the verdict standing.
  (void)jury::WriteLine(2, line);
  _exit(protocol.status);
}

#endif

[[noreturn]] void Usage() {
  jury::Judgement usage{jury::Outcome::kJudgeError, {}};
  std::memcpy(usage.message, kUsage, sizeof kUsage);
  FinishProtocol(usage);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef CMS
  jury::SetUpAdapter(kScoreFailed);
  if (argc < 4) Usage();
  FinishProtocol(jury::JudgeFile(argv[1], argv[kAnswerArgument], argv[kOutputArgument]));
#else
  jury::SetUpAdapter(kCodes.fail);
  const jury::TestlibCall call = jury::ParseTestlibCall(argc, argv, kResultIgnored);
  if (!call.valid) Usage();
  FinishProtocol(jury::JudgeFile(call.input, call.answer, call.output), call.result, call.xml);
#endif
}
