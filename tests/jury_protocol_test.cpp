// The built judging-system entries, with the checker built in, run as each
// system runs them: the verdicts, the checker's abnormal end, empty, binary
// and huge outputs, and the private directories they leave behind (none).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>

#include "tests/judge.h"

namespace {

enum class Expect { kPassed, kRejected, kJudgeError };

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

const char kFloatingPointEnd[] =
    "checker ended with exit status 3; error output: Process Terminated By Floating Point Exception / Runtime "
    "Error - ERRORINF.$$$ Created";

const Case kCases[] = {
    {"the smallest pair", "4 5\r\n", "2\r\n1 2\r\n", Expect::kPassed, "Test passed"},
    {"another pair, LF line ends", "4 5\r\n", "2\n3 1\n", Expect::kPassed, "Test passed"},
    {"wrong count", "4 5\r\n", "1\r\n1 2\r\n", Expect::kRejected, "Bad solution counter"},
    {"pair value 0", "3 5\r\n", "4\r\n5 0\r\n", Expect::kRejected, "Out of range solution"},
    {"pair misses M", "3 5\r\n", "4\r\n2 2\r\n", Expect::kRejected, "Invalid solution"},
    {"empty output", "4 5\r\n", "", Expect::kRejected, "Bad solution counter"},
    {"empty output, no pair to find", "3 1\r\n", "", Expect::kPassed, "Test passed"},
    {"binary output", "4 5\r\n", Binary(), Expect::kRejected, "Bad solution counter"},
    // N below 3 makes the checker's closed form divide by F(0) = 0.
    {"checker's abnormal end", "2 5\r\n", "0\r\n", Expect::kJudgeError, kFloatingPointEnd},
};

// How one judging system calls its entry and what it sees.
class Protocol {
 public:
  virtual ~Protocol() = default;
  virtual const char* Name() const = 0;
  // Runs the entry on the files "task" and "answer" of `files`, with
  // $TMPDIR set to `tmp`, and checks what the system sees.
  virtual void Check(const judge::Dir& files, const judge::Dir& tmp, Expect expect, const std::string& message,
                     const std::string& label) const = 0;

 protected:
  static judge::Outcome Launch(const char* program, const judge::Dir& files, const judge::Dir& tmp,
                               const char* const* args, const char* stdin_path = nullptr) {
    const std::string tmpdir = "TMPDIR=" + tmp.path();
    const char* const env[] = {tmpdir.c_str(), nullptr};
    judge::Options options;
    options.args = args;
    options.env = env;
    options.stdin_path = stdin_path;
    return judge::Run(program, files, options);
  }
};

class Kattis : public Protocol {
 public:
  const char* Name() const override { return "Kattis"; }
  void Check(const judge::Dir& files, const judge::Dir& tmp, Expect expect, const std::string& message,
             const std::string& label) const override {
    // The feedback directory comes with its trailing "/" or without.
    for (const char* slash : {"/", ""}) {
      const std::string input = files.At("task");
      const std::string feedback = files.At("feedback") + slash;
      const char* const args[] = {input.c_str(), input.c_str(), feedback.c_str(), nullptr};
      files.Put("feedback/judgemessage.txt", "stale");
      const judge::Outcome run = Launch(KATTIS_CHECKER_PATH, files, tmp, args, files.At("answer").c_str());
      EXPECT_EQ(run.status, expect == Expect::kPassed ? 42 : expect == Expect::kRejected ? 43 : 1) << label;
      EXPECT_EQ(files.Get("feedback/judgemessage.txt"), message + "\n") << label;
      EXPECT_EQ(run.err, expect == Expect::kJudgeError ? message + "\n" : "") << label;
      EXPECT_EQ(run.out, "") << label;
    }
  }
};

class Testlib : public Protocol {
 public:
  const char* Name() const override { return "testlib"; }
  void Check(const judge::Dir& files, const judge::Dir& tmp, Expect expect, const std::string& message,
             const std::string& label) const override {
    const std::string input = files.At("task");
    const std::string output = files.At("answer");
    const char* const args[] = {input.c_str(), output.c_str(), input.c_str(), nullptr};
    const judge::Outcome run = Launch(TESTLIB_CHECKER_PATH, files, tmp, args);
    const char* word = expect == Expect::kPassed ? "ok " : expect == Expect::kRejected ? "wrong answer " : "FAIL ";
    EXPECT_EQ(run.status, expect == Expect::kPassed ? 0 : expect == Expect::kRejected ? 1 : 3) << label;
    EXPECT_EQ(run.err, word + message + "\n") << label;
    EXPECT_EQ(run.out, "") << label;
  }
};

class Cms : public Protocol {
 public:
  const char* Name() const override { return "CMS"; }
  void Check(const judge::Dir& files, const judge::Dir& tmp, Expect expect, const std::string& message,
             const std::string& label) const override {
    const std::string input = files.At("task");
    const std::string output = files.At("answer");
    const char* const args[] = {input.c_str(), input.c_str(), output.c_str(), nullptr};
    const judge::Outcome run = Launch(CMS_CHECKER_PATH, files, tmp, args);
    EXPECT_EQ(run.status, expect == Expect::kJudgeError ? 1 : 0) << label;
    EXPECT_EQ(run.out, expect == Expect::kPassed ? "1.0\n" : expect == Expect::kRejected ? "0.0\n" : "") << label;
    EXPECT_EQ(run.err, message + "\n") << label;
  }
};

const Kattis kKattis;
const Testlib kTestlib;
const Cms kCms;
const Protocol* const kProtocols[] = {&kKattis, &kTestlib, &kCms};

void CheckAll(const std::string& task, const std::string& answer, Expect expect, const std::string& message,
              const std::string& label) {
  for (const Protocol* protocol : kProtocols) {
    judge::Dir files;
    judge::Dir tmp;
    files.Put("task", task);
    files.Put("answer", answer);
    mkdir(files.At("feedback").c_str(), 0700);
    protocol->Check(files, tmp, expect, message, std::string(protocol->Name()) + ": " + label);
    EXPECT_EQ(tmp.Listing(), "") << protocol->Name() << ": " << label << ": a private directory was left";
  }
}

TEST(JuryProtocol, VerdictsReachEverySystemInItsOwnTerms) {
  for (const Case& c : kCases) CheckAll(c.task, c.answer, c.expect, c.message, c.label);
}

TEST(JuryProtocol, AHugeOutputIsCopiedWhole) {
  // The pair comes only after 64 MiB of spaces: the checker sees it only if
  // the whole output reached Korvale.OUT.
  const std::string huge = "2\r\n" + std::string(64u * 1024u * 1024u, ' ') + "1 2\r\n";
  CheckAll("4 5\r\n", huge, Expect::kPassed, "Test passed", "64 MiB of spaces inside the answer");
  const std::string wrong = "2\r\n" + std::string(64u * 1024u * 1024u, ' ') + "1 3\r\n";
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
      {TESTLIB_CHECKER_PATH, missing_output, 3, "FAIL cannot open the contestant output\n"},
      {CMS_CHECKER_PATH, missing_output, 1, "cannot open the contestant output\n"},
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
