// The output validator for Kattis and DOMjudge:
//   run <input> <judge_answer> <feedback_dir> [flags...] < team_output
// Exit status 42: the checker passed the output; 43: it rejected it, the
// reason in <feedback_dir>/judgemessage.txt; any other status is a judge
// error, with what went wrong in judgemessage.txt and on standard error. The
// judge's answer and the flags are not needed: the checker works the answer
// out on its own.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "checker/driver.h"
#include "jury/adapters/core.h"

namespace {

constexpr int kAccepted = 42;
constexpr int kWrongAnswer = 43;
constexpr int kJudgeError = 1;

constexpr char kMessageFile[] = "judgemessage.txt";

// Writes the message into the feedback directory; the directory may be
// given with or without its trailing "/".
void WriteFeedback(const char* feedback_dir, const char* message) {
  char path[4096];
  const size_t dir_length = std::strlen(feedback_dir);
  if (dir_length + 1 + sizeof kMessageFile > sizeof path) return;
  std::copy_n(feedback_dir, dir_length, path);
  path[dir_length] = '/';
  std::memcpy(path + dir_length + 1, kMessageFile, sizeof kMessageFile);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  jury::WriteLine(fd, message);
  close(fd);
}

[[noreturn]] void Finish(const jury::Verdict& verdict, const char* feedback_dir) {
  if (feedback_dir != nullptr) WriteFeedback(feedback_dir, verdict.message);
  switch (verdict.outcome) {
    case jury::Outcome::kPassed:
      _exit(kAccepted);
    case jury::Outcome::kRejected:
      _exit(kWrongAnswer);
    case jury::Outcome::kJudgeError:
      break;
  }
  jury::WriteLine(2, verdict.message);
  _exit(kJudgeError);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    jury::Verdict usage{jury::Outcome::kJudgeError, "usage: run <input> <judge_answer> <feedback_dir> < team_output"};
    Finish(usage, nullptr);
  }
  Finish(jury::Judge(argv[1], 0, checker::RunChecker, argv[0]), argv[3]);
}
