// The jury adapters' core in the test's own process: the strict form of a test
// input, a judgement on files and pipes, outputs that never end, and stop
// signals at each of a judgement's waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "jury/host/host.h"
#include "jury/judging/core.h"
#include "jury/data/test_input.h"
#include "jury/judging/judgement.h"
#include "tests/input_line_cases.h"
#include "tests/judge.h"

namespace {

using jury::Outcome;

// ---- The test input ----------------------------------------------------------

// Each line of the rule's table, checked as the input validator checks it
// (LF only) and as the adapters do (a CR LF end too).
TEST(JuryTestInput, ExactlyOneLineNMWithinTheRange) {
  for (const tests::InputLineCase& c : tests::InputLineCases()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.input.data());
    const struct {
      const char* reader;
      jury::TestInputCheck check;
      const char* reason;
    } readings[] = {
        {"LF only", jury::CheckTestInput(bytes, c.input.size()), c.validator_reason},
        {"CR LF too", jury::CheckTestInput(bytes, c.input.size(), jury::LineEnd::kLineFeedOrCrLf), c.adapter_reason},
    };
    for (const auto& r : readings) {
      EXPECT_EQ(r.check.valid, r.reason == nullptr) << r.reader << ": " << c.input << ": " << r.check.reason;
      if (r.reason == nullptr) {
        EXPECT_EQ(r.check.n, c.n) << r.reader << ": " << c.input;
        EXPECT_EQ(r.check.m, c.m) << r.reader << ": " << c.input;
      } else {
        EXPECT_STREQ(r.check.reason, r.reason) << r.reader << ": " << c.input;
      }
    }
  }
}

// ---- A judgement in this process ---------------------------------------------

void Print(int fd, const std::string& bytes) {
  // A write to a pipe may take only part of the bytes, so the loop goes on from `done`. An error
  // ends it silently, and the reader then sees a shorter text.
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
}

// Feeds `first` into a pipe from a child process, then `again` over and
// over if it is not empty; returns the pipe's reading end.
int Feed(const std::string& first, const std::string& again, pid_t* writer) {
  int pipe_fds[2];
  // On failure `*writer` is left unset, so callers check the returned descriptor before they
  // signal or wait for the child.
  if (pipe(pipe_fds) != 0) return -1;
  *writer = fork();
  // The child gives up its copy of the reading end; otherwise its writes would block on a full
  // pipe, not fail, once the test has closed its own. It leaves by _exit so that it runs none of
  // the test program's exit handlers and flushes no output buffered before the fork.
  if (*writer == 0) {
    close(pipe_fds[0]);
    Print(pipe_fds[1], first);
    while (!again.empty()) Print(pipe_fds[1], again);
    _exit(0);
  }
  // While this copy of the writing end stayed open, the reader would never see the end of the
  // output, even after the child exits.
  close(pipe_fds[1]);
  return pipe_fds[0];
}

class JuryJudge : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from the same input and jury's answer in a directory of its own, since the
    // framework builds a new fixture for each test.
    files_.Put("task", "4 5\n");
    files_.Put("jury", "2\n1 2\n");
  }

  // Judges the output read from `fd`.
  jury::Judgement JudgeFd(int fd) { return jury::Judge(files_.At("task").c_str(), files_.At("jury").c_str(), fd); }

  judge::Dir files_;
};

TEST_F(JuryJudge, TheOutputMayComeFromAPipe) {
  pid_t writer = 0;
  // Eight MiB of blanks are far more than a pipe normally holds, so the child can finish only
  // while the judgement is reading. The pair 3 1 differs from the jury's 1 2 and still passes.
  const int fd = Feed(std::string(size_t{8} * 1024 * 1024, ' ') + "2\r\n3 1\r\n", "", &writer);
  ASSERT_GE(fd, 0);
  const jury::Judgement j = JudgeFd(fd);
  // Closed before the wait: if the judgement stopped early, a child blocked on the full pipe would
  // otherwise never end.
  close(fd);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(j.outcome, Outcome::kPassed) << j.message;
  EXPECT_STREQ(j.message, "Test passed");
}

TEST_F(JuryJudge, AnEndlessOutputIsJudgedAsSoonAsItSaysTooMuch) {
  // After 2, 1 and 2 the first byte of a fourth token decides. After a count of 0 the second token
  // is already too much. The run of nines never reaches a separator, so it must be cut off by
  // length.
  const struct {
    std::string first;
    std::string again;
    const char* message;
  } cases[] = {
      {"2\r\n1 2\r\n", "3 ", "wrong output format Extra information in the output file: token 4 starts with \"3\""},
      {"0", "\r\n1", "wrong output format Extra information in the output file: token 2 starts with \"1\""},
      {"", "9",
       "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is "
       "\"999999999999999999999999...\""},
  };
  for (const auto& c : cases) {
    pid_t writer = 0;
    const int fd = Feed(c.first, c.again, &writer);
    ASSERT_GE(fd, 0);
    const jury::Judgement j = JudgeFd(fd);
    close(fd);
    // An endless writer has to be stopped before it is waited for. If the closed pipe has ended it
    // already, its process id stays reserved until waitpid, so the signal cannot reach another
    // process.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(j.outcome, Outcome::kMalformed);
    EXPECT_STREQ(j.message, c.message);
  }
}

TEST_F(JuryJudge, AnOutputThatCannotBeReadIsAJudgeError) {
  // Opening a directory for reading succeeds and only the read fails, so the error arises inside
  // the judgement.
  const int fd = open(files_.path().c_str(), O_RDONLY | O_DIRECTORY);
  const jury::Judgement j = JudgeFd(fd);
  close(fd);
  EXPECT_EQ(j.outcome, Outcome::kJudgeError);
  EXPECT_STREQ(j.message, "jury adapter: cannot read the contestant output: Is a directory");
}

// Each of the judgement's waits in turn: the file named stalls after its
// first bytes, and a stop signal comes. The judgement runs in a child that
// sets itself up as an adapter does and then says so; from then on a stop is
// never lost, wherever the child is.
TEST_F(JuryJudge, AStopSignalEndsTheJudgementAtEachWait) {
  const struct {
    const char* stalls;
    const char* first_bytes;
  } waits[] = {{"task", "4 "}, {"jury", "2\n1"}, {"output", "2\n1"}};
  for (const auto& w : waits) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
      const std::string label = std::string(w.stalls) + ", " + strsignal(signal);
      judge::Dir files;
      files.Put("task", "4 5\n");
      files.Put("jury", "2\n1 2\n");
      files.Put("output", "2\n1 2\n");
      unlink(files.At(w.stalls).c_str());
      mkfifo(files.At(w.stalls).c_str(), 0600);
      const int writer = open(files.At(w.stalls).c_str(), O_RDWR);
      ASSERT_GE(writer, 0);
      Print(writer, w.first_bytes);
      int ready[2];
      int said[2];
      ASSERT_EQ(pipe(ready), 0);
      ASSERT_EQ(pipe(said), 0);
      const pid_t judging = fork();
      if (judging == 0) {
        jury::SetUpAdapter(static_cast<int>(Outcome::kJudgeError));
        close(ready[1]);
        const int output = open(files.At("output").c_str(), O_RDONLY | O_NONBLOCK);
        const jury::Judgement j = jury::Judge(files.At("task").c_str(), files.At("jury").c_str(), output);
        Print(said[1], j.message);
        _exit(static_cast<int>(j.outcome));
      }
      close(ready[1]);
      close(said[1]);
      char byte = 0;
      EXPECT_EQ(read(ready[0], &byte, 1), 0) << label;  // the child is set up
      // Most often the child is waiting by now; a stop before the wait is
      // found all the same.
      usleep(20000);
      kill(judging, signal);
      std::string message;
      char bytes[256];
      for (ssize_t got = 0; (got = read(said[0], bytes, sizeof bytes)) > 0;) message.append(bytes, static_cast<size_t>(got));
      int status = 0;
      waitpid(judging, &status, 0);
      close(said[0]);
      close(ready[0]);
      close(writer);
      ASSERT_TRUE(WIFEXITED(status)) << label << ": ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Outcome::kJudgeError)) << label;
      EXPECT_EQ(message, "jury adapter: the judgement was stopped by signal " + std::to_string(signal) + " (" +
                             strsignal(signal) + ")")
          << label;
    }
  }
}

// ---- An output that cannot be read ---------------------------------------

// A read that fails for the host's sake (out of handles or memory, or an
// I/O error of the device) says nothing of the contestant's output: a judge
// error, for the judge to run again. The others are the output's own fault.
TEST(JuryUnreadableOutput, TheHostsFailuresAreJudgeErrorsTheOthersMalformed) {
  struct Case {
    int error;
    Outcome outcome;
  };
  const Case cases[] = {{EMFILE, Outcome::kJudgeError}, {ENFILE, Outcome::kJudgeError},
                        {ENOMEM, Outcome::kJudgeError}, {ENOBUFS, Outcome::kJudgeError},
                        {EIO, Outcome::kJudgeError},    {ENOENT, Outcome::kMalformed},
                        {EACCES, Outcome::kMalformed},  {EISDIR, Outcome::kMalformed}};
  for (const Case& c : cases) {
    for (const bool opening : {true, false}) {
      EXPECT_EQ(jury::UnreadableOutput("output", c.error, opening).outcome, c.outcome)
          << std::strerror(c.error) << (opening ? " on opening" : " on reading");
    }
  }
}

}  // namespace
