// The Polygon package's checker, one source file compiled as judges compile
// it (plainly; with CMS defined, as CMS's loader compiles it; with EJUDGE
// defined, as ejudge builds a testlib checker; in each C++ standard from
// C++11, with GCC and Clang), against the built testlib, CMS and ejudge
// adapters it is made from: on every test input, output and jury answer
// below, the same exit status and the same bytes on both streams. The cases
// reach every verdict of each protocol, so the two cannot agree by both
// failing to run.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/judge.h"

namespace {

std::string Binary() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// A file of the case: its bytes, or another kind of entry in its place.
struct File {
  judge::Entry entry;
  std::string bytes;
};

File Bytes(const std::string& bytes) { return {judge::Entry::kFile, bytes}; }

const File kMissing{judge::Entry::kMissing, ""};
const File kDirectory{judge::Entry::kDirectory, ""};

struct Case {
  const char* label;
  File input;
  File output;  // the contestant's
  File answer;  // the jury's
};

const File kFourFive = Bytes("4 5\n");
const File kJury = Bytes("2\n1 2\n");

const Case kCases[] = {
    // Well-formed outputs and the checker's verdicts on them.
    {"the smallest pair", kFourFive, Bytes("2\r\n1 2\r\n"), kJury},
    {"another pair", kFourFive, Bytes("2\n3 1\n"), kJury},
    {"separators of every kind", kFourFive, Bytes(" \t\r\n 2\t\t3 1 \n\n"), kJury},
    {"wrong count", kFourFive, Bytes("1\n1 2\n"), kJury},
    {"pair value 0", Bytes("3 5\n"), Bytes("4\n5 0\n"), Bytes("4\n1 2\n")},
    {"pair misses M", Bytes("3 5\n"), Bytes("4\n2 2\n"), Bytes("4\n1 2\n")},
    {"no pair", Bytes("3 1\n"), Bytes("0\n"), Bytes("0\n")},
    {"the top of the range", Bytes("46 2147483647\n"), Bytes("0\n"), Bytes("0\n")},
    {"the largest numbers", kFourFive, Bytes("4294967295\n2147483647 2147483647"), kJury},
    // Outputs the gate refuses.
    {"empty output", kFourFive, Bytes(""), kJury},
    {"separators only", kFourFive, Bytes(" \r\n\t "), kJury},
    {"the count alone", kFourFive, Bytes("2"), kJury},
    {"a[2] missing", kFourFive, Bytes("2\r\n1"), kJury},
    {"text", Bytes("3 1\n"), Bytes("Hello world\n"), Bytes("0\n")},
    {"a sign", kFourFive, Bytes("-2\n1 2\n"), kJury},
    {"a count too large", kFourFive, Bytes("4294967296\n1 2\n"), kJury},
    {"a leading zero", kFourFive, Bytes("02\n1 2\n"), kJury},
    {"a[1] too large", kFourFive, Bytes("2\n2147483648 1\n"), kJury},
    {"a trailing token", kFourFive, Bytes("2\n1 2\n3\n"), kJury},
    {"a pair after count 0", kFourFive, Bytes("0 1 2"), kJury},
    {"a control byte", kFourFive, Bytes("2\x0b\n1 2"), kJury},
    {"a NUL byte", kFourFive, Bytes(std::string("2\0", 2)), kJury},
    {"binary output", kFourFive, Bytes(Binary()), kJury},
    {"a pair after 8 MiB of spaces", kFourFive, Bytes("2\n" + std::string(size_t{8} << 20, ' ') + "1 2\n"), kJury},
    // Test inputs outside the task's form or range.
    {"N below 3", Bytes("2 5\n"), Bytes("0\n"), Bytes("0\n")},
    {"N alone", Bytes("5\n"), Bytes("0\n"), Bytes("0\n")},
    {"an empty input", Bytes(""), Bytes("0\n"), Bytes("0\n")},
    {"N past 46", Bytes("47 5\n"), Bytes("0\n"), Bytes("0\n")},
    {"M is 0", Bytes("5 0\n"), Bytes("0\n"), Bytes("0\n")},
    {"more after M", Bytes("4 5 junk\n"), Bytes("2\n1 2\n"), kJury},
    {"a negative N", Bytes("-4 5\n"), Bytes("0\n"), Bytes("0\n")},
    {"N past 16 bits", Bytes("65540 5\n"), Bytes("2\n1 2\n"), kJury},
    {"no test input", kMissing, Bytes("2\n1 2\n"), kJury},
    // The jury's answer.
    {"no jury answer", kFourFive, Bytes("2\n1 2\n"), kMissing},
    {"a directory for the jury answer", kFourFive, Bytes("2\n1 2\n"), kDirectory},
    {"a jury answer with the wrong count", kFourFive, Bytes("2\n1 2\n"), Bytes("0\n")},
    {"a malformed jury answer", kFourFive, Bytes("2\n1 2\n"), Bytes("two\n")},
    {"a jury pair that is no solution", kFourFive, Bytes("2\n1 2\n"), Bytes("2\n1 3\n")},
    {"another jury pair", kFourFive, Bytes("2\n1 2\n"), Bytes("2\n3 1\n")},
    {"no contestant output", kFourFive, kMissing, kJury},
};

enum class Calling { kTestlib, kCms };

struct Pair {
  const char* name;
  const char* built;     // the adapter as the project builds it
  const char* one_file;  // check.cpp as a judge compiles it
  Calling calling;
  const char* statuses[4];  // of its verdicts, as "status standard-output"
};

const Pair kPairs[] = {
    {"testlib", TESTLIB_CHECKER_PATH, POLYGON_CHECK_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
    {"CMS", CMS_CHECKER_PATH, POLYGON_CHECK_CMS_PATH, Calling::kCms, {"0 1.0\n", "0 0.0\n", "0 0.0\n", "1 "}},
    {"ejudge", EJUDGE_CHECKER_PATH, POLYGON_CHECK_EJUDGE_PATH, Calling::kTestlib, {"0 ", "5 ", "4 ", "6 "}},
    {"C++11", TESTLIB_CHECKER_PATH, POLYGON_CHECK_CXX11_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
    {"C++14", TESTLIB_CHECKER_PATH, POLYGON_CHECK_CXX14_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
    {"C++20", TESTLIB_CHECKER_PATH, POLYGON_CHECK_CXX20_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
    {"C++23", TESTLIB_CHECKER_PATH, POLYGON_CHECK_CXX23_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
    {"Clang C++11", TESTLIB_CHECKER_PATH, POLYGON_CHECK_CLANG_CXX11_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
    {"Clang C++17", TESTLIB_CHECKER_PATH, POLYGON_CHECK_CLANG_CXX17_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
    {"Clang C++23", TESTLIB_CHECKER_PATH, POLYGON_CHECK_CLANG_CXX23_PATH, Calling::kTestlib, {"0 ", "1 ", "2 ", "3 "}},
};

// Runs `program` on the case's files as its system calls it, with a TMPDIR
// of its own. `args_given` arguments are passed (3 in a judge's call).
judge::Outcome RunCase(const char* program, Calling calling, const Case& c, size_t args_given) {
  judge::Dir files;
  judge::Dir tmp;
  files.Plant("input", c.input.entry, c.input.bytes);
  files.Plant("output", c.output.entry, c.output.bytes);
  files.Plant("answer", c.answer.entry, c.answer.bytes);
  // Named from the directory the program runs in, so that a message that
  // names a file reads the same from both programs.
  const char* testlib[] = {"input", "output", "answer", nullptr};
  const char* cms[] = {"input", "answer", "output", nullptr};
  const char** args = calling == Calling::kTestlib ? testlib : cms;
  args[args_given] = nullptr;
  const std::string tmpdir = "TMPDIR=" + tmp.path();
  const char* const env[] = {tmpdir.c_str(), nullptr};
  judge::Options options;
  options.args = args;
  options.env = env;
  return judge::Run(program, files, options);
}

TEST(PolygonChecker, JudgesAsTheBuiltAdapters) {
  for (const Pair& pair : kPairs) {
    // What the built adapter answered across the table: every outcome of its
    // protocol must be among them.
    std::set<std::string> outcomes;
    for (const Case& c : kCases) {
      for (const size_t args : {size_t{3}, size_t{2}}) {
        // Too few arguments are tried once, on the first case.
        if (args == 2 && &c != &kCases[0]) continue;
        const judge::Outcome built = RunCase(pair.built, pair.calling, c, args);
        const judge::Outcome one_file = RunCase(pair.one_file, pair.calling, c, args);
        const std::string label = std::string(pair.name) + ": " + c.label + (args == 2 ? ", too few arguments" : "");
        EXPECT_EQ(one_file.status, built.status) << label;
        EXPECT_EQ(one_file.signal, built.signal) << label;
        EXPECT_EQ(one_file.out, built.out) << label;
        EXPECT_EQ(one_file.err, built.err) << label;
        outcomes.insert(std::to_string(built.status) + " " + built.out);
      }
    }
    for (const std::string outcome : pair.statuses) {
      EXPECT_EQ(outcomes.count(outcome), 1u) << pair.name << ": no case ends with status and output " << outcome;
    }
  }
}

}  // namespace
