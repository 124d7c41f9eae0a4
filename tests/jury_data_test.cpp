// The jury's test data: the input validator on good and bad task files, and
// the generator's test set (fixed by its seed, every test valid and what its
// name says it is for).
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "task/task.h"
#include "tests/judge.h"

namespace {

judge::Outcome Validate(const std::string& bytes) {
  judge::Dir dir;
  dir.Put("input", bytes);
  judge::Options options;
  const std::string input = dir.At("input");
  options.stdin_path = input.c_str();
  return judge::Run(VALIDATOR_PATH, dir, options);
}

struct ValidatorCase {
  std::string input;
  const char* reason;  // nullptr: valid
};

TEST(JuryValidator, TakesExactlyOneLineNMEndedByLf) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const char kNoN[] = "N is missing or is not a decimal number\n";
  const char kNoM[] = "M is missing or is not a decimal number\n";
  const char kNoLf[] = "M is not followed by a line feed\n";
  const char kNoSpace[] = "N is not followed by one space\n";
  const char kMore[] = "the line \"N M\" is followed by more input\n";
  const char kLong[] = "the input is longer than one line \"N M\"\n";
  const char kRangeN[] = "N is not between 3 and 46\n";
  const char kRangeM[] = "M is not between 1 and 2147483647\n";
  const ValidatorCase cases[] = {
      {"4 5\n", nullptr},
      {"3 1\n", nullptr},
      {"46 2147483647\n", nullptr},
      {"10 1000000000\n", nullptr},
      {"", kNoN},
      {binary, kLong},
      {"4 5\n" + std::string(200, 'x'), kLong},
      {"4 5\nxyz", kMore},
      {"4 5\n\n", kMore},
      {"4 5\n\r\n", kMore},
      {"4 5 \n", kNoLf},
      {"4 5\r\n", kNoLf},
      {"4 5\r", kNoLf},
      {"4 5", kNoLf},
      {"4 5x\n", kNoLf},
      {"4  5\n", kNoM},
      {" 4 5\n", kNoN},
      {"4\t5\n", kNoSpace},
      {"4\n5\n", kNoSpace},
      {"4\n", kNoSpace},
      {"+4 5\n", kNoN},
      {"4 -5\n", kNoM},
      {"04 5\n", "N has a leading zero\n"},
      {"4 05\n", "M has a leading zero\n"},
      {"0000000004 0000000005\n", "N has a leading zero\n"},
      {"0 5\n", kRangeN},
      {"2 5\n", kRangeN},
      {"47 5\n", kRangeN},
      {"65539 5\n", kRangeN},
      {"4 0\n", kRangeM},
      {"4 2147483648\n", kRangeM},
      {"4 99999999999999999999\n", kRangeM},
  };
  for (const ValidatorCase& c : cases) {
    const judge::Outcome run = Validate(c.input);
    EXPECT_EQ(run.status, c.reason == nullptr ? 42 : 43) << c.input;
    EXPECT_EQ(run.out, c.reason == nullptr ? "" : c.reason) << c.input;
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
    const judge::Outcome run = judge::Run(VALIDATOR_PATH, dir, options);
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
  EXPECT_EQ(judge::Run(VALIDATOR_PATH, dir, options).status, 1);
}

// The test set the generator writes for `seed`: path under the directory,
// then the file's bytes.
std::map<std::string, std::string> Generate(const char* seed) {
  judge::Dir dir;
  const std::string out = dir.At("data");
  const char* const args[] = {seed, out.c_str(), nullptr};
  judge::Options options;
  options.args = args;
  const judge::Outcome run = judge::Run(GENERATOR_PATH, dir, options);
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, std::string> files;
  for (const char* group : {"sample", "secret"}) {
    const std::string group_dir = out + "/" + group + "/";
    DIR* d = opendir(group_dir.c_str());
    if (d == nullptr) continue;
    // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and the stream is this call's own
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::ifstream file(group_dir + name, std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      files[std::string(group) + "/" + name] = bytes.str();
    }
    closedir(d);
  }
  return files;
}

TEST(JuryGenerator, TheSameSeedGivesTheSameTests) {
  const std::map<std::string, std::string> first = Generate("7");
  EXPECT_EQ(Generate("7"), first);
  const std::map<std::string, std::string> other = Generate("8");
  size_t differing = 0;
  for (const auto& [name, bytes] : other) differing += first.count(name) == 0 || first.at(name) != bytes;
  EXPECT_GT(differing, 0u);
  EXPECT_EQ(other.at("secret/n46-fib.in"), first.at("secret/n46-fib.in")) << "the fixed cases do not move";
}

struct Answer {
  uint64_t count = 0;
  uint64_t a1 = 0;
  uint64_t a2 = 0;
};

// The jury's answer: the solver's, as the package takes it.
Answer Solve(const std::string& input) {
  judge::Dir run_dir;
  run_dir.Put("korvale.in", input);
  EXPECT_EQ(judge::Run(SOLVER_PATH, run_dir).status, 0) << input;
  std::istringstream numbers(run_dir.Get("korvale.out"));
  Answer answer;
  numbers >> answer.count >> answer.a1 >> answer.a2;
  return answer;
}

// Every secret test is named "nNN-<purpose>", and its N, M and answer are
// what the purpose says; every test is valid; the tests hold the cases the
// faults need.
TEST(JuryGenerator, EveryTestIsValidAndWhatItsNameSays) {
  const std::map<std::string, std::string> tests = Generate("1");
  ASSERT_GT(tests.size(), 0u);
  EXPECT_EQ(tests.at("sample/1-two-pairs.in"), "4 5\n");

  constexpr uint64_t kHighestM = task::kHighestValue;
  std::map<uint64_t, std::set<std::string>> purposes;  // by N
  std::set<std::pair<uint64_t, uint64_t>> seen;
  uint64_t largest_count = 0;
  uint64_t farthest_single_a1 = 0;  // past N = 27, where old tests had (1, 1) only
  for (const auto& [name, bytes] : tests) {
    const judge::Outcome valid = Validate(bytes);
    EXPECT_EQ(valid.status, 42) << name << ": " << valid.out;
    std::istringstream numbers(bytes);
    uint64_t n = 0;
    uint64_t m = 0;
    numbers >> n >> m;
    EXPECT_TRUE(seen.insert({n, m}).second) << name << " repeats a test";
    if (name.rfind("sample/", 0) == 0) continue;

    char prefix[5];
    ASSERT_EQ(std::snprintf(prefix, sizeof prefix, "n%02u", static_cast<unsigned>(n)), 3);
    ASSERT_EQ(name.substr(0, 11), std::string("secret/") + prefix + "-") << name;
    const std::string purpose = name.substr(11, name.size() - 11 - 3);
    ASSERT_EQ(name.substr(name.size() - 3), ".in") << name;
    purposes[n].insert(purpose);

    const uint64_t a = task::Fib(static_cast<uint32_t>(n - 2));
    const uint64_t b = task::Fib(static_cast<uint32_t>(n - 1));
    const uint64_t most = (kHighestM - a - b) / (a * b) + 1;  // each further pair costs A * B
    const Answer answer = Solve(bytes);
    largest_count = std::max(largest_count, answer.count);
    if (answer.count == 1 && n > 27) farthest_single_a1 = std::max(farthest_single_a1, answer.a1);
    if (purpose == "fib") {
      EXPECT_EQ(m, a + b) << name;
      EXPECT_EQ(answer.count, 1u) << name;
      EXPECT_EQ(answer.a1 * 1000 + answer.a2, 1001u) << name << ": not the pair (1, 1)";
    } else if (purpose == "fib-minus-1" || purpose == "fib-plus-1") {
      EXPECT_EQ(m, purpose == "fib-minus-1" ? a + b - 1 : a + b + 1) << name;
      if (purpose == "fib-minus-1") {
        EXPECT_EQ(answer.count, 0u) << name;
      }
    } else if (purpose == "a1-just-0") {
      EXPECT_EQ(m, b) << name << ": (0, 1) does not reach it";
      EXPECT_EQ(answer.count, 0u) << name;
    } else if (purpose == "a2-just-0") {
      EXPECT_EQ(m % a, 0u) << name;
      EXPECT_LE(m / a, b) << name << ": (M / A, 0) is not the end of the family";
      EXPECT_TRUE(m / a == b || m + a > kHighestM) << name << ": a larger such M fits the range";
      EXPECT_EQ(answer.count, 0u) << name;
    } else if (purpose == "most-pairs" || purpose == "most-pairs-least-m") {
      EXPECT_EQ(answer.count, most) << name;
      EXPECT_GT(m + a * b, kHighestM) << name << ": a pair more fits the range";
      if (purpose == "most-pairs-least-m") {
        EXPECT_EQ(answer.a1, 1u) << name;
        EXPECT_EQ(answer.a2, 1 + (most - 1) * a) << name;
      }
    } else if (purpose == "far-pair") {
      EXPECT_EQ(answer.count, 1u) << name;
      EXPECT_TRUE(answer.a1 == b || a * (answer.a1 + 1) + b > kHighestM) << name << ": a[1] could be larger";
    } else if (purpose == "pairs") {
      EXPECT_EQ(answer.count >= 2, most >= 2) << name;
      EXPECT_GE(answer.count, 1u) << name;
    } else if (purpose == "largest-m") {
      EXPECT_EQ(m, kHighestM) << name;
    } else {
      EXPECT_EQ(purpose, "random") << name << ": a purpose the generator does not have";
    }
  }
  for (uint64_t n = 3; n <= 46; ++n) {
    EXPECT_EQ(purposes[n].count("fib"), 1u) << "no test with M = F(N) at N = " << n;
    EXPECT_EQ(purposes[n].count("random"), 1u) << "no random test at N = " << n;
    // Where two purposes meet in one M the test is written once; at every N
    // at least these stay apart.
    EXPECT_GE(purposes[n].size(), 5u) << "N = " << n;
  }
  EXPECT_EQ(largest_count, kHighestM - 1) << "no test with the largest count, N = 3 and M = 2147483647";
  EXPECT_GT(farthest_single_a1, 10000u) << "no single pair past N = 27 with a[1] far from 1";
}

TEST(JuryGenerator, RefusesABadCommandLine) {
  judge::Dir dir;
  const char* const no_directory[] = {"1", nullptr};
  const char* const bad_seed[] = {"x1", dir.path().c_str(), nullptr};
  for (const char* const* args : {no_directory, bad_seed}) {
    judge::Options options;
    options.args = args;
    const judge::Outcome run = judge::Run(GENERATOR_PATH, dir, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err, "");
  }
}

}  // namespace
