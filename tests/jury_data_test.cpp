// The jury's test data: the input validator on good and bad task files, and
// the generator's test set (fixed by its seed, every test valid, the cases
// the task needs all there).
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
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

TEST(JuryGenerator, EveryTestIsValidAndTheNeededCasesAreThere) {
  const std::map<std::string, std::string> tests = Generate("1");
  ASSERT_GT(tests.size(), 0u);
  EXPECT_EQ(tests.at("sample/1-two-pairs.in"), "4 5\n");

  std::set<uint64_t> indices;
  std::set<uint64_t> corrected;  // N whose divisibility correction some test fires
  std::set<std::pair<uint64_t, uint64_t>> seen;
  bool largest_m = false;
  bool smallest_m_at_top = false;
  bool count_0 = false;
  bool count_1 = false;
  bool count_many = false;
  for (const auto& [name, bytes] : tests) {
    const judge::Outcome valid = Validate(bytes);
    EXPECT_EQ(valid.status, 42) << name << ": " << valid.out;
    EXPECT_EQ(name.substr(name.size() - 3), ".in") << name;

    std::istringstream numbers(bytes);
    uint64_t n = 0;
    uint64_t m = 0;
    numbers >> n >> m;
    EXPECT_TRUE(seen.insert({n, m}).second) << name << " repeats a test";
    indices.insert(n);
    largest_m |= m == 2147483647;
    smallest_m_at_top |= n == 46 && m == task::Fib(46);
    if (n >= 4 && m % task::Fib(static_cast<uint32_t>(n % 2 == 0 ? n - 1 : n - 2)) == 0) corrected.insert(n);

    judge::Dir run_dir;
    run_dir.Put("korvale.in", bytes);
    ASSERT_EQ(judge::Run(SOLVER_PATH, run_dir).status, 0) << name;
    std::istringstream answer(run_dir.Get("korvale.out"));
    uint64_t count = 0;
    answer >> count;
    count_0 |= count == 0;
    count_1 |= count == 1;
    count_many |= count > 1000;
  }
  for (uint64_t n = 3; n <= 46; ++n) {
    EXPECT_EQ(indices.count(n), 1u) << "no test with N = " << n;
    if (n >= 4) {
      EXPECT_EQ(corrected.count(n), 1u) << "no test fires the correction at N = " << n;
    }
  }
  EXPECT_TRUE(largest_m);
  EXPECT_TRUE(smallest_m_at_top);
  EXPECT_TRUE(count_0);
  EXPECT_TRUE(count_1);
  EXPECT_TRUE(count_many);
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
