// The built judging-system adapters, run as each system runs them: the
// verdicts, malformed outputs, the jury's own files at fault, huge and
// endless files, stop signals, an environment the adapter cannot trust, and the
// adapters' own failures.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "tests/input_line_cases.h"
#include "tests/judge.h"

namespace {

using judge::Entry;

enum class Expect { kPassed, kRejected, kMalformed, kJudgeError };

// What stands at one of the judgement's files: a regular file with the bytes
// given, or another entry.
struct Planted {
  Entry entry;
  std::string bytes;
};

Planted File(const std::string& bytes) { return {Entry::kFile, bytes}; }
Planted Special(Entry entry) { return {entry, ""}; }

std::string Binary() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

const char kNoCount[] = "wrong output format Unexpected end of file: token 1 (the count) expected";
const char kBadInput[] = "jury adapter: the test input is not valid: ";
const std::string kTwoPairs = "2\n1 2\n";  // the jury's answer to "4 5"

struct Case {
  const char* label;
  Planted task;
  Planted jury;        // the jury's answer
  std::string output;  // the contestant's
  Expect expect;
  std::string message;
};

const Case kCases[] = {
    {"the smallest pair", File("4 5\n"), File(kTwoPairs), "2\r\n1 2\r\n", Expect::kPassed, "Test passed"},
    {"another pair, LF line ends", File("4 5\n"), File(kTwoPairs), "2\n3 1\n", Expect::kPassed, "Test passed"},
    {"the jury names the other pair", File("4 5\n"), File("2\n3 1\n"), "2\n1 2\n", Expect::kPassed, "Test passed"},
    {"wrong count", File("4 5\n"), File(kTwoPairs), "1\r\n1 2\r\n", Expect::kRejected, "Bad solution counter"},
    {"pair value 0", File("3 5\n"), File("4\n1 4\n"), "4\r\n5 0\r\n", Expect::kRejected, "Out of range solution"},
    {"pair misses M", File("3 5\n"), File("4\n1 4\n"), "4\r\n2 2\r\n", Expect::kRejected, "Invalid solution"},
    {"count 0", File("3 1\n"), File("0\n"), "0\n", Expect::kPassed, "Test passed"},
    {"empty output", File("4 5\n"), File(kTwoPairs), "", Expect::kMalformed, kNoCount},
    {"empty output, no pair to find", File("3 1\n"), File("0\n"), "", Expect::kMalformed, kNoCount},
    {"text, no pair to find", File("3 1\n"), File("0\n"), "Hello world\r\n", Expect::kMalformed,
     "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is \"Hello\""},
    {"a sign", File("4 5\n"), File(kTwoPairs), "-2\r\n1 2\r\n", Expect::kMalformed,
     "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is \"-2\""},
    // 18446744073709551617 is 1 modulo 2^64.
    {"a number that wraps in 64 bits", File("4 5\n"), File(kTwoPairs), "2\n18446744073709551617 2\n",
     Expect::kMalformed,
     "wrong output format Expected a[1], a decimal from 0 to 2147483647, but token 2 is \"18446744073709551617\""},
    {"a trailing token", File("4 5\n"), File(kTwoPairs), "2\r\n1 2\r\n0\r\n", Expect::kMalformed,
     "wrong output format Extra information in the output file: token 4 starts with \"0\""},
    {"binary output", File("4 5\n"), File(kTwoPairs), Binary(), Expect::kMalformed,
     "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is \"?????????\""},

    // The rule for the test input's line is the table of
    // tests/input_line_cases.h, run below; a test input that breaks it is
    // the jury's fault before any fault of the output.

    // A system that converts its tests' line ends gives CR LF: read as LF.
    {"test input and jury's answer: CR LF", File("4 5\r\n"), File("2\r\n1 2\r\n"), "2\n3 1\n", Expect::kPassed,
     "Test passed"},
    {"test input: CR LF, a wrong pair", File("4 5\r\n"), File(kTwoPairs), "2\n1 3\n", Expect::kRejected,
     "Invalid solution"},
    {"test input: empty, malformed output", File(""), File(kTwoPairs), "", Expect::kJudgeError,
     std::string(kBadInput) + "N is missing or is not a decimal number"},
    {"test input: a FIFO with no writer", Special(Entry::kFifo), File(kTwoPairs), kTwoPairs, Expect::kJudgeError,
     std::string(kBadInput) + "N is missing or is not a decimal number"},
    {"test input: endless", Special(Entry::kFullDevice), File(kTwoPairs), kTwoPairs, Expect::kJudgeError,
     std::string(kBadInput) + "the input is longer than one line \"N M\""},
    {"test input: missing", Special(Entry::kMissing), File(kTwoPairs), kTwoPairs, Expect::kJudgeError,
     "jury adapter: cannot open the test input: No such file or directory"},
    {"test input: a directory", Special(Entry::kDirectory), File(kTwoPairs), kTwoPairs, Expect::kJudgeError,
     "jury adapter: cannot read the test input: Is a directory"},

    // The jury's answer must pass the checker; another pair than the
    // solver's does.
    {"jury's answer: a wrong count", File("4 5\n"), File("0\n"), "0\n", Expect::kJudgeError,
     "jury adapter: the jury's answer says 0 pairs; the count is 2"},
    {"jury's answer: a pair that misses M", File("4 5\n"), File("2\n1 3\n"), kTwoPairs, Expect::kJudgeError,
     "jury adapter: the jury's answer's pair 1 3 is not a solution: Invalid solution"},
    {"jury's answer: a pair out of range", File("4 5\n"), File("2\n5 0\n"), kTwoPairs, Expect::kJudgeError,
     "jury adapter: the jury's answer's pair 5 0 is not a solution: Out of range solution"},
    {"jury's answer: malformed", File("4 5\n"), File("two\n"), kTwoPairs, Expect::kJudgeError,
     "jury adapter: the jury's answer: wrong output format Expected the count, a decimal from 0 to 4294967295, "
     "but token 1 is \"two\""},
    {"jury's answer: empty", File("4 5\n"), File(""), kTwoPairs, Expect::kJudgeError,
     "jury adapter: the jury's answer: wrong output format Unexpected end of file: token 1 (the count) expected"},
    {"jury's answer: a FIFO with no writer", File("4 5\n"), Special(Entry::kFifo), kTwoPairs, Expect::kJudgeError,
     "jury adapter: the jury's answer: wrong output format Unexpected end of file: token 1 (the count) expected"},
    {"jury's answer: missing", File("4 5\n"), Special(Entry::kMissing), kTwoPairs, Expect::kJudgeError,
     "jury adapter: cannot open the jury's answer: No such file or directory"},
    {"jury's answer: a directory", File("4 5\n"), Special(Entry::kDirectory), kTwoPairs, Expect::kJudgeError,
     "jury adapter: cannot read the jury's answer: Is a directory"},
    {"jury's answer: a link to itself", File("4 5\n"), Special(Entry::kLinkLoop), kTwoPairs, Expect::kJudgeError,
     "jury adapter: cannot open the jury's answer: Too many levels of symbolic links"},
};

// How one judging system calls its adapter and what it sees, for each of the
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
    {"Kattis", KATTIS_VALIDATOR_PATH, Protocol::kKattis, {42, 43, 43, 1}, {"", "", "", ""},
     {nullptr, nullptr, nullptr, ""}},
    {"testlib", TESTLIB_CHECKER_PATH, Protocol::kTestlib, {0, 1, 2, 3}, {"", "", "", ""},
     {"ok ", "wrong answer ", "", "FAIL "}},
    {"CMS", CMS_CHECKER_PATH, Protocol::kCms, {0, 0, 0, 1}, {"1.0\n", "0.0\n", "0.0\n", ""}, {"", "", "", ""}},
    {"ejudge", EJUDGE_CHECKER_PATH, Protocol::kTestlib, {0, 5, 4, 6}, {"", "", "", ""},
     {"ok ", "wrong answer ", "", "FAIL "}},
    {"Contester", CONTESTER_CHECKER_PATH, Protocol::kTestlib, {0xAC, 0xAB, 0xAA, 0xA3}, {"", "", "", ""},
     {"ok ", "wrong answer ", "", "FAIL "}},
};

// The arguments `protocol` calls its adapter with, for the files "task",
// "jury" and "output" of `files`; Kattis gets the feedback directory
// `feedback` and the output on standard input.
struct Call {
  std::string input;
  std::string jury;
  std::string output;
  std::string feedback;
  const char* args[4];

  Call(const Protocol& protocol, const judge::Dir& files, const std::string& feedback_dir)
      : input(files.At("task")), jury(files.At("jury")), output(files.At("output")), feedback(feedback_dir) {
    const char* const kattis[] = {input.c_str(), jury.c_str(), feedback.c_str(), nullptr};
    const char* const testlib[] = {input.c_str(), output.c_str(), jury.c_str(), nullptr};
    const char* const cms[] = {input.c_str(), jury.c_str(), output.c_str(), nullptr};
    const char* const* chosen = protocol.calling == Protocol::kKattis   ? kattis
                                : protocol.calling == Protocol::kTestlib ? testlib
                                                                        : cms;
    std::copy(chosen, chosen + 4, args);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
};

// Runs the adapter on the files of `files` and checks what the system sees,
// and that the adapter left nothing behind, there or in $TMPDIR. Kattis gets
// the feedback directory "feedback" with the trailing "/" given by `slash`
// or without.
void Check(const Protocol& protocol, const judge::Dir& files, const char* slash, Expect expect,
           const std::string& message, const std::string& label) {
  judge::Dir tmp;
  const Call call(protocol, files, files.At("feedback") + slash);
  const std::string tmpdir = "TMPDIR=" + tmp.path();
  const char* const env[] = {tmpdir.c_str(), nullptr};
  judge::Options options;
  options.env = env;
  options.args = call.args;
  if (protocol.calling == Protocol::kKattis) {
    options.stdin_path = call.output.c_str();
    files.Put("feedback/judgemessage.txt", "stale");
  }
  const std::string before = files.Listing();
  const judge::Outcome run = judge::Run(protocol.program, files, options);
  const size_t i = static_cast<size_t>(expect);
  const char* err = protocol.err_before_message[i];
  EXPECT_EQ(run.status, protocol.status[i]) << label;
  EXPECT_EQ(run.out, protocol.out[i]) << label;
  EXPECT_EQ(run.err, err == nullptr ? "" : err + message + "\n") << label;
  if (protocol.calling == Protocol::kKattis) {
    EXPECT_EQ(files.Get("feedback/judgemessage.txt"), message + "\n") << label;
  }
  EXPECT_EQ(files.Listing(), before) << label;
  EXPECT_EQ(tmp.Listing(), "") << label;
}

void CheckAll(const Planted& task, const Planted& jury, const std::string& output, Expect expect,
              const std::string& message, const std::string& label) {
  for (const Protocol& protocol : kProtocols) {
    for (const char* slash : {"", "/"}) {
      if (protocol.calling != Protocol::kKattis && slash[0] != '\0') continue;
      judge::Dir files;
      files.Plant("task", task.entry, task.bytes);
      files.Plant("jury", jury.entry, jury.bytes);
      files.Put("output", output);
      mkdir(files.At("feedback").c_str(), 0700);
      Check(protocol, files, slash, expect, message, std::string(protocol.name) + slash + ": " + label);
    }
  }
}

TEST(JuryProtocol, VerdictsAndJuryFaultsReachEverySystemInItsOwnTerms) {
  for (const Case& c : kCases) CheckAll(c.task, c.jury, c.output, c.expect, c.message, c.label);
}

// Every line of the rule's table as the test input, the answer to "4 5" as
// the jury's and the contestant's: a line the adapters take judges it,
// any other is the jury's fault, with the rule's reason.
TEST(JuryProtocol, TheTestInputsLineRuleReachesEverySystem) {
  for (const tests::InputLineCase& c : tests::InputLineCases()) {
    if (c.adapter_reason == nullptr && (c.n != 4 || c.m != 5)) continue;
    const std::string label = "test input \"" + c.input.substr(0, 24) + "\"";
    if (c.adapter_reason == nullptr) {
      CheckAll(File(c.input), File(kTwoPairs), kTwoPairs, Expect::kPassed, "Test passed", label);
    } else {
      CheckAll(File(c.input), File(kTwoPairs), kTwoPairs, Expect::kJudgeError,
               std::string(kBadInput) + c.adapter_reason, label);
    }
  }
}

TEST(JuryProtocol, AHugeOutputIsReadWhole) {
  // The pair comes only after 64 MiB of spaces: the checker sees it only if
  // the gate read that far.
  const std::string huge = "2\r\n" + std::string(size_t{64} * 1024 * 1024, ' ') + "1 2\r\n";
  CheckAll(File("4 5\n"), File(kTwoPairs), huge, Expect::kPassed, "Test passed", "64 MiB of spaces inside the answer");
  const std::string wrong = "2\r\n" + std::string(size_t{64} * 1024 * 1024, ' ') + "1 3\r\n";
  CheckAll(File("4 5\n"), File(kTwoPairs), wrong, Expect::kRejected, "Invalid solution",
           "64 MiB of spaces, a wrong pair");
}

// Runs `protocol`'s adapter on the test "4 5", with `answer` both the jury's
// answer and the contestant's output, and with `options`.
judge::Outcome RunOnAnswer(const Protocol& protocol, const std::string& answer, judge::Options options) {
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", answer);
  files.Put("output", answer);
  mkdir(files.At("feedback").c_str(), 0700);
  const Call call(protocol, files, files.At("feedback"));
  options.args = call.args;
  if (protocol.calling == Protocol::kKattis) options.stdin_path = call.output.c_str();
  return judge::Run(protocol.program, files, options);
}

TEST(JuryProtocol, EveryAdapterJudgesUnderAJudgesSmallestMemoryLimits) {
#if defined(__SANITIZE_ADDRESS__) || defined(JUDGE_EMULATOR)
  // The sanitizers' shadow memory, or an emulator's own, is what such
  // limits would measure.
  GTEST_SKIP() << "the limits would be the sanitizers' or the emulator's";
#endif
  // Megabytes of spaces: the output is read in many pieces of the largest
  // size, the jury's answer too.
  const std::string spaced = "2\r\n" + std::string(size_t{1} << 20, ' ') + "1 2\r\n";
  constexpr long kStack = 32L * 1024;
  constexpr long kMemory = 4L * 1024 * 1024;
  const struct {
    const char* label;
    judge::Options options;
  } limits[] = {
      {"stack 32 KiB", judge::Options().Limited(RLIMIT_STACK, kStack)},
      {"data 4 MiB", judge::Options().Limited(RLIMIT_DATA, kMemory)},
      {"address space 4 MiB", judge::Options().Limited(RLIMIT_AS, kMemory)},
      {"all three",
       judge::Options().Limited(RLIMIT_STACK, kStack).Limited(RLIMIT_DATA, kMemory).Limited(RLIMIT_AS, kMemory)},
  };
  for (const auto& l : limits) {
    for (const Protocol& protocol : kProtocols) {
      const std::string label = std::string(protocol.name) + ", " + l.label;
      const judge::Outcome run = RunOnAnswer(protocol, spaced, l.options);
      EXPECT_EQ(run.signal, 0) << label;
      EXPECT_EQ(run.status, protocol.status[0]) << label << ": " << run.err;
      EXPECT_EQ(run.out, protocol.out[0]) << label;
    }
  }

  // A stack limit below what the judgement needs is a judge error that
  // says so, not a crash.
  for (const Protocol& protocol : kProtocols) {
    judge::Options options = judge::Options().Limited(RLIMIT_STACK, 4096);
    options.fixed_addresses = true;
    const judge::Outcome run = RunOnAnswer(protocol, kTwoPairs, options);
    const std::string message = "jury adapter: the stack limit of 4096 bytes leaves too little room to judge";
    const char* err = protocol.err_before_message[3];
    EXPECT_EQ(run.signal, 0) << protocol.name;
    EXPECT_EQ(run.status, protocol.status[3]) << protocol.name;
    EXPECT_EQ(run.err, err + message + "\n") << protocol.name;
  }
}

TEST(JuryProtocol, TheCallAndAContestantOutputThatIsNotThere) {
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", kTwoPairs);
  files.Put("output", kTwoPairs);
  mkdir(files.At("directory").c_str(), 0700);
  const std::string input = files.At("task");
  const std::string jury = files.At("jury");
  const std::string output = files.At("output");
  const std::string missing = files.At("missing");
  const std::string directory = files.At("directory");
  const std::string result = files.At("result");
  const char* const too_few[] = {input.c_str(), nullptr};
  const char* const too_many[] = {input.c_str(), output.c_str(), jury.c_str(), result.c_str(), "-appes", "x", nullptr};
  const char* const not_appes[] = {input.c_str(), output.c_str(), jury.c_str(), result.c_str(), "-xml", nullptr};
  // The test's set and group, which a system may name anywhere.
  const char* const grouped[] = {"--testset", "tests", input.c_str(), output.c_str(), "--group", "1", jury.c_str(),
                                 nullptr};
  const char* const no_group[] = {input.c_str(), output.c_str(), jury.c_str(), "--group", nullptr};
  const char* const no_testset[] = {"--testset", "", input.c_str(), output.c_str(), jury.c_str(), nullptr};
  const char* const missing_testlib[] = {input.c_str(), missing.c_str(), jury.c_str(), nullptr};
  const char* const missing_cms[] = {input.c_str(), jury.c_str(), missing.c_str(), nullptr};
  const char* const directory_testlib[] = {input.c_str(), directory.c_str(), jury.c_str(), nullptr};
  // With the jury's answer missing too, the jury's fault shows.
  const char* const both_missing[] = {input.c_str(), missing.c_str(), missing.c_str(), nullptr};
  const std::string not_found = "wrong output format Output file not found: \"" + missing + "\"\n";
  const std::string testlib_usage =
      "FAIL usage: check [--testset <name>] [--group <name>] <input> <output> <answer> [<result> [-appes]]\n";

  struct {
    const char* program;
    const char* const* args;
    int status;
    const char* out;
    std::string err;
  } const cases[] = {
      {KATTIS_VALIDATOR_PATH, too_few, 1, "",
       "usage: kattis_validator <input> <judge_answer> <feedback_dir> < team_output\n"},
      {TESTLIB_CHECKER_PATH, too_few, 3, "", testlib_usage},
      {TESTLIB_CHECKER_PATH, too_many, 3, "", testlib_usage},
      {TESTLIB_CHECKER_PATH, not_appes, 3, "", testlib_usage},
      {EJUDGE_CHECKER_PATH, too_many, 6, "", testlib_usage},
      {TESTLIB_CHECKER_PATH, grouped, 0, "", "ok Test passed\n"},
      {TESTLIB_CHECKER_PATH, no_group, 3, "", testlib_usage},
      {TESTLIB_CHECKER_PATH, no_testset, 3, "", testlib_usage},
      {CMS_CHECKER_PATH, too_few, 1, "", "usage: checker <input> <correct_output> <contestant_output>\n"},
      {TESTLIB_CHECKER_PATH, missing_testlib, 2, "", not_found},
      {EJUDGE_CHECKER_PATH, missing_testlib, 4, "", not_found},
      {CMS_CHECKER_PATH, missing_cms, 0, "0.0\n", not_found},
      {TESTLIB_CHECKER_PATH, directory_testlib, 2, "",
       "wrong output format Output file cannot be read: \"" + directory + "\": Is a directory\n"},
      {TESTLIB_CHECKER_PATH, both_missing, 3, "",
       "FAIL jury adapter: cannot open the jury's answer: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    judge::Options options;
    options.args = c.args;
    const judge::Outcome run = judge::Run(c.program, files, options);
    EXPECT_EQ(run.status, c.status) << c.program << " " << c.err;
    EXPECT_EQ(run.out, c.out) << c.program << " " << c.err;
    EXPECT_EQ(run.err, c.err) << c.program;
  }
  EXPECT_EQ(files.Listing(), "directory jury output task");
}

TEST(JuryProtocol, TheResultFileAsTestlibWritesIt) {
  const std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"";
  const char kSeeFile[] = "\nSee file to check exit message\n";
  const struct {
    const char* label;
    std::string task;
    std::string output;
    int status;
    std::string plain;  // the file without -appes
    std::string appes;  // with it
  } cases[] = {
      {"passed", "4 5\n", kTwoPairs, 0, "Test passed", xml + "accepted\">Test passed</result>\n"},
      {"rejected", "4 5\n", "1\n1 2\n", 1, "Bad solution counter",
       xml + "wrong-answer\">Bad solution counter</result>\n"},
      {"malformed, with markup's characters to escape", "4 5\n", "<&\">\n", 2,
       "Expected the count, a decimal from 0 to 4294967295, but token 1 is \"<&\">\"",
       xml + "presentation-error\">Expected the count, a decimal from 0 to 4294967295, but token 1 is "
             "&quot;&lt;&amp;&quot;&gt;&quot;</result>\n"},
      {"a judge error", "2 5\n", kTwoPairs, 3, std::string(kBadInput) + "N is not between 3 and 46",
       xml + "fail\">" + kBadInput + "N is not between 3 and 46</result>\n"},
  };
  for (const auto& c : cases) {
    for (const char* appes : {"", "-appes", "-APPES"}) {
      judge::Dir files;
      files.Put("task", c.task);
      files.Put("jury", kTwoPairs);
      files.Put("output", c.output);
      files.Put("result", "a longer stale result to be cut");
      const std::string input = files.At("task");
      const std::string output = files.At("output");
      const std::string jury = files.At("jury");
      const std::string result = files.At("result");
      const char* const args[] = {input.c_str(), output.c_str(), jury.c_str(), result.c_str(),
                                  appes[0] == '\0' ? nullptr : appes, nullptr};
      judge::Options options;
      options.args = args;
      const std::string label = std::string(c.label) + " " + appes;
      const judge::Outcome run = judge::Run(TESTLIB_CHECKER_PATH, files, options);
      EXPECT_EQ(run.status, c.status) << label;
      EXPECT_EQ(run.err, kSeeFile) << label;
      EXPECT_EQ(files.Get("result"), appes[0] == '\0' ? c.plain : c.appes) << label;
      struct stat st {};
      EXPECT_EQ(stat(result.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0644u) << label;

      // ejudge's checker takes the arguments and writes no file.
      unlink(result.c_str());
      const judge::Outcome ejudge = judge::Run(EJUDGE_CHECKER_PATH, files, options);
      EXPECT_EQ(ejudge.status, c.status == 0 ? 0 : c.status == 1 ? 5 : c.status == 2 ? 4 : 6) << label;
      EXPECT_NE(ejudge.err, kSeeFile) << label;
      EXPECT_FALSE(files.Has("result")) << label;
    }
  }

  // A result file that cannot be written is a judge error, and a link there
  // is not followed.
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", kTwoPairs);
  files.Put("output", kTwoPairs);
  files.Put("target", "untouched");
  mkdir(files.At("directory").c_str(), 0700);
  symlink(files.At("target").c_str(), files.At("link").c_str());
  const struct {
    const char* name;
    const char* error;
  } unwritable[] = {{"directory", "Is a directory"},
                    {"missing/result", "No such file or directory"},
                    {"link", "Too many levels of symbolic links"}};
  for (const auto& u : unwritable) {
    const std::string input = files.At("task");
    const std::string output = files.At("output");
    const std::string jury = files.At("jury");
    const std::string result = files.At(u.name);
    const char* const args[] = {input.c_str(), output.c_str(), jury.c_str(), result.c_str(), nullptr};
    judge::Options options;
    options.args = args;
    const judge::Outcome run = judge::Run(TESTLIB_CHECKER_PATH, files, options);
    EXPECT_EQ(run.status, 3) << u.name;
    EXPECT_EQ(run.err, std::string("FAIL jury adapter: cannot write the result file: ") + u.error + "\n") << u.name;
  }
  EXPECT_EQ(files.Get("target"), "untouched");
  EXPECT_EQ(files.Listing(), "directory jury link output target task");
}

// A feedback directory whose path is `length` bytes long, made under `dir`.
std::string DeepDirectory(const judge::Dir& dir, size_t length) {
  std::string path = dir.path();
  while (path.size() < length) {
    // Parts of at most the host's 255 bytes, each after its "/"; none that
    // would leave a single byte, where no part fits.
    const size_t room = length - path.size() - 1;
    const size_t part = room <= 255 ? room : room - 255 == 1 ? 254 : 255;
    path += "/" + std::string(part, 'd');
    mkdir(path.c_str(), 0700);
  }
  return path;
}

TEST(JuryProtocol, TheAdaptersOwnFailuresAreJudgeErrorsWhereTheSystemLooks) {
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", kTwoPairs);
  files.Put("answer", "2\r\n1 2\r\n");
  files.Put("a file", "");
  mkdir(files.At("linked").c_str(), 0700);
  files.Put("target", "kept");
  symlink("../target", files.At("linked/judgemessage.txt").c_str());
  mkdir(files.At("dangling").c_str(), 0700);
  symlink("../made", files.At("dangling/judgemessage.txt").c_str());
  mkdir(files.At("occupied").c_str(), 0700);
  mkdir(files.At("occupied/judgemessage.txt").c_str(), 0700);
  mkdir(files.At("unread").c_str(), 0700);
  mkfifo(files.At("unread/judgemessage.txt").c_str(), 0600);
  const std::string input = files.At("task");
  const std::string jury = files.At("jury");
  const std::string output = files.At("answer");

  // Kattis: the verdict is lost unless judgemessage.txt is written whole.
  // The path judgemessage.txt makes in a directory of 4078 bytes is the
  // longest the host takes, 4095 bytes.
  const std::string deepest = DeepDirectory(files, 4078);
  ASSERT_EQ(deepest.size(), 4078u);
  const struct {
    std::string feedback;
    int status;
    std::string err;
  } feedbacks[] = {
      {files.At("missing"), 1, "jury adapter: cannot write judgemessage.txt: No such file or directory\n"},
      {files.At("a file"), 1, "jury adapter: cannot write judgemessage.txt: Not a directory\n"},
      {files.At("occupied"), 1, "jury adapter: cannot write judgemessage.txt: Is a directory\n"},
      {files.At("linked"), 1, "jury adapter: cannot write judgemessage.txt: Too many levels of symbolic links\n"},
      {files.At("dangling"), 1, "jury adapter: cannot write judgemessage.txt: Too many levels of symbolic links\n"},
      {"", 1, "jury adapter: cannot write judgemessage.txt: No such file or directory\n"},
      {files.At("unread"), 1, "jury adapter: cannot write judgemessage.txt: No such device or address\n"},
      {deepest, 42, ""},
      {deepest + "/", 1, "jury adapter: cannot write judgemessage.txt: File name too long\n"},
  };
  for (const auto& f : feedbacks) {
    const char* const args[] = {input.c_str(), jury.c_str(), f.feedback.c_str(), nullptr};
    judge::Options options;
    options.args = args;
    options.stdin_path = output.c_str();
    const judge::Outcome run = judge::Run(KATTIS_VALIDATOR_PATH, files, options);
    const std::string label = f.feedback.substr(0, 64) + "... of " + std::to_string(f.feedback.size()) + " bytes";
    EXPECT_EQ(run.status, f.status) << label;
    EXPECT_EQ(run.err, f.err) << label;
  }
  std::ifstream message(deepest + "/judgemessage.txt");
  std::string line;
  EXPECT_TRUE(std::getline(message, line) && line == "Test passed");
  // No link was followed: its target is as it was, and none was made.
  EXPECT_EQ(files.Get("target"), "kept");
  EXPECT_FALSE(files.Has("made"));
  struct stat st {};
  EXPECT_NE(lstat("/judgemessage.txt", &st), 0) << "an empty feedback directory wrote at the root";

  // A message the file system refuses part of.
  {
    mkdir(files.At("feedback").c_str(), 0700);
    const std::string feedback = files.At("feedback");
    const char* const args[] = {input.c_str(), jury.c_str(), feedback.c_str(), nullptr};
    judge::Options options = judge::Options().FileSizeLimit(4);
    options.args = args;
    options.stdin_path = output.c_str();
    const judge::Outcome run = judge::Run(KATTIS_VALIDATOR_PATH, files, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "jury adapter: cannot write judgemessage.txt: File too large\n");
  }

  // CMS: a score that cannot be written.
  const char* const cms[] = {input.c_str(), jury.c_str(), output.c_str(), nullptr};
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
}

// ---- Runs in an environment the adapter cannot trust --------------------------

// What the adapter inherits, set in the child before it starts.
struct Inherited {
  bool sigchld_ignored = false;
  // The stop signals ignored, and they and SIGCHLD blocked.
  bool stops_ignored_and_blocked = false;
  mode_t umask = 022;
  // Run as nobody, where the tests run as root.
  bool as_nobody = false;
  bool stdin_closed = false;
  // Standard error a pipe whose reader is gone, as a judge's log collector
  // that has died leaves it.
  bool stderr_broken = false;
  // The standard handle (1 or 2) that is a pipe already full, which nobody
  // reads (-1: none); with a stop, it is sent once the adapter waits to write
  // there.
  int full_pipe = -1;
};

struct Ended {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;
  std::string err;
  // With a full pipe: the adapter's signal mask while it waited to write, as
  // /proc shows it ("" when it never waited there).
  std::string mask_in_write;
};

// A pipe whose buffer is full; false when none can be made.
bool FullPipe(int ends[2]) {
  if (pipe(ends) != 0) return false;
  const int flags = fcntl(ends[1], F_GETFL);
  fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
  const std::string page(4096, 'x');
  while (write(ends[1], page.data(), page.size()) > 0) {
  }
  fcntl(ends[1], F_SETFL, flags);
  return true;
}

// The line of /proc/`pid`/status that begins with `key`, after it.
std::string StatusField(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return line.substr(line.find_first_not_of(" \t", key.size()));
  }
  return "";
}

// Where in the kernel process `pid` waits, as /proc tells.
std::string WaitsIn(pid_t pid) {
  std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
  std::string where;
  std::getline(wchan, where);
  return where;
}

bool WaitsToWriteAPipe(pid_t pid) { return WaitsIn(pid).find("pipe_write") != std::string::npos; }

// Waits to write to a pipe, or for a file to have something to read.
bool Waits(pid_t pid) { return WaitsToWriteAPipe(pid) || WaitsIn(pid).find("poll") != std::string::npos; }

// The soft limit on core files of process `pid`, as /proc shows it ("0",
// "unlimited", ...), or "" when it cannot be read.
std::string CoreLimit(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  for (std::string line; std::getline(limits, line);) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    const size_t start = line.find_first_not_of(' ', sizeof "Max core file size" - 1);
    return start == std::string::npos ? "" : line.substr(start, line.find(' ', start) - start);
  }
  return "";
}

// Whether process `pid` catches `signal`, as /proc tells.
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1u) != 0;
  }
  return false;
}

// Whether the adapter `pid` has set itself up: its core limit reads 0, which
// it sets at once after it watches for stops, and it catches SIGTERM. Under
// an emulator, which catches every signal itself, only the limit tells;
// under AddressSanitizer, which sets the limit to 0 itself, the handler.
bool AdapterSetUp(pid_t pid, std::string* core_limit) {
#ifdef JUDGE_EMULATOR
  constexpr bool kUnderEmulator = true;
#else
  constexpr bool kUnderEmulator = false;
#endif
  *core_limit = CoreLimit(pid);
  return *core_limit == "0" && (kUnderEmulator || Catches(pid, SIGTERM));
}

// The user nobody's ids; false where there is no such user.
bool FindNobody(uid_t* uid, gid_t* gid) {
  passwd entry{};
  passwd* found = nullptr;
  char strings[1024];
  if (getpwnam_r("nobody", &entry, strings, sizeof strings, &found) != 0 || found == nullptr) return false;
  *uid = entry.pw_uid;
  *gid = entry.pw_gid;
  return *uid != 0;
}

// Drops the process to nobody; false where it cannot.
bool BecomeNobody() {
  uid_t uid = 0;
  gid_t gid = 0;
  return FindNobody(&uid, &gid) && setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// Runs `program` with `args` in `dir`, its standard input `stdin_path`,
// after `inherited` is made. With `stop` not 0, once the adapter has set itself
// up it gets the signal `stop`; *core_limit then holds its core limit.
Ended RunInherited(const char* program, const char* const* args, const judge::Dir& dir, const char* stdin_path,
                   const Inherited& inherited, int stop = 0, std::string* core_limit = nullptr) {
  int err[2];
  if (pipe(err) != 0) return {};
  if (inherited.stderr_broken) close(err[0]);
  int full[2] = {-1, -1};
  if (inherited.full_pipe >= 0 && !FullPipe(full)) return {};
  const std::string path = program;
  const judge::Command command = judge::CommandFor(path, nullptr, args);
  char* const no_environment[] = {nullptr};
  // The child has a core limit the adapter must lower itself: as high as the
  // hard limit lets it be, from the fork on, so that a limit of 0 is the
  // adapter's own.
  rlimit saved{};
  getrlimit(RLIMIT_CORE, &saved);
  const rlimit raised{saved.rlim_max, saved.rlim_max};
  setrlimit(RLIMIT_CORE, &raised);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    const int in = open(stdin_path, O_RDONLY);
    if (in < 0 || dup2(in, 0) != 0) _exit(127);
    if (inherited.stdin_closed) close(0);
    dup2(err[1], 2);
    if (inherited.full_pipe >= 0) dup2(full[1], inherited.full_pipe);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    (void)signal(SIGPIPE, SIG_DFL);
    if (inherited.sigchld_ignored) (void)signal(SIGCHLD, SIG_IGN);
    if (inherited.stops_ignored_and_blocked) {
      sigset_t held;
      sigemptyset(&held);
      for (const int held_signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD}) {
        sigaddset(&held, held_signal);
        if (held_signal != SIGCHLD) (void)signal(held_signal, SIG_IGN);
      }
      sigprocmask(SIG_BLOCK, &held, nullptr);
    }
    umask(inherited.umask);
    if (inherited.as_nobody && !BecomeNobody()) _exit(126);
    execve(command.file, command.argv.data(), no_environment);
    _exit(127);
  }
  setrlimit(RLIMIT_CORE, &saved);
  close(err[1]);
  Ended ended;
  if (stop != 0 && inherited.full_pipe >= 0) {
    for (int i = 0; i < 10000 && !Waits(child); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (WaitsToWriteAPipe(child)) ended.mask_in_write = StatusField(child, "SigBlk:");
    kill(child, stop);
  } else if (stop != 0) {
    std::string limit;
    for (int i = 0; i < 4000 && !AdapterSetUp(child, &limit); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (core_limit != nullptr) *core_limit = limit;
    kill(child, stop);
  }
  // An adapter that waits to write forever holds standard error open: its
  // end is waited for first, with its few bytes of standard error in the pipe.
  const bool end_first = inherited.full_pipe >= 0;
  const auto read_err = [&] {
    if (inherited.stderr_broken) return;
    char bytes[4096];
    for (ssize_t got = 0; (got = read(err[0], bytes, sizeof bytes)) > 0;) ended.err.append(bytes, static_cast<size_t>(got));
    close(err[0]);
  };
  if (!end_first) read_err();
  // An adapter the stop did not end is killed, so that the test fails
  // instead of hanging.
  int status = 0;
  for (int waited_ms = 0; waitpid(child, &status, WNOHANG) == 0; ++waited_ms) {
    if (waited_ms == 20000) kill(child, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (end_first) read_err();
  if (full[0] >= 0) {
    close(full[0]);
    close(full[1]);
  }
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

// A FIFO at `name` of `dir` whose writer has written `bytes` and then
// stalls; the writer's end, to be closed by the caller (-1 on failure).
int StalledFifo(const judge::Dir& dir, const std::string& name, const std::string& bytes) {
  mkfifo(dir.At(name).c_str(), 0644);
  const int writer = open(dir.At(name).c_str(), O_RDWR);
  if (writer >= 0 && write(writer, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    close(writer);
    return -1;
  }
  return writer;
}

std::string StopMessage(int signal) {
  return "jury adapter: the judgement was stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) +
         ")";
}

TEST(JuryProtocol, AnEnvironmentTheAdapterCannotTrustIsResetAtStart) {
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  if (core.rlim_max == 0) GTEST_SKIP() << "no core limit to lower: the hard limit is 0";
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", kTwoPairs);
  files.Put("output", "2\n3 1\n");
  mkdir(files.At("feedback").c_str(), 0700);
  const std::string input = files.At("task");
  const std::string jury = files.At("jury");
  const std::string output = files.At("output");
  const std::string feedback = files.At("feedback");
  const char* const kattis[] = {input.c_str(), jury.c_str(), feedback.c_str(), nullptr};
  const char* const testlib[] = {input.c_str(), output.c_str(), jury.c_str(), nullptr};

  Inherited sigchld;
  sigchld.sigchld_ignored = true;
  Inherited held;
  held.stops_ignored_and_blocked = true;
  Inherited tight;
  tight.umask = 0777;
  const struct {
    const char* label;
    Inherited inherited;
  } environments[] = {{"SIGCHLD ignored", sigchld}, {"stop signals ignored and blocked", held}, {"umask 0777", tight}};
  for (const auto& e : environments) {
    const Ended judged = RunInherited(KATTIS_VALIDATOR_PATH, kattis, files, output.c_str(), e.inherited);
    EXPECT_EQ(judged.status, 42) << e.label << ": " << judged.err;
    EXPECT_EQ(files.Get("feedback/judgemessage.txt"), "Test passed\n") << e.label;
    struct stat st {};
    EXPECT_EQ(stat(files.At("feedback/judgemessage.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << e.label;
    unlink(files.At("feedback/judgemessage.txt").c_str());

    // A stop still ends a judgement, while the output stalls, and the
    // adapter could leave no core file meanwhile.
    const int writer = StalledFifo(files, "stalled", "2\n3");
    ASSERT_GE(writer, 0);
    const std::string stalled = files.At("stalled");
    const char* const stalling[] = {input.c_str(), stalled.c_str(), jury.c_str(), nullptr};
    std::string core_limit;
    const Ended stopped = RunInherited(TESTLIB_CHECKER_PATH, stalling, files, "/dev/null", e.inherited, SIGTERM,
                                       &core_limit);
    close(writer);
    unlink(stalled.c_str());
    EXPECT_EQ(core_limit, "0") << e.label;
    EXPECT_EQ(stopped.status, 3) << e.label << ": ended by signal " << stopped.signal;
    EXPECT_EQ(stopped.err, "FAIL " + StopMessage(SIGTERM) + "\n") << e.label;
    EXPECT_EQ(RunInherited(TESTLIB_CHECKER_PATH, testlib, files, "/dev/null", e.inherited).status, 0) << e.label;
  }
  EXPECT_EQ(files.Listing(), "feedback jury output task");
}

TEST(JuryProtocol, AStopEndsAnAdapterThatWaitsToWriteToAFullPipe) {
  // Each adapter waits to write what it has to say where nobody reads, its
  // stop signals and SIGCHLD blocked and ignored when it started; each stop
  // signal ends it at once as a judge error, with no core file.
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", kTwoPairs);
  files.Put("output", kTwoPairs);
  const std::string input = files.At("task");
  const std::string jury = files.At("jury");
  const std::string output = files.At("output");
  const std::string missing = files.At("missing");
  const std::string feedback = files.At("feedback");
  mkdir(feedback.c_str(), 0700);
  const char* const kattis_fault[] = {input.c_str(), missing.c_str(), feedback.c_str(), nullptr};
  const char* const testlib[] = {input.c_str(), output.c_str(), jury.c_str(), nullptr};
  const char* const cms[] = {input.c_str(), jury.c_str(), output.c_str(), nullptr};
  // The stop comes while the output stalls; then the stop's own message
  // has nowhere to go, and no second stop comes.
  const int writer = StalledFifo(files, "stalled", "2\n1");
  ASSERT_GE(writer, 0);
  const std::string stalled = files.At("stalled");
  const char* const testlib_stalled[] = {input.c_str(), stalled.c_str(), jury.c_str(), nullptr};
  const struct {
    const char* label;
    const char* program;
    const char* const* args;
    int full_pipe;
    int status;
  } writers[] = {
      {"Kattis, a judge error's message", KATTIS_VALIDATOR_PATH, kattis_fault, 2, 1},
      {"testlib, the verdict", TESTLIB_CHECKER_PATH, testlib, 2, 3},
      {"CMS, the contestant's text", CMS_CHECKER_PATH, cms, 2, 1},
      {"CMS, the score", CMS_CHECKER_PATH, cms, 1, 1},
      {"testlib, the stop's message", TESTLIB_CHECKER_PATH, testlib_stalled, 2, 3},
  };
  for (const auto& w : writers) {
    for (const int stop : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
      const std::string label = std::string(w.label) + ", " + strsignal(stop);
      Inherited inherited;
      inherited.stops_ignored_and_blocked = true;
      inherited.full_pipe = w.full_pipe;
      const Ended ended = RunInherited(w.program, w.args, files, output.c_str(), inherited, stop);
      EXPECT_EQ(ended.signal, 0) << label;
      EXPECT_EQ(ended.status, w.status) << label;
#ifndef JUDGE_EMULATOR
      // While it waits to write, no signal is held back: none that it
      // inherited blocked, and no stop.
      if (w.args != testlib_stalled) {
        EXPECT_EQ(ended.mask_in_write, "0000000000000000") << label;
      }
#endif
    }
  }
  close(writer);
  unlink(stalled.c_str());
  EXPECT_EQ(files.Listing(), "feedback jury output task");
}

TEST(JuryProtocol, ATightUmaskAndAnUnreadableAnswerAsAUserWhoIsNotRoot) {
  const bool root = geteuid() == 0;
  uid_t uid = 0;
  gid_t gid = 0;
  if (root && !FindNobody(&uid, &gid)) GTEST_SKIP() << "no user nobody to run as";
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", kTwoPairs);
  files.Put("output", "2\n1 2\n");
  mkdir(files.At("feedback").c_str(), 0777);
  chmod(files.At("feedback").c_str(), 0777);
  chmod(files.path().c_str(), 0755);
  // The adapter's own folders up from the root must let nobody in.
  if (root && access(KATTIS_VALIDATOR_PATH, X_OK) == 0) {
    const pid_t probe = fork();
    if (probe == 0) _exit(BecomeNobody() && access(KATTIS_VALIDATOR_PATH, X_OK) == 0 ? 0 : 1);
    int status = 0;
    waitpid(probe, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) GTEST_SKIP() << "nobody cannot run " << KATTIS_VALIDATOR_PATH;
  }
  const std::string input = files.At("task");
  const std::string jury = files.At("jury");
  const std::string output = files.At("output");
  const std::string feedback = files.At("feedback");
  const char* const kattis[] = {input.c_str(), jury.c_str(), feedback.c_str(), nullptr};
  for (const mode_t mask : {mode_t{0177}, mode_t{0277}, mode_t{0777}}) {
    Inherited inherited;
    inherited.umask = mask;
    inherited.as_nobody = root;
    const Ended judged = RunInherited(KATTIS_VALIDATOR_PATH, kattis, files, output.c_str(), inherited);
    EXPECT_EQ(judged.status, 42) << "umask " << mask << ": " << judged.err;
    // The judge, the same user, reads the message.
    const pid_t reader = fork();
    if (reader == 0) {
      if (root && !BecomeNobody()) _exit(2);
      std::ifstream message(feedback + "/judgemessage.txt");
      std::string line;
      _exit(std::getline(message, line) && line == "Test passed" ? 0 : 1);
    }
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "umask " << mask;
    unlink((feedback + "/judgemessage.txt").c_str());
  }

  // A jury's answer the adapter may not read, which only a user who is not
  // root can meet.
  chmod(jury.c_str(), 0);
  Inherited inherited;
  inherited.as_nobody = root;
  const Ended refused = RunInherited(KATTIS_VALIDATOR_PATH, kattis, files, output.c_str(), inherited);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "jury adapter: cannot open the jury's answer: Permission denied\n");
}

TEST(JuryProtocol, NoAdapterDiesOfABrokenStream) {
  judge::Dir files;
  files.Put("task", "4 5\n");
  files.Put("jury", kTwoPairs);
  files.Put("output", "2\r\n1 2\r\n");
  const std::string input = files.At("task");
  const std::string jury = files.At("jury");
  const std::string output = files.At("output");
  const std::string feedback = files.At("feedback");
  mkdir(feedback.c_str(), 0700);
  const char* const too_few[] = {input.c_str(), nullptr};
  const char* const testlib[] = {input.c_str(), output.c_str(), jury.c_str(), nullptr};
  const char* const kattis[] = {input.c_str(), jury.c_str(), feedback.c_str(), nullptr};

  // Standard error a broken pipe: the status still tells the system. The
  // Kattis adapter with no team output at all is a judge error, and says so.
  const struct {
    const char* program;
    const char* const* args;
    bool stdin_closed;
    int status;
  } broken[] = {
      {KATTIS_VALIDATOR_PATH, too_few, false, 1},
      {TESTLIB_CHECKER_PATH, too_few, false, 3},
      {CMS_CHECKER_PATH, too_few, false, 1},
      {TESTLIB_CHECKER_PATH, testlib, false, 0},
      {KATTIS_VALIDATOR_PATH, kattis, true, 1},
  };
  for (const auto& b : broken) {
    Inherited inherited;
    inherited.stderr_broken = true;
    inherited.stdin_closed = b.stdin_closed;
    const Ended ended = RunInherited(b.program, b.args, files, "/dev/null", inherited);
    ASSERT_EQ(ended.signal, 0) << b.program << " ended by signal " << ended.signal;
    EXPECT_EQ(ended.status, b.status) << b.program;
  }
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"),
            "jury adapter: cannot read the team output on standard input: Bad file descriptor\n");
}

// ---- Endless and stalled files, stop signals --------------------------------

// Runs the Kattis adapter on test "4 5" with its standard input `stdin_path`
// and the test input `input` (the file "task" by default).
judge::Outcome RunKattis(const judge::Dir& files, const char* stdin_path, judge::Options options = {},
                         const std::string& input = "") {
  files.Put(input.empty() ? "task" : "unused", "4 5\n");
  files.Put("jury", kTwoPairs);
  mkdir(files.At("feedback").c_str(), 0700);
  const std::string input_path = input.empty() ? files.At("task") : input;
  const std::string jury = files.At("jury");
  const std::string feedback = files.At("feedback");
  const char* const args[] = {input_path.c_str(), jury.c_str(), feedback.c_str(), nullptr};
  options.args = args;
  options.stdin_path = stdin_path;
  return judge::Run(KATTIS_VALIDATOR_PATH, files, options);
}

TEST(JuryProtocol, AnEndlessOutputAndAStopSignal) {
  judge::Dir files;
  // An output that never ends is judged at its first token.
  const judge::Outcome endless = RunKattis(files, "/dev/zero");
  EXPECT_EQ(endless.status, 43);
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"),
            "wrong output format Expected the count, a decimal from 0 to 4294967295, but token 1 is "
            "\"????????????????????????...\"\n");

  // An output that stalls, then a judging system that gives up on it.
  const int writer = StalledFifo(files, "stalled", "2\r\n1");
  ASSERT_GE(writer, 0);
  judge::Options options;
  options.signal_when_blocked = SIGTERM;
  const std::string stalled = files.At("stalled");
  const judge::Outcome stopped = RunKattis(files, stalled.c_str(), options);
  close(writer);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err, StopMessage(SIGTERM) + "\n");
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"), StopMessage(SIGTERM) + "\n");
}

TEST(JuryProtocol, AStopWhileTheTestInputStalls) {
  // Each system's adapter, each with a stop signal of its own.
  const struct {
    const char* program;
    int signal;
    int status;
    std::string err;
  } cases[] = {
      {KATTIS_VALIDATOR_PATH, SIGTERM, 1, StopMessage(SIGTERM) + "\n"},
      {TESTLIB_CHECKER_PATH, SIGQUIT, 3, "FAIL " + StopMessage(SIGQUIT) + "\n"},
      {CMS_CHECKER_PATH, SIGHUP, 1, StopMessage(SIGHUP) + "\n"},
  };
  for (const auto& c : cases) {
    judge::Dir files;
    files.Put("jury", kTwoPairs);
    files.Put("output", kTwoPairs);
    mkdir(files.At("feedback").c_str(), 0700);
    const int writer = StalledFifo(files, "task", "4 ");
    ASSERT_GE(writer, 0);
    const std::string input = files.At("task");
    const std::string jury = files.At("jury");
    const std::string output = files.At("output");
    const std::string feedback = files.At("feedback");
    const char* const kattis[] = {input.c_str(), jury.c_str(), feedback.c_str(), nullptr};
    const char* const testlib[] = {input.c_str(), output.c_str(), jury.c_str(), nullptr};
    const char* const cms[] = {input.c_str(), jury.c_str(), output.c_str(), nullptr};
    judge::Options options;
    options.signal_when_blocked = c.signal;
    options.stdin_path = output.c_str();
    options.args = c.program == std::string(KATTIS_VALIDATOR_PATH)    ? kattis
                   : c.program == std::string(TESTLIB_CHECKER_PATH) ? testlib
                                                                   : cms;
    const judge::Outcome stopped = judge::Run(c.program, files, options);
    close(writer);
    // It waited, and did not spin: a second of processor time is many
    // times what a run takes, and less than it spins before the stop.
    EXPECT_LT(stopped.cpu_seconds, 1.0) << c.program;
    EXPECT_EQ(stopped.signal, 0) << c.program;
    EXPECT_EQ(stopped.status, c.status) << c.program;
    EXPECT_EQ(stopped.err, c.err) << c.program;
    // No core file, whichever signal it was.
    EXPECT_EQ(files.Listing(), "feedback jury output task") << c.program;
  }
}

TEST(JuryProtocol, AStopAtTheLastReadOrInAReadThatWaitsIsAJudgeError) {
  // At the read that finds the output's end, after the adapter last looked
  // for a stop: the judgement ends as stopped all the same.
  {
    judge::Dir files;
    files.Put("answer", kTwoPairs);
    judge::Options options;
    options.signal_at_read_end = SIGTERM;
    options.read_end_of = 0;
    const std::string answer = files.At("answer");
    const judge::Outcome run = RunKattis(files, answer.c_str(), options);
    if (!run.traced) GTEST_SKIP() << "no tracer can hold the adapter here";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, StopMessage(SIGTERM) + "\n");
    EXPECT_EQ(files.Get("feedback/judgemessage.txt"), StopMessage(SIGTERM) + "\n");
  }
  // A second reader of the output's FIFO takes what the adapter's wait found,
  // so that its read waits: a stop there ends it at once.
  judge::Dir files;
  const int judge_end = StalledFifo(files, "shared", "2\r\n");
  ASSERT_GE(judge_end, 0);
  judge::Options options;
  options.steal_after_poll = judge_end;
  options.signal_when_blocked = SIGTERM;
  const std::string shared = files.At("shared");
  const judge::Outcome run = RunKattis(files, shared.c_str(), options);
  close(judge_end);
  if (!run.traced) GTEST_SKIP() << "no tracer can hold the adapter here";
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(files.Listing(), "feedback jury shared task");
}

TEST(JuryProtocol, AnEndlessTestInputIsReadNoFurtherThanALine) {
  // A writer that never stops writing lines: the adapter reads no more than
  // one valid line could hold, and judges.
  judge::Dir files;
  mkfifo(files.At("endless").c_str(), 0600);
  const std::string endless = files.At("endless");
  // Held open for writing from here on, so that the adapter never finds the
  // FIFO without a writer, however late the writer below starts.
  const int held = open(endless.c_str(), O_RDWR);
  EXPECT_GE(held, 0);
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = open(endless.c_str(), O_WRONLY);
    while (fd >= 0 && write(fd, "4 5\n", 4) == 4) {
    }
    _exit(0);
  }
  files.Put("output", kTwoPairs);
  const std::string output = files.At("output");
  const judge::Outcome run = RunKattis(files, output.c_str(), {}, endless);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  if (held >= 0) close(held);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(files.Get("feedback/judgemessage.txt"),
            std::string(kBadInput) + "the input is longer than one line \"N M\"\n");
}

TEST(JuryProtocol, NoFreeHandleIsAJudgeErrorThatSaysWhichStep) {
  // Every limit from none free upwards: either a judge error that names
  // the step that failed and why, or the verdict.
  bool judged = false;
  for (int limit = 3; limit < 24 && !judged; ++limit) {
    judge::Dir files;
    files.Put("answer", "2\r\n1 2\r\n");
    judge::Options options;
    options.open_file_limit = limit;
    const std::string answer = files.At("answer");
    const judge::Outcome run = RunKattis(files, answer.c_str(), options);
    judged = run.status == 42;
    if (judged) break;
    // A dynamically linked adapter cannot even load where too few are free.
    if (!PROGRAMS_STATIC && run.status == 127) continue;
    EXPECT_EQ(run.status, 1) << "limit " << limit;
    EXPECT_EQ(run.err.rfind("jury adapter: cannot ", 0), 0u) << "limit " << limit << ": " << run.err;
    EXPECT_NE(run.err.find(": Too many open files\n"), std::string::npos) << "limit " << limit << ": " << run.err;
  }
  EXPECT_TRUE(judged);
}

}  // namespace
