// The input validator on good and bad task files, each refusal with its
// reason, and the bounds it reports. The problem's own tests and invalid inputs are checked by
// problem_data_test.py.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/input_line_cases.h"
#include "tests/judge.h"

namespace {

judge::Outcome Validate(const std::string& bytes) {
  judge::Dir dir;
  dir.Put("input", bytes);
  judge::Options options;
  const std::string input = dir.At("input");
  options.stdin_path = input.c_str();
  return judge::Run(INPUT_VALIDATOR_PATH, dir, options);
}

// The rule's table (tests/input_line_cases.h), line by line through the
// built validator: Kattis' statuses, the reason on standard output.
TEST(JuryValidator, TakesExactlyOneLineNMEndedByLf) {
  for (const tests::InputLineCase& c : tests::InputLineCases()) {
    const judge::Outcome run = Validate(c.input);
    EXPECT_EQ(run.status, c.validator_reason == nullptr ? 42 : 43) << c.input;
    EXPECT_EQ(run.out, c.validator_reason == nullptr ? "" : std::string(c.validator_reason) + "\n") << c.input;
  }
}

TEST(JuryValidator, AnInputThatCannotBeReadIsNoVerdictOnTheTest) {
  // Neither 42 nor 43: the run is at fault, and says so on standard error.
  judge::Dir dir;
  const std::string& directory = dir.path();
  judge::Options on_directory;
  on_directory.stdin_path = directory.c_str();
  judge::Options closed;
  closed.stdin_closed = true;
  const struct {
    const char* label;
    const judge::Options& options;
    const char* err;
  } cases[] = {
      {"a directory", on_directory, "input_validator: cannot read the input: Is a directory\n"},
      {"standard input closed", closed, "input_validator: cannot read the input: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    const judge::Outcome run = judge::Run(INPUT_VALIDATOR_PATH, dir, c.options);
    EXPECT_EQ(run.status, 1) << c.label;
    EXPECT_EQ(run.out, "") << c.label;
    EXPECT_EQ(run.err, c.err) << c.label;
  }
}

// The bounds report a package tool asks for: the value seen and whether it
// is the low or the high end of its range, for N and M, and nothing for an
// input it refuses. A judge's other flags beside it are ignored.
TEST(JuryValidator, ReportsTheBoundsItHoldsTheInputTo) {
  struct BoundsCase {
    const char* input;
    const char* report;  // nullptr: refused, no report
  };
  const BoundsCase cases[] = {
      {"4 5\n", "validator:N N 0 0 4 4 3 46\nvalidator:M M 0 0 5 5 1 2147483647\n"},
      {"3 1\n", "validator:N N 1 0 3 3 3 46\nvalidator:M M 1 0 1 1 1 2147483647\n"},
      {"46 2147483647\n",
       "validator:N N 0 1 46 46 3 46\nvalidator:M M 0 1 2147483647 2147483647 1 2147483647\n"},
      {"47 5\n", nullptr},
  };
  for (const BoundsCase& c : cases) {
    judge::Dir dir;
    dir.Put("input", c.input);
    const std::string input = dir.At("input");
    const std::string report = dir.At("bounds");
    const char* const args[] = {"--case_sensitive", "--constraints_file", report.c_str(), nullptr};
    judge::Options options;
    options.stdin_path = input.c_str();
    options.args = args;
    const judge::Outcome run = judge::Run(INPUT_VALIDATOR_PATH, dir, options);
    EXPECT_EQ(run.status, c.report == nullptr ? 43 : 42) << c.input;
    std::ifstream file(report, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), c.report == nullptr ? "" : c.report) << c.input;
  }
  // A report it cannot write is its own failure, not a verdict on the input.
  judge::Dir dir;
  dir.Put("input", "4 5\n");
  const std::string input = dir.At("input");
  const std::string report = dir.At("missing/bounds");
  const char* const args[] = {"--constraints_file", report.c_str(), nullptr};
  judge::Options options;
  options.stdin_path = input.c_str();
  options.args = args;
  EXPECT_EQ(judge::Run(INPUT_VALIDATOR_PATH, dir, options).status, 1);
}

}  // namespace

namespace {

// The answer validator on the answer `answer` to the test input `input`,
// with a bounds report asked for: whether the report was written, and its
// text.
struct Answered {
  judge::Outcome run;
  bool reported;
  std::string report;
};

Answered ValidateAnswer(const std::string& input, const std::string& answer) {
  judge::Dir dir;
  dir.Put("input", input);
  dir.Put("answer", answer);
  const std::string input_path = dir.At("input");
  const std::string answer_path = dir.At("answer");
  const std::string report_path = dir.At("bounds");
  const char* const args[] = {input_path.c_str(), "--constraints_file", report_path.c_str(), nullptr};
  judge::Options options;
  options.args = args;
  options.stdin_path = answer_path.c_str();
  Answered answered{judge::Run(ANSWER_VALIDATOR_PATH, dir, options), dir.Has("bounds"), ""};
  if (answered.reported) answered.report = dir.Get("bounds");
  return answered;
}

}  // namespace

// A jury's answer holds when its form is exact (each line ended by LF), its
// count the checker's and its pair a solution. Its numbers have no bounds of
// their own: the report a package tool asks for is written, empty, for an
// answer that holds, and for none other. A test input it cannot judge by is
// no verdict on the answer.
TEST(JuryAnswerValidator, TakesTheRightCountAndASolutionInTheirExactForm) {
  const struct {
    const char* input;
    std::string answer;
    int status;
    const char* out;
  } cases[] = {
      {"4 5\n", "2\n1 2\n", 42, ""},
      {"4 5\n", "2\n3 1\n", 42, ""},
      {"3 1\n", "0\n", 42, ""},
      {"3 2147483647\n", "2147483646\n1 2147483646\n", 42, ""},
      {"4 5\n", "1\n1 2\n", 43, "the count is not the test's\n"},
      {"4 5\n", "0\n", 43, "the count is not the test's\n"},
      {"4 5\n", "2\n2 1\n", 43, "the pair is not a solution\n"},
      {"4 5\n", "2\n5 0\n", 43, "the pair is not a solution\n"},
      {"4 5\n", "2\n1 2", 43, "expected a line end after a[2]\n"},
      {"4 5\n", "2\r\n1 2\r\n", 43, "expected a line end after the count\n"},
      {"4 5\n", "2\n1 2\r\n", 43, "expected a line end after a[2]\n"},
      {"4 5\n", "2\n01 2\n", 43, "a leading zero: a[1]\n"},
      {"4 5\n", "2\n1  2\n", 43, "expected a decimal: a[2]\n"},
      {"4 5\n", "2\n1 2\n\n", 43, "more after the answer\n"},
      {"4 5\n", "2\n1 99999999999\n", 43, "too large: a[2]\n"},
      {"4 5\n", "", 43, "expected a decimal: the count\n"},
      {"4 5\n", "2\n1 2\n" + std::string(64, ' '), 43, "more than an answer\n"},
      {"47 5\n", "0\n", 1, ""},
  };
  for (const auto& c : cases) {
    const Answered answered = ValidateAnswer(c.input, c.answer);
    EXPECT_EQ(answered.run.status, c.status) << c.input << c.answer;
    EXPECT_EQ(answered.run.out, c.out) << c.input << c.answer;
    EXPECT_EQ(answered.reported, c.status == 42) << c.input << c.answer;
    EXPECT_EQ(answered.report, "") << c.input << c.answer;
  }
}
