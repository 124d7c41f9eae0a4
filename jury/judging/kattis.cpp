// The output validator for Kattis and DOMjudge:
//   run <input> <judge_answer> <feedback_dir> [flags...] < team_output
// Exit status 42: the checker passed the output; 43: the output is wrong
// (rejected by the checker, or not of an answer's form), the reason in
// <feedback_dir>/judgemessage.txt; 1 is a judge error (a test input or a
// judge answer at fault, a failed step, a stop), with what went wrong in
// judgemessage.txt and on standard error. A judgemessage.txt that cannot be
// written in full is a judge error too, and so is one that is a symbolic
// link (never followed, so that no other file is written) or an empty
// <feedback_dir>. The flags are not needed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "jury/host/host.h"
#include "jury/judging/core.h"

namespace {

constexpr int kAccepted = 42;
constexpr int kWrongAnswer = 43;
constexpr int kKattisJudgeError = 1;

constexpr char kMessageFile[] = "judgemessage.txt";

// Writes the message into the feedback directory, given with or without its
// trailing "/"; false with errno set when it is not written in full.
// Static, not on the stack: the adapter judges under the smallest stack limits.
char path[4096];

bool WriteFeedback(const char* feedback_dir, const char* message) {
  const size_t dir_length = std::strlen(feedback_dir);
  // An empty name is no directory, as open("") says; joined, it would be
  // the root's.
  if (dir_length == 0) {
    errno = ENOENT;
    return false;
  }
  if (dir_length + 1 + sizeof kMessageFile > sizeof path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::copy_n(feedback_dir, dir_length, path);
  path[dir_length] = '/';
  std::memcpy(path + dir_length + 1, kMessageFile, sizeof kMessageFile);
  // Readable by the judge: the adapter's umask is 0. Non-blocking: a FIFO
  // in its place with no reader is a refusal, not a wait. A link in its
  // place is refused, not followed to a file that is not the adapter's.
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = jury::WriteLine(fd, message);
  const int error = errno;
  if (close(fd) != 0) return false;
  errno = error;
  return written;
}

[[noreturn]] void FinishKattis(const jury::Judgement& judgement, const char* feedback_dir) {
  const bool judged = judgement.outcome != jury::Outcome::kJudgeError;
  if (feedback_dir != nullptr && !WriteFeedback(feedback_dir, judgement.message)) {
    // The verdict without its message is no verdict: the system is told
    // why on standard error, where it looks for a judge error's cause.
    const jury::Judgement lost = jury::Failed("cannot write", kMessageFile, errno);
    if (!judged) (void)jury::WriteLine(2, judgement.message);
    (void)jury::WriteLine(2, lost.message);
    _exit(kKattisJudgeError);
  }
  switch (judgement.outcome) {
    case jury::Outcome::kPassed:
      _exit(kAccepted);
    case jury::Outcome::kRejected:
    case jury::Outcome::kMalformed:
      _exit(kWrongAnswer);
    case jury::Outcome::kJudgeError:
      break;
  }
  // Standard error is the last place left to say it; the exit status says
  // a judge error all the same.
  (void)jury::WriteLine(2, judgement.message);
  _exit(kKattisJudgeError);
}

}  // namespace

int main(int argc, char** argv) {
  jury::SetUpAdapter(kKattisJudgeError);
  if (argc < 4) {
    FinishKattis(
        {jury::Outcome::kJudgeError, "usage: kattis_validator <input> <judge_answer> <feedback_dir> < team_output"},
        nullptr);
  }
  // With standard input closed, the next file opened would take its place
  // and be judged as the team output.
  if (fcntl(0, F_GETFD) < 0) {
    FinishKattis(jury::Failed("cannot read the team output on standard input", errno), argv[3]);
  }
  FinishKattis(jury::Judge(argv[1], argv[2], 0), argv[3]);
}
