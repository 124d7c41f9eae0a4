// The solver's number reader, token by token, and its number writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "solver/scan.h"
#include "base/byte_source.h"
#include "tests/memory_source.h"

namespace {

struct Read {
  int32_t value;
  int16_t code;
};

// Reads `count` numbers from `bytes` through a buffer of `capacity` bytes.
std::vector<Read> ReadAll(const std::string& bytes, int count, size_t chunk, size_t capacity = 64) {
  memory::Source source = memory::Over(bytes, chunk);
  std::vector<uint8_t> buffer(capacity);
  base::ByteSource in{memory::Fill, &source, buffer.data(), capacity};
  std::vector<Read> reads;
  for (int i = 0; i < count; ++i) {
    int16_t code = 0;
    const int32_t value = solver::ScanNumber(in, &code);
    reads.push_back({value, code});
  }
  return reads;
}

struct TokenCase {
  const char* text;
  int32_t value;
  int16_t code;
};

TEST(ReadNumber, TokensGiveTheirValueOrCode106) {
  const TokenCase cases[] = {
      {"0", 0, 0},
      {"5", 5, 0},
      {"+7", 7, 0},
      {"-7", -7, 0},
      {"-0", 0, 0},
      {"+0", 0, 0},
      {"$1F", 31, 0},
      {"$1f", 31, 0},
      {"-$1", -1, 0},
      {"$FFFFFFFF", -1, 0},
      {"$80000000", INT32_MIN, 0},
      {"-$80000000", INT32_MIN, 0},
      {"$100000000", 0, 106},
      {"$0000000000000001", 1, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483648", INT32_MIN, 0},
      {"2147483648", 0, 106},
      {"-2147483649", 0, 106},
      {"268435455", 268435455, 0},
      {"0000000000000000000000000000012", 12, 0},
      {"4294967296", 0, 106},
      {"12a", 0, 106},
      {"1.5", 0, 106},
      {"3,5", 0, 106},
      {"+", 0, 106},
      {"-", 0, 106},
      {"$", 0, 106},
      {"+-1", 0, 106},
      {"$G", 0, 106},
      {"1$", 0, 106},
      {"\x80", 0, 106},
  };
  for (const TokenCase& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{3}, size_t{64}}) {
      const auto reads = ReadAll(std::string(c.text) + " ", 1, chunk);
      EXPECT_EQ(reads[0].value, c.value) << c.text << " chunk " << chunk;
      EXPECT_EQ(reads[0].code, c.code) << c.text << " chunk " << chunk;
    }
  }
}

TEST(ReadNumber, SeparatorsAreBytesUpTo32ExceptCtrlZ) {
  // The last layout is two literals so that its hex escape stops before the 3.
  const char* layouts[] = {"3 5\r\n", "3\r\n5\r\n", "\t3\t\t5", "\r\n\r\n3\r\n\r\n\r\n5",
                           "\x01\x0c" "3\x1f\x00 5"};  // NOLINT(bugprone-suspicious-missing-comma)
  for (const char* layout : layouts) {
    const std::string bytes(layout, layout == layouts[4] ? 7 : std::strlen(layout));
    const auto reads = ReadAll(bytes, 2, 1);
    EXPECT_EQ(reads[0].value, 3);
    EXPECT_EQ(reads[1].value, 5);
    EXPECT_EQ(reads[0].code + reads[1].code, 0);
  }
}

TEST(ReadNumber, EndOfFileAndCtrlZReadZeroWithNoErrorAndStay) {
  for (const std::string& bytes : {std::string(""), std::string("  \r\n"), std::string("\x1a" "3 5"),
                                   std::string(" \x1a 3")}) {
    for (const Read& r : ReadAll(bytes, 3, 1)) {
      EXPECT_EQ(r.value, 0);
      EXPECT_EQ(r.code, 0);
    }
  }
  // A task file that ends after N: M reads as 0.
  const auto reads = ReadAll("46", 2, 64);
  EXPECT_EQ(reads[0].value, 46);
  EXPECT_EQ(reads[1].value, 0);
  EXPECT_EQ(reads[1].code, 0);
  // Byte 26 right after a token ends it and then stops every later read.
  const auto stopped = ReadAll("7\x1a" "9", 3, 1);
  EXPECT_EQ(stopped[0].value, 7);
  EXPECT_EQ(stopped[1].value, 0);
  EXPECT_EQ(stopped[2].value, 0);
}

TEST(ReadNumber, TokensAreCutAfter32Bytes) {
  // 32 zeros make one token; the digits after them begin the next.
  const auto reads = ReadAll(std::string(32, '0') + "45 6", 3, 5, 16);
  EXPECT_EQ(reads[0].value, 0);
  EXPECT_EQ(reads[1].value, 45);
  EXPECT_EQ(reads[2].value, 6);
  // A 33-byte token is a 32-byte token and a one-byte token.
  const auto signs = ReadAll("+" + std::string(31, '1') + "7", 2, 64);
  EXPECT_EQ(signs[0].code, 106);
  EXPECT_EQ(ReadAll(std::string(31, '0') + "12", 2, 1)[1].value, 2);
  // After a 32-byte token the reader asks for nothing more: a FIFO whose
  // writer has said all it will would hold the solver for ever.
  const std::string bytes = std::string(31, '0') + "7 5";
  memory::Source source = memory::Over(bytes, 32);
  uint8_t buffer[64];
  base::ByteSource in{memory::Fill, &source, buffer, sizeof buffer};
  int16_t code = 0;
  EXPECT_EQ(solver::ScanNumber(in, &code), 7);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(source.at, 32u) << "a byte past the token was asked for";
}

TEST(WriteNumber, DecimalWithoutLeadingZeros) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {-7, "-7"}, {1836311903, "1836311903"},
      {INT32_MIN, "-2147483648"}, {INT64_MIN, "-9223372036854775808"}};
  for (const auto& c : cases) {
    char text[20];
    EXPECT_EQ(std::string(text, solver::FormatNumber(c.first, text)), c.second);
  }
}

}  // namespace
