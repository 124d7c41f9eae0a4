// The jury entries' core in the test's own process: the strict form of a test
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

#include "jury/judging/core.h"
#include "jury/judging/judgement.h"
#include "jury/validator/test_input.h"
#include "tests/judge.h"

namespace {

using jury::Outcome;

// ---- The test input ----------------------------------------------------------

jury::TestInputCheck Check(const std::string& input) {
  return jury::CheckTestInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

TEST(JuryTestInput, ExactlyOneLineNMWithinTheRange) {
  const struct {
    std::string input;
    uint16_t n;
    uint32_t m;
  } valid[] = {{"4 5\n", 4, 5}, {"3 1\n", 3, 1}, {"46 2147483647\n", 46, 2147483647u}, {"10 100\n", 10, 100}};
  for (const auto& v : valid) {
    const jury::TestInputCheck check = Check(v.input);
    EXPECT_TRUE(check.valid) << v.input << ": " << check.reason;
    EXPECT_EQ(check.n, v.n) << v.input;
    EXPECT_EQ(check.m, v.m) << v.input;
  }

  const struct {
    std::string input;
    const char* reason;
  } invalid[] = {
      {"", "N is missing or is not a decimal number"},
      {" 4 5\n", "N is missing or is not a decimal number"},
      {"+4 5\n", "N is missing or is not a decimal number"},
      {"04 5\n", "N has a leading zero"},
      {"0 5\n", "N is not between 3 and 46"},
      {"2 5\n", "N is not between 3 and 46"},
      {"47 5\n", "N is not between 3 and 46"},
      {"65540 5\n", "N is not between 3 and 46"},
      {"99999999999999999999999 5\n", "N is not between 3 and 46"},
      {"4", "N is not followed by one space"},
      {"4  5\n", "M is missing or is not a decimal number"},
      {"4\t5\n", "N is not followed by one space"},
      {"4 05\n", "M has a leading zero"},
      {"4 05", "M has a leading zero"},
      {"4 0\n", "M is not between 1 and 2147483647"},
      {"4 0", "M is not between 1 and 2147483647"},
      {"4 2147483648\n", "M is not between 1 and 2147483647"},
      {"4 5", "M is not followed by a line feed"},
      {"4 5\r\n", "M is not followed by a line feed"},
      {"4 5 \n", "M is not followed by a line feed"},
      {"4 5x\n", "M is not followed by a line feed"},
      {"4 5\n\n", "the line \"N M\" is followed by more input"},
      {"4 5\n4 5\n", "the line \"N M\" is followed by more input"},
      {std::string("4 5\n\0", 5), "the line \"N M\" is followed by more input"},
      // No valid line is that long, whatever its end.
      {"4 5" + std::string(jury::kTestInputRoom - 4, ' ') + "\n", "the input is longer than one line \"N M\""},
  };
  for (const auto& c : invalid) {
    const jury::TestInputCheck check = Check(c.input);
    EXPECT_FALSE(check.valid) << c.input;
    EXPECT_STREQ(check.reason, c.reason) << c.input;
  }
}

TEST(JuryTestInput, TheEntriesAlsoTakeTheLineEndedByCrLf) {
  const auto check = [](const std::string& input) {
    return jury::CheckTestInput(reinterpret_cast<const uint8_t*>(input.data()), input.size(),
                                jury::LineEnd::kLineFeedOrCrLf);
  };
  for (const char* input : {"4 5\n", "4 5\r\n"}) {
    const jury::TestInputCheck taken = check(input);
    EXPECT_TRUE(taken.valid) << input << ": " << taken.reason;
    EXPECT_EQ(taken.n, 4) << input;
    EXPECT_EQ(taken.m, 5u) << input;
  }
  const struct {
    const char* input;
    const char* reason;
  } refused[] = {
      {"4 5\r", "M is not followed by a line feed"},
      {"4 5\r\r\n", "M is not followed by a line feed"},
      {"4 5\n\r", "the line \"N M\" is followed by more input"},
      {"4 5\r\n\r\n", "the line \"N M\" is followed by more input"},
      {"4\r\n5\r\n", "N is not followed by one space"},
      {"4 5 \r\n", "M is not followed by a line feed"},
  };
  for (const auto& r : refused) {
    const jury::TestInputCheck c = check(r.input);
    EXPECT_FALSE(c.valid) << r.input;
    EXPECT_STREQ(c.reason, r.reason) << r.input;
  }
}

// ---- A judgement in this process ---------------------------------------------

void Print(int fd, const std::string& bytes) {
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
  if (pipe(pipe_fds) != 0) return -1;
  *writer = fork();
  if (*writer == 0) {
    close(pipe_fds[0]);
    Print(pipe_fds[1], first);
    while (!again.empty()) Print(pipe_fds[1], again);
    _exit(0);
  }
  close(pipe_fds[1]);
  return pipe_fds[0];
}

class JuryJudge : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.Put("task", "4 5\n");
    files_.Put("jury", "2\n1 2\n");
  }

  // Judges the output read from `fd`.
  jury::Judgement JudgeFd(int fd) { return jury::Judge(files_.At("task").c_str(), files_.At("jury").c_str(), fd); }

  judge::Dir files_;
};

TEST_F(JuryJudge, TheOutputMayComeFromAPipe) {
  pid_t writer = 0;
  const int fd = Feed(std::string(size_t{8} * 1024 * 1024, ' ') + "2\r\n3 1\r\n", "", &writer);
  ASSERT_GE(fd, 0);
  const jury::Judgement j = JudgeFd(fd);
  close(fd);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(j.outcome, Outcome::kPassed) << j.message;
  EXPECT_STREQ(j.message, "Test passed");
}

TEST_F(JuryJudge, AnEndlessOutputIsJudgedAsSoonAsItSaysTooMuch) {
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
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(j.outcome, Outcome::kMalformed);
    EXPECT_STREQ(j.message, c.message);
  }
}

TEST_F(JuryJudge, AnOutputThatCannotBeReadIsAJudgeError) {
  const int fd = open(files_.path().c_str(), O_RDONLY | O_DIRECTORY);
  const jury::Judgement j = JudgeFd(fd);
  close(fd);
  EXPECT_EQ(j.outcome, Outcome::kJudgeError);
  EXPECT_STREQ(j.message, "jury adapter: cannot read the contestant output: Is a directory");
}

// Each of the judgement's waits in turn: the file named stalls after its
// first bytes, and a stop signal comes. The judgement runs in a child that
// sets itself up as an entry does and then says so; from then on a stop is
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
        jury::SetUpEntry(static_cast<int>(Outcome::kJudgeError));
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
