// The built judging-system entries, with the checker built in, run as each
// system runs them: the verdicts, malformed outputs, the checker's abnormal
// end, huge and endless outputs, the entries' own failures, and the private
// directories they leave behind (none).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/judge.h"

namespace {

enum class Expect { kPassed, kRejected, kMalformed, kJudgeError };

struct Case {
  const char* label;
  std::string task;
  std::string answer;  // the contestant's output
  Expect expect;
  const char* message;
};

std::string Binary() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

const char kNoCount[] = "wrong output format Unexpected end of file: token 1 (the count) expected";

const char kFloatingPointEnd[] =
    "checker ended with exit status 3; error output: Process Terminated By Floating Point Exception / Runtime "
    "Error - ERRORINF.$$$ Created";

const Case kCases[] = {
    {"the smallest pair", "4 5\r\n", "2\r\n1 2\r\n", Expect::kPassed, "Test passed"},
    {"another pair, LF line ends", "4 5\r\n", "2\n3 1\n", Expect::kPassed, "Test passed"},
    {"wrong count", "4 5\r\n", "1\r\n1 2\r\n", Expect::kRejected, "Bad solution counter"},
    {"pair value 0", "3 5\r\n", "4\r\n5 0\r\n", Expect::kRejected, "Out of range solution"},
    {"pair misses M", "3 5\r\n", "4\r\n2 2\r\n", Expect::kRejected, "Invalid solution"},
    {"count 0, LF", "3 1\n", "0\n", Expect::kPassed, "Test passed"},
    {"empty output", "4 5\r\n", "", Expect::kMalformed, kNoCount},
    {"empty output, no pair to find", "3 1\r\n", "", Expect::kMalformed, kNoCount},
    {"text, no pair to find", "3 1\r\n", "Hello world\r\n", Expect::kMalformed,
     "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is \"Hello\""},
    {"a sign", "4 5\r\n", "-2\r\n1 2\r\n", Expect::kMalformed,
     "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is \"-2\""},
    {"a trailing token", "4 5\r\n", "2\r\n1 2\r\n0\r\n", Expect::kMalformed,
     "wrong output format Extra information in the output file: token 4 starts with \"0\""},
    {"binary output", "4 5\r\n", Binary(), Expect::kMalformed,
     "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is \"?????????\""},
    // N below 3 makes the checker's closed form divide by F(0) = 0.
    {"checker's abnormal end", "2 5\r\n", "0\r\n", Expect::kJudgeError, kFloatingPointEnd},
};

// How one judging system calls its entry and what it sees, for each of the
// four outcomes in the order of Expect.
struct Protocol {
  const char* name;
  const char* program;
  enum { kKattis, kTestlib, kCms } calling;
  int status[4];
  const char* out[4];
  const char* err_before_message[4];  // nullptr: standard error stays empty
};

const Protocol kProtocols[] = {
    {"Kattis", KATTIS_CHECKER_PATH, Protocol::kKattis, {42, 43, 43, 1}, {"", "", "", ""},
     {nullptr, nullptr, nullptr, ""}},
    {"testlib", TESTLIB_CHECKER_PATH, Protocol::kTestlib, {0, 1, 2, 3}, {"", "", "", ""},
     {"ok ", "wrong answer ", "", "FAIL "}},
    {"CMS", CMS_CHECKER_PATH, Protocol::kCms, {0, 0, 0, 1}, {"1.0\n", "0.0\n", "0.0\n", ""}, {"", "", "", ""}},
};

// Runs the entry on the files "task" and "answer" of `files` with $TMPDIR
// set to `tmp` and checks what the system sees. Kattis gets the feedback
// directory "feedback" with the trailing "/" given by `slash` or without.
void Check(const Protocol& protocol, const judge::Dir& files, const judge::Dir& tmp, const char* slash,
           Expect expect, const std::string& message, const std::string& label) {
  const std::string input = files.At("task");
  const std::string output = files.At("answer");
  const std::string feedback = files.At("feedback") + slash;
  const char* const kattis[] = {input.c_str(), input.c_str(), feedback.c_str(), nullptr};
  const char* const testlib[] = {input.c_str(), output.c_str(), input.c_str(), nullptr};
  const char* const cms[] = {input.c_str(), input.c_str(), output.c_str(), nullptr};
  const std::string tmpdir = "TMPDIR=" + tmp.path();
  const char* const env[] = {tmpdir.c_str(), nullptr};
  judge::Options options;
  options.env = env;
  switch (protocol.calling) {
    case Protocol::kKattis:
      options.args = kattis;
      options.stdin_path = output.c_str();
      files.Put("feedback/judgemessage.txt", "stale");
      break;
    case Protocol::kTestlib:
      options.args = testlib;
      break;
    case Protocol::kCms:
      options.args = cms;
      break;
  }
  const judge::Outcome run = judge::Run(protocol.program, files, options);
  const size_t i = static_cast<size_t>(expect);
  const char* before = protocol.err_before_message[i];
  EXPECT_EQ(run.status, protocol.status[i]) << label;
  EXPECT_EQ(run.out, protocol.out[i]) << label;
  EXPECT_EQ(run.err, before == nullptr ? "" : before + message + "\n") << label;
  if (protocol.calling == Protocol::kKattis) {
    EXPECT_EQ(files.Get("feedback/judgemessage.txt"), message + "\n") << label;
  }
}

void CheckAll(const std::string& task, const std::string& answer, Expect expect, const std::string& message,
              const std::string& label) {
  for (const Protocol& protocol : kProtocols) {
    for (const char* slash : {"", "/"}) {
      if (protocol.calling != Protocol::kKattis && slash[0] != '\0') continue;
      judge::Dir files;
      judge::Dir tmp;
      files.Put("task", task);
      files.Put("answer", answer);
      mkdir(files.At("feedback").c_str(), 0700);
      Check(protocol, files, tmp, slash, expect, message, std::string(protocol.name) + slash + ": " + label);
      EXPECT_EQ(tmp.Listing(), "") << protocol.name << ": " << label << ": a private directory was left";
    }
  }
}

TEST(JuryProtocol, VerdictsReachEverySystemInItsOwnTerms) {
  for (const Case& c : kCases) CheckAll(c.task, c.answer, c.expect, c.message, c.label);
}

TEST(JuryProtocol, AHugeOutputIsReadWhole) {
  // The pair comes only after 64 MiB of spaces: the checker sees it only if
  // the gate read that far.
  const std::string huge = "2\r\n" + std::string(size_t{64} * 1024 * 1024, ' ') + "1 2\r\n";
  CheckAll("4 5\r\n", huge, Expect::kPassed, "Test passed", "64 MiB of spaces inside the answer");
  const std::string wrong = "2\r\n" + std::string(size_t{64} * 1024 * 1024, ' ') + "1 3\r\n";
  CheckAll("4 5\r\n", wrong, Expect::kRejected, "Invalid solution", "64 MiB of spaces, a wrong pair");
}

TEST(JuryProtocol, MissingArgumentsOrFilesAreJudgeErrors) {
  judge::Dir files;
  judge::Dir tmp;
  files.Put("task", "4 5\r\n");
  const std::string input = files.At("task");
  const std::string missing = files.At("missing");
  const char* const too_few[] = {input.c_str(), nullptr};
  const char* const missing_output[] = {input.c_str(), missing.c_str(), missing.c_str(), nullptr};

  struct {
    const char* program;
    const char* const* args;
    int status;
    const char* err;
  } const cases[] = {
      {KATTIS_CHECKER_PATH, too_few, 1, "usage: run <input> <judge_answer> <feedback_dir> < team_output\n"},
      {TESTLIB_CHECKER_PATH, too_few, 3, "FAIL usage: check <input> <output> <answer>\n"},
      {CMS_CHECKER_PATH, too_few, 1, "usage: checker <input> <correct_output> <contestant_output>\n"},
      {TESTLIB_CHECKER_PATH, missing_output, 3,
       "FAIL jury adapter: cannot open the contestant output: No such file or directory\n"},
      {CMS_CHECKER_PATH, missing_output, 1, "jury adapter: cannot open the contestant output: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    judge::Options options;
    options.args = c.args;
    const judge::Outcome run = judge::Run(c.program, files, options);
    EXPECT_EQ(run.status, c.status) << c.program;
    EXPECT_EQ(run.err, c.err) << c.program;
  }

  // A test input that is not there: the feedback says so.
  mkdir(files.At("feedback").c_str(), 0700);
  const std::string feedback = files.At("feedback");
  const char* const no_input[] = {missing.c_str(), missing.c_str(), feedback.c_str(), nullptr};
  judge::Options options;
  options.args = no_input;
  const judge::Outcome run = judge::Run(KATTIS_CHECKER_PATH, files, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"),
            "jury adapter: cannot open the test input: No such file or directory\n");
}

}  // namespace

namespace {

// Runs `program` with `args`, its standard input closed (`close_input`) or
// /dev/null, and its standard error a pipe whose reader is gone, as a
// judge's log collector that has died leaves it; returns the wait status.
int RunWithBrokenStreams(const char* program, const char* const* args, bool close_input) {
  int err[2];
  if (pipe(err) != 0) return -1;
  close(err[0]);
  const std::string path = program;
  const judge::Command command = judge::CommandFor(path, nullptr, args);
  const pid_t child = fork();
  if (child == 0) {
    dup2(err[1], 2);
    close(0);
    if (!close_input && open("/dev/null", O_RDONLY) != 0) _exit(127);
    (void)signal(SIGPIPE, SIG_DFL);
    execv(command.file, command.argv.data());
    _exit(127);
  }
  close(err[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(JuryProtocol, TheEntriesOwnFailuresAreJudgeErrorsWhereTheSystemLooks) {
  judge::Dir files;
  files.Put("task", "4 5\r\n");
  files.Put("answer", "2\r\n1 2\r\n");
  files.Put("a file", "");
  mkdir(files.At("full").c_str(), 0700);
  symlink("/dev/full", files.At("full/judgemessage.txt").c_str());
  mkdir(files.At("occupied").c_str(), 0700);
  mkdir(files.At("occupied/judgemessage.txt").c_str(), 0700);
  const std::string input = files.At("task");
  const std::string output = files.At("answer");

  // Kattis: the verdict is lost unless judgemessage.txt is written whole.
  const struct {
    const char* feedback;
    const char* error;
  } feedbacks[] = {
      {"missing", "No such file or directory"},
      {"a file", "Not a directory"},
      {"occupied", "Is a directory"},
      {"full", "No space left on device"},
  };
  for (const auto& f : feedbacks) {
    const std::string feedback = files.At(f.feedback);
    const char* const args[] = {input.c_str(), input.c_str(), feedback.c_str(), nullptr};
    judge::Options options;
    options.args = args;
    options.stdin_path = output.c_str();
    const judge::Outcome run = judge::Run(KATTIS_CHECKER_PATH, files, options);
    EXPECT_EQ(run.status, 1) << f.feedback;
    EXPECT_EQ(run.err, std::string("jury adapter: cannot write judgemessage.txt: ") + f.error + "\n") << f.feedback;
  }

  // CMS: a score that cannot be written.
  const char* const cms[] = {input.c_str(), input.c_str(), output.c_str(), nullptr};
  const struct {
    judge::Output stdout_to;
    const char* error;
  } scores[] = {{judge::Output::kDevFull, "No space left on device"}, {judge::Output::kClosed, "Bad file descriptor"}};
  for (const auto& s : scores) {
    judge::Options options;
    options.args = cms;
    options.stdout_to = s.stdout_to;
    const judge::Outcome run = judge::Run(CMS_CHECKER_PATH, files, options);
    EXPECT_EQ(run.status, 1) << s.error;
    EXPECT_EQ(run.err, std::string("Test passed\njury adapter: cannot write the score: ") + s.error + "\n");
  }

  // No entry dies by SIGPIPE: its status still tells the system. The
  // Kattis entry with no team output at all is a judge error, and says so.
  const char* const too_few[] = {input.c_str(), nullptr};
  const char* const testlib[] = {input.c_str(), output.c_str(), input.c_str(), nullptr};
  const std::string feedback = files.At("feedback");
  mkdir(feedback.c_str(), 0700);
  const char* const kattis[] = {input.c_str(), input.c_str(), feedback.c_str(), nullptr};
  const struct {
    const char* program;
    const char* const* args;
    bool close_input;
    int status;
  } broken[] = {
      {KATTIS_CHECKER_PATH, too_few, false, 1},
      {TESTLIB_CHECKER_PATH, too_few, false, 3},
      {CMS_CHECKER_PATH, too_few, false, 1},
      {TESTLIB_CHECKER_PATH, testlib, false, 0},
      {KATTIS_CHECKER_PATH, kattis, true, 1},
  };
  for (const auto& b : broken) {
    const int status = RunWithBrokenStreams(b.program, b.args, b.close_input);
    ASSERT_TRUE(WIFEXITED(status)) << b.program << " ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), b.status) << b.program;
  }
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"),
            "jury adapter: cannot read the team output on standard input: Bad file descriptor\n");
}

// Runs the Kattis entry on test "4 5" with its standard input `stdin_path`
// and $TMPDIR set to `tmp`.
judge::Outcome RunKattis(const judge::Dir& files, const judge::Dir& tmp, const char* stdin_path,
                         judge::Options options = {}) {
  files.Put("task", "4 5\r\n");
  mkdir(files.At("feedback").c_str(), 0700);
  const std::string input = files.At("task");
  const std::string feedback = files.At("feedback");
  const char* const args[] = {input.c_str(), input.c_str(), feedback.c_str(), nullptr};
  const std::string tmpdir = "TMPDIR=" + tmp.path();
  const char* const env[] = {tmpdir.c_str(), nullptr};
  options.args = args;
  options.env = env;
  options.stdin_path = stdin_path;
  return judge::Run(KATTIS_CHECKER_PATH, files, options);
}

TEST(JuryProtocol, AnEndlessOutputAndAStopSignal) {
  judge::Dir files;
  judge::Dir tmp;
  // An output that never ends is judged at its first token.
  const judge::Outcome endless = RunKattis(files, tmp, "/dev/zero");
  EXPECT_EQ(endless.status, 43);
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"),
            "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is "
            "\"????????????????????????...\"\n");

  // An output that stalls, then a judging system that gives up on it.
  mkfifo(files.At("stalled").c_str(), 0600);
  const int writer = open(files.At("stalled").c_str(), O_RDWR);
  const bool fed = writer >= 0 && write(writer, "2\r\n1", 4) == 4;
  judge::Options options;
  options.signal_when_blocked = SIGTERM;
  const std::string stalled = files.At("stalled");
  judge::Outcome stopped;
  if (fed) stopped = RunKattis(files, tmp, stalled.c_str(), options);
  if (writer >= 0) close(writer);
  ASSERT_TRUE(fed);
  EXPECT_EQ(stopped.status, 1);
  const std::string message = "jury adapter: the judgement was stopped by signal 15 (Terminated)\n";
  EXPECT_EQ(stopped.err, message);
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"), message);
  EXPECT_EQ(tmp.Listing(), "");
}

TEST(JuryProtocol, NoFreeHandleIsAJudgeErrorThatSaysWhichStep) {
  // Every limit from none free upwards: either a judge error that names
  // the step that failed and why, or the verdict.
  bool judged = false;
  for (int limit = 3; limit < 24 && !judged; ++limit) {
    judge::Dir files;
    judge::Dir tmp;
    files.Put("answer", "2\r\n1 2\r\n");
    judge::Options options;
    options.open_file_limit = limit;
    const std::string answer = files.At("answer");
    const judge::Outcome run = RunKattis(files, tmp, answer.c_str(), options);
    judged = run.status == 42;
    if (judged) break;
    // A dynamically linked entry cannot even load where too few are free.
    if (!PROGRAMS_STATIC && run.status == 127) continue;
    EXPECT_EQ(run.status, 1) << "limit " << limit;
    EXPECT_EQ(run.err.rfind("jury adapter: cannot ", 0), 0u) << "limit " << limit << ": " << run.err;
    EXPECT_NE(run.err.find(": Too many open files\n"), std::string::npos) << "limit " << limit << ": " << run.err;
    EXPECT_EQ(tmp.Listing(), "") << "limit " << limit;
  }
  EXPECT_TRUE(judged);
}

}  // namespace
