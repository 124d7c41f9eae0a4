// The jury adapters' core: how a finished checker run reads as a verdict,
// and the private directory the checker runs in, with stand-in checkers that
// look at what they were given or end as told.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "jury/adapters/core.h"
#include "tests/judge.h"

namespace {

using jury::Outcome;

// ---- How a finished run reads ----------------------------------------------

// A real wait status: that of a child that exits with `code`, or that is
// killed by `signal` when it is not 0.
int WaitStatus(int code, int signal = 0) {
  const pid_t child = fork();
  if (child == 0) {
    if (signal != 0) kill(getpid(), signal);
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

jury::CheckerRun Finished(int wait_status, const std::string& out, const std::string& err) {
  jury::CheckerRun run{};
  run.wait_status = wait_status;
  run.out_length = out.copy(run.out, sizeof run.out);
  run.err_length = err.copy(run.err, sizeof run.err);
  return run;
}

const char kNotice[] = "Runtime Error - ERRORINF.$$$ Created\r\n";

struct InterpretCase {
  int code;
  int signal;
  std::string out;
  std::string err;
  Outcome outcome;
  const char* message;
};

TEST(JuryInterpret, VerdictsAndAbnormalEnds) {
  const InterpretCase cases[] = {
      {0, 0, "Test passed\r\n", "", Outcome::kPassed, "Test passed"},
      {0, 0, "Test rejected\r\nBad solution counter\r\n", "", Outcome::kRejected, "Bad solution counter"},
      {0, 0, "Test rejected\r\nOut of range solution\r\n", "", Outcome::kRejected, "Out of range solution"},
      {0, 0, "Test rejected\r\nInvalid solution\r\n", "", Outcome::kRejected, "Invalid solution"},
      {0, 0, std::string("Test rejected\r\nBad\x01\xff\r\n"), "", Outcome::kRejected, "Bad??"},
      // Status 0 without a verdict of the checker's exact form.
      {0, 0, "", "", Outcome::kJudgeError, "checker printed no verdict"},
      {0, 0, "Test passed\n", "", Outcome::kJudgeError, "checker printed no verdict; output: Test passed"},
      {0, 0, "Test passed\r\nTest passed\r\n", "", Outcome::kJudgeError,
       "checker printed no verdict; output: Test passed / Test passed"},
      {0, 0, "Test rejected\r\n", "", Outcome::kJudgeError, "checker printed no verdict; output: Test rejected"},
      {0, 0, "Test rejected\r\nInvalid solution", "", Outcome::kJudgeError,
       "checker printed no verdict; output: Test rejected / Invalid solution"},
      {0, 0, "Test rejected\r\nInvalid solution\r\nx\r\n", "", Outcome::kJudgeError,
       "checker printed no verdict; output: Test rejected / Invalid solution / x"},
      // The checker's abnormal ends: a report, the notice, a status of its own.
      {163, 0, "OpenRead : Korvale.IN. Dos Error Code 2\r\n", kNotice, Outcome::kJudgeError,
       "checker ended with exit status 163; output: OpenRead : Korvale.IN. Dos Error Code 2; error output: "
       "Runtime Error - ERRORINF.$$$ Created"},
      {160, 0, "Close : . Dos Error Code 6\r\n", kNotice, Outcome::kJudgeError,
       "checker ended with exit status 160; output: Close : . Dos Error Code 6; error output: Runtime Error - "
       "ERRORINF.$$$ Created"},
      {166, 0, "", kNotice, Outcome::kJudgeError,
       "checker ended with exit status 166; error output: Runtime Error - ERRORINF.$$$ Created"},
      {3, 0, "", std::string("Process Terminated By Floating Point Exception\r\n") + kNotice, Outcome::kJudgeError,
       "checker ended with exit status 3; error output: Process Terminated By Floating Point Exception / "
       "Runtime Error - ERRORINF.$$$ Created"},
      // A verdict printed before an abnormal end does not count.
      {163, 0, "Test passed\r\n", kNotice, Outcome::kJudgeError,
       "checker ended with exit status 163; output: Test passed; error output: Runtime Error - ERRORINF.$$$ "
       "Created"},
      {0, SIGKILL, "Test passed\r\n", "", Outcome::kJudgeError, "checker killed by signal 9; output: Test passed"},
  };
  for (const InterpretCase& c : cases) {
    const jury::Verdict v = jury::Interpret(Finished(WaitStatus(c.code, c.signal), c.out, c.err));
    EXPECT_EQ(v.outcome, c.outcome) << c.message;
    EXPECT_STREQ(v.message, c.message);
  }
}

TEST(JuryInterpret, MessagesStayShortAndPrintable) {
  std::string garbage;
  for (size_t i = 0; i < jury::kCaptureRoom; ++i) garbage += static_cast<char>(i * 7 % 256);
  const jury::Verdict v = jury::Interpret(Finished(WaitStatus(163), garbage, garbage));
  EXPECT_EQ(v.outcome, Outcome::kJudgeError);
  const size_t length = std::strlen(v.message);
  EXPECT_EQ(length, jury::kMessageRoom - 1);
  EXPECT_STREQ(v.message + length - 3, "...");
  for (size_t i = 0; i < length; ++i) {
    EXPECT_TRUE(v.message[i] >= 32 && v.message[i] <= 126) << "byte " << i;
  }
}

// ---- The private directory ---------------------------------------------------

// What the stand-in checkers are to see or do; the child gets a copy.
std::string expected_task;
std::string expected_answer;
std::string printed_out;
std::string printed_err;
int exit_status = 0;
bool leaves_error_file = false;

std::string ReadAll(const char* name) {
  std::string bytes;
  const int fd = open(name, O_RDONLY);
  if (fd < 0) return "(missing)";
  char buffer[65536];
  for (ssize_t got = 0; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

std::string Listing(const char* path) {
  std::string names;
  if (DIR* dir = opendir(path)) {
    // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and the stream is this call's own
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names += std::string(" ") + e->d_name;
    }
    closedir(dir);
  }
  return names;
}

void Print(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
}

// Passes when its working directory holds exactly the two files with the
// expected bytes, under $TMPDIR, and standard input is empty; otherwise
// rejects, naming what differed.
void ComparingChecker(const char* /*program_path*/) {
  const std::string listing = Listing(".");
  char cwd[4096];
  const std::string under = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
  char byte = 0;
  std::string wrong;
  if (listing != " Korvale.IN Korvale.OUT" && listing != " Korvale.OUT Korvale.IN") wrong = "listing" + listing;
  if (ReadAll("Korvale.IN") != expected_task) wrong = "Korvale.IN";
  if (ReadAll("Korvale.OUT") != expected_answer) wrong = "Korvale.OUT";
  // With $TMPDIR unset the directory cannot be under it.
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir == nullptr || under.rfind(std::string(tmpdir) + "/", 0) != 0) wrong = "directory " + under;
  if (read(0, &byte, 1) != 0) wrong = "standard input";
  Print(1, wrong.empty() ? "Test passed\r\n" : "Test rejected\r\n" + wrong + "\r\n");
  _exit(0);
}

// Prints what it is told, may leave the diagnostic file, and exits.
void ScriptedChecker(const char* /*program_path*/) {
  if (leaves_error_file) Print(open("ERRORINF.$$$", O_WRONLY | O_CREAT, 0666), "0E1E/0002:00C4 00A3\r\n");
  Print(1, printed_out);
  Print(2, printed_err);
  _exit(exit_status);
}

void ReturningChecker(const char* /*program_path*/) {}

// Each test runs with $TMPDIR set to a fresh directory, which must be empty
// again at its end: every private directory is removed.
class JuryJudge : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    saved_tmpdir_ = old != nullptr ? old : "";
    had_tmpdir_ = old != nullptr;
    setenv("TMPDIR", tmp_.path().c_str(), 1);
    leaves_error_file = false;
    exit_status = 0;
    printed_out.clear();
    printed_err.clear();
  }
  void TearDown() override {
    EXPECT_EQ(tmp_.Listing(), "") << "a private directory was left behind";
    if (had_tmpdir_) {
      setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  // Judges `answer` for `task`, both given as files.
  jury::Verdict JudgeFiles(const std::string& task, const std::string& answer, jury::CheckerEntry checker) {
    files_.Put("task", task);
    files_.Put("answer", answer);
    const int fd = open(files_.At("answer").c_str(), O_RDONLY);
    const jury::Verdict v = jury::Judge(files_.At("task").c_str(), fd, checker, "checker");
    close(fd);
    return v;
  }

  judge::Dir files_;
  judge::Dir tmp_;

 private:
  std::string saved_tmpdir_;
  bool had_tmpdir_ = false;
};

TEST_F(JuryJudge, TheCheckerGetsTheInputAndTheGatesAnswerFileAndNothingElse) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::string padding(3 * 65536 + 17, ' ');
  const struct {
    std::string task;
    std::string output;
    std::string answer_file;
  } cases[] = {
      {"4 5\r\n", "2\r\n1 2\r\n", "2\r\n1 2\r\n"},
      {"4 5\n", "2\n\t3    1", "2\r\n3 1\r\n"},
      {binary, "0", "0\r\n"},
      {"3 1", padding + "7" + padding + "8 9" + padding, "7\r\n8 9\r\n"},
      {"", "4294967295 0 2147483647", "4294967295\r\n0 2147483647\r\n"},
  };
  for (const auto& c : cases) {
    expected_task = c.task;
    expected_answer = c.answer_file;
    const jury::Verdict v = JudgeFiles(c.task, c.output, ComparingChecker);
    EXPECT_EQ(v.outcome, Outcome::kPassed) << v.message;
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

TEST_F(JuryJudge, TheOutputMayComeFromAPipe) {
  expected_task = "4 5\r\n";
  expected_answer = "2\r\n1 2\r\n";
  files_.Put("task", expected_task);
  pid_t writer = 0;
  const int fd = Feed(std::string(size_t{8} * 1024 * 1024, ' ') + "2\r\n1 2\r\n", "", &writer);
  ASSERT_GE(fd, 0);
  const jury::Verdict v = jury::Judge(files_.At("task").c_str(), fd, ComparingChecker, "checker");
  close(fd);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(v.outcome, Outcome::kPassed) << v.message;
}

TEST_F(JuryJudge, AnEndlessOutputIsJudgedAsSoonAsItSaysTooMuch) {
  files_.Put("task", "4 5\r\n");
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
    const jury::Verdict v = jury::Judge(files_.At("task").c_str(), fd, ScriptedChecker, "checker");
    close(fd);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(v.outcome, Outcome::kMalformed);
    EXPECT_STREQ(v.message, c.message);
  }
}

// Where the lingering checker says its process id.
int pid_report = -1;

// Tells its process id and stays until it is ended.
void LingeringChecker(const char* /*program_path*/) {
  const pid_t self = getpid();
  Print(pid_report, std::string(reinterpret_cast<const char*>(&self), sizeof self));
  for (;;) pause();
}

// Whether process `pid` catches `signal`, as /proc tells.
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1u) != 0;
  }
  return false;
}

TEST_F(JuryJudge, AStopSignalEndsTheJudgementAndLeavesNothing) {
  files_.Put("task", "4 5\r\n");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    // While the gate waits for more output, and while the checker runs.
    for (const bool checker_runs : {false, true}) {
#ifdef JUDGE_EMULATOR
      // qemu-user catches every signal itself, so /proc cannot tell when
      // the judgement's own handlers are in place: only the run whose
      // checker reports its start can be timed there.
      if (!checker_runs) continue;
#endif
      const std::string label = std::string(strsignal(signal)) + (checker_runs ? ", checker" : ", gate");
      int output[2];
      int pids[2];
      int said[2];
      ASSERT_EQ(pipe(output), 0);
      ASSERT_EQ(pipe(pids), 0);
      ASSERT_EQ(pipe(said), 0);
      Print(output[1], checker_runs ? "0\r\n" : "2\r\n1");
      if (checker_runs) close(output[1]);
      const pid_t judging = fork();
      if (judging == 0) {
        pid_report = pids[1];
        const jury::Verdict v = jury::Judge(files_.At("task").c_str(), output[0], LingeringChecker, "checker");
        Print(said[1], v.message);
        _exit(static_cast<int>(v.outcome));
      }
      close(pids[1]);
      close(said[1]);
      pid_t checker = 0;
      if (checker_runs) {
        ASSERT_EQ(read(pids[0], &checker, sizeof checker), static_cast<ssize_t>(sizeof checker)) << label;
      } else {
        for (int i = 0; i < 2000 && !Catches(judging, signal); ++i) usleep(1000);
      }
      kill(judging, signal);
      std::string message;
      char bytes[256];
      for (ssize_t got = 0; (got = read(said[0], bytes, sizeof bytes)) > 0;) message.append(bytes, static_cast<size_t>(got));
      int status = 0;
      waitpid(judging, &status, 0);
      close(said[0]);
      close(pids[0]);
      close(output[0]);
      if (!checker_runs) close(output[1]);
      ASSERT_TRUE(WIFEXITED(status)) << label;
      EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Outcome::kJudgeError)) << label;
      EXPECT_EQ(message, "jury adapter: the judgement was stopped by signal " + std::to_string(signal) + " (" +
                             strsignal(signal) + ")")
          << label;
      if (checker_runs) {
        EXPECT_NE(kill(checker, 0), 0) << label << ": the checker outlived the judgement";
      }
      EXPECT_EQ(tmp_.Listing(), "") << label;
    }
  }
}

TEST_F(JuryJudge, AnAbnormalEndIsAJudgeErrorAndItsLeftoversGo) {
  leaves_error_file = true;
  printed_out = "OpenRead : Korvale.OUT. Dos Error Code 2\r\n";
  printed_err = kNotice;
  exit_status = 163;
  const jury::Verdict v = JudgeFiles("4 5\r\n", "2\r\n1 2\r\n", ScriptedChecker);
  EXPECT_EQ(v.outcome, Outcome::kJudgeError);
  EXPECT_STREQ(v.message,
               "checker ended with exit status 163; output: OpenRead : Korvale.OUT. Dos Error Code 2; error "
               "output: Runtime Error - ERRORINF.$$$ Created");
}

TEST_F(JuryJudge, EndlessChatterIsReadToItsEndWithoutAHang) {
  printed_out = "Test rejected\r\nInvalid solution\r\n" + std::string(size_t{1024} * 1024, 'x');
  printed_err.assign(size_t{1024} * 1024, 'y');
  const jury::Verdict v = JudgeFiles("4 5\r\n", "0", ScriptedChecker);
  EXPECT_EQ(v.outcome, Outcome::kJudgeError);
  EXPECT_LT(std::strlen(v.message), jury::kMessageRoom);
}

TEST_F(JuryJudge, FailuresOfTheAdapterItselfAreJudgeErrors) {
  {
    const int fd = open("/dev/null", O_RDONLY);
    const jury::Verdict v = jury::Judge(files_.At("missing").c_str(), fd, ComparingChecker, "checker");
    close(fd);
    EXPECT_EQ(v.outcome, Outcome::kJudgeError);
    EXPECT_STREQ(v.message, "jury adapter: cannot open the test input: No such file or directory");
  }
  {
    files_.Put("task", "4 5\r\n");
    const int fd = open(files_.path().c_str(), O_RDONLY | O_DIRECTORY);
    const jury::Verdict v = jury::Judge(files_.At("task").c_str(), fd, ComparingChecker, "checker");
    close(fd);
    EXPECT_EQ(v.outcome, Outcome::kJudgeError);
    EXPECT_STREQ(v.message, "jury adapter: cannot read the contestant output: Is a directory");
  }
  {
    const jury::Verdict v = JudgeFiles("4 5\r\n", "0", ReturningChecker);
    EXPECT_EQ(v.outcome, Outcome::kJudgeError);
    EXPECT_STREQ(v.message, "jury adapter: the checker's entry returned");
  }
}

}  // namespace
