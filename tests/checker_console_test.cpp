// The checker's number reader, token by token, the texts it writes, and the
// floating-point end that other code calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "checker/console.h"
#include "checker/tokens.h"
#include "base/byte_source.h"
#include "tests/judge.h"
#include "tests/memory_source.h"

namespace {

using namespace std::string_literals;

struct ReadCase {
  std::string bytes;
  int width;  // 16: ReadNum16, 32: ReadNum32
  std::vector<uint32_t> values;
  size_t fail_at = memory::kNeverFails;
};

TEST(ReadNum, TokensAndTheirValues) {
  const std::string eighty_five = "1234567890123456789012345678901234567890"
                                  "123456789012345678901234567890123456789012345";
  const ReadCase cases[] = {
      {"3 5\r\n", 32, {3, 5, 0, 0}},
      {"\r\n\r\n3\t\t\r\n   5", 32, {3, 5, 0}},
      // A form feed is a token character; it stops the number and the 5
      // after it goes with the token.
      {"3\x0c" "5 7", 32, {3, 7}},
      // Byte 26 separates like a space, in the middle and at the end.
      {"4\x1a" "9\x1a", 32, {4, 9, 0}},
      // 85 digits: the first 80 (modulo 2^32), then the last 5.
      {eighty_five, 32, {3460238034u, 12345, 0}},
      // A token of exactly 80 characters leaves the separator after it to
      // the next read; 81 characters make two tokens.
      {std::string(79, '0') + "9 7", 32, {9, 7, 0}},
      {std::string(79, '0') + "12", 32, {1, 2}},
      // A NUL ends the number; the characters after it go with the token.
      {"12\0" "34 56"s, 32, {12, 56}},
      {"1E2 7: @ 1F", 32, {242, 325, 255, 25}},
      {"1e2 Ff abc", 32, {1, 15, 0}},
      {"-5 +5 - + 8", 32, {5, 5, 0, 0, 8}},
      {"4294967295 4294967296 4294967297", 32, {4294967295u, 0, 1}},
      {"12abc 12,5 3.5 \x80" "9", 32, {12, 12, 3, 0}},
      {"65539 65535 70000 4294967295", 16, {3, 65535, 4464, 65535}},
      {"", 32, {0, 0}},
      {" \t\r\n\x1a ", 32, {0}},
      // A failed read counts as the end of the file, then and later.
      {"12 34", 32, {12, 0, 0}, 3},
      {"12 34", 32, {0, 0}, 0},
  };
  for (const ReadCase& c : cases) {
    for (const size_t chunk : {size_t{1}, size_t{3}, size_t{4096}}) {
      memory::Source source = memory::Over(c.bytes, chunk, c.fail_at);
      uint8_t buffer[64];
      base::ByteSource in{memory::Fill, &source, buffer, sizeof buffer};
      for (size_t i = 0; i < c.values.size(); ++i) {
        const uint32_t value = c.width == 16 ? checker::ReadNum16(in) : checker::ReadNum32(in);
        EXPECT_EQ(value, c.values[i]) << "read " << i << " of \"" << c.bytes << "\" chunk " << chunk;
      }
    }
  }
}

TEST(ReadToken, SeparatorsAreExactlyTheFiveBytes) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const bool separator = byte == 9 || byte == 10 || byte == 13 || byte == 26 || byte == 32;
    EXPECT_EQ(base::IsSeparator(static_cast<uint8_t>(byte), checker::kSeparators), separator) << byte;
    // Joined between two digits, a separator splits them, any other byte
    // goes into one token with them.
    const std::string bytes = "1"s + static_cast<char>(byte) + "2";
    memory::Source source = memory::Over(bytes, 4096);
    uint8_t buffer[8];
    base::ByteSource in{memory::Fill, &source, buffer, sizeof buffer};
    EXPECT_EQ(checker::ReadToken(in).length, separator ? 1u : 3u) << byte;
  }
}

TEST(WriteText, CountsUpToTheFirstNul) {
  const char passed[] = "Test passed";
  const char no_nul[4] = {'a', 'b', 'c', 'd'};
  const char inner[] = "ab\0cd";
  EXPECT_EQ(checker::TextLength(passed, sizeof passed), 11u);
  EXPECT_EQ(checker::TextLength(no_nul, sizeof no_nul), 4u);
  EXPECT_EQ(checker::TextLength(inner, sizeof inner), 2u);
  EXPECT_EQ(checker::TextLength(passed, 0), 0u);
}

TEST(ReportFailure, MessageIsCutTo80Characters) {
  struct Case {
    const char* text;
    std::string name;
    uint8_t code;
    std::string line;
  };
  const std::string long_name(64, 'n');
  const Case cases[] = {
      {"OpenRead : ", "Korvale.IN", 2, "OpenRead : Korvale.IN. Dos Error Code 2"},
      {"Close : ", "", 0, "Close : . Dos Error Code 0"},
      {"WrBin : ", "", 29, "WrBin : . Dos Error Code 29"},
      {"WrBin : ", "", 255, "WrBin : . Dos Error Code 255"},
      {"OpenRead : ", long_name, 2, "OpenRead : " + long_name + ". Dos"},
  };
  for (const Case& c : cases) {
    char line[checker::kReportLimit];
    EXPECT_EQ(std::string(line, checker::FormatReport(c.text, c.name.c_str(), c.code, line)), c.line);
  }
}

#ifndef _WIN32
// POSIX only: a Windows death test runs its statement in a fresh process,
// in a directory of its own, and names the program by GetModuleFileName;
// there the end-to-end runs of the checker show the floating-point end.
// Raised, as the software count raises it: the same bytes and status as the
// unit's trap.
TEST(FloatingPointEndDeathTest, ARaisedSigfpeEndsAsTheTrapDoes) {
  judge::Dir dir;
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::_Exit(1);
        checker::InstallRunTime("checker");
        (void)std::raise(SIGFPE);
      },
      testing::ExitedWithCode(3),
      "^Process Terminated By Floating Point Exception\r\nRuntime Error - ERRORINF\\.\\$\\$\\$ Created\r\n$");
  EXPECT_EQ(dir.Get("ERRORINF.$$$"), "0E1C/0000:00A9 0003\r\nchecker\r\n\x1a");
  EXPECT_EQ(dir.Listing(), "ERRORINF.$$$");
}
#endif

}  // namespace
