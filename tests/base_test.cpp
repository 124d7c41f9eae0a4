// The ground layer: the byte source and its separator scan, and numbers as
// decimal text and hexadecimal words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_source.h"
#include "base/digits.h"
#include "host/host.h"
#include "tests/memory_source.h"

namespace {

using namespace std::string_literals;
using base::Separators;

// CountSeparators, and every copy of the scan this processor runs.
TEST(CountSeparators, RunsStopAtTheirFirstOtherByteWhereverItFalls) {
  struct Case {
    Separators rule;
    std::string pattern;     // repeated to make the run
    std::vector<int> stops;  // bytes that end it; -1: the end of the bytes
  };
  // A block of one separator, then others: the scan's test against the
  // first byte gives way to the rule's.
  const std::string spaces_then_line_ends = std::string(base::kScanBlock + 5, ' ') + "\r\n";
  // Space, TAB, CR and LF in a mix of 37 bytes, drawn once.
  const std::string random_mix = " \r\n\t\t \n\r\r \n \t\n\r\t  \r\n\n\t\r \t\n\r\r\t \n\t\r\n \t\r";
  const Case cases[] = {
      {Separators::kControlAndSpace, " ", {26, 33, '7', 0x80, 0xFF, -1}},
      {Separators::kControlAndSpace, "\t", {26, 33, -1}},
      {Separators::kControlAndSpace, "\0"s, {26, 33, 0xFF, -1}},
      {Separators::kControlAndSpace, "\x1f\x0c\r\n", {26, 33, -1}},
      {Separators::kWhiteSpace, " ", {0, 11, 12, 27, 33, '7', 0x80, 0xFF, -1}},
      {Separators::kWhiteSpace, "\t", {0, 12, 33, -1}},
      {Separators::kWhiteSpace, "\r\n", {0, 12, 33, -1}},
      {Separators::kWhiteSpace, "\x1a", {0, 25, 27, -1}},
      {Separators::kWhiteSpace, "\t\t\r\n", {0, 8, 11, 14, 31, -1}},
      {Separators::kWhiteSpace, spaces_then_line_ends, {0, 12, 33, -1}},
      {Separators::kStrictWhiteSpace, " ", {0, 11, 12, 26, 27, 33, '7', 0x80, 0xFF, -1}},
      {Separators::kStrictWhiteSpace, "\r\n", {0, 26, 33, -1}},
      {Separators::kStrictWhiteSpace, " \t\r\n", {0, 8, 11, 14, 26, -1}},
      {Separators::kStrictWhiteSpace, spaces_then_line_ends, {26, 33, -1}},
      {Separators::kControlAndSpace, spaces_then_line_ends, {26, 33, -1}},
      // Mixes whose period does not divide a vector or a block, so that each
      // byte of the set meets every place in them.
      {Separators::kControlAndSpace, "\0\x1f \t\r\n\x19\x1b\x01"s, {26, 33, 0xFF, -1}},
      {Separators::kWhiteSpace, " \t\r\n\x1a\n\r", {0, 11, 25, 27, 42, -1}},
      {Separators::kWhiteSpace, random_mix, {0, 8, 12, 25, 27, 33, -1}},
      {Separators::kStrictWhiteSpace, random_mix, {0, 8, 12, 26, 33, -1}},
      {Separators::kControlAndSpace, random_mix, {26, 33, -1}},
  };
  std::vector<base::ScanCopy> copies;
  for (const base::ScanCopy copy : {base::ScanCopy::kPlain, base::ScanCopy::kAvx2, base::ScanCopy::kAvx512}) {
    if (base::CanRun(copy)) copies.push_back(copy);
  }
  // Runs of every short length and of the lengths around whole blocks,
  // which are tested at once. Separators lie past the end too: counting them
  // would show a read beyond it.
  std::vector<size_t> runs;
  for (size_t run = 0; run <= 300; ++run) runs.push_back(run);
  for (size_t blocks = 1; blocks <= 3; ++blocks) {
    for (size_t run = blocks * base::kScanBlock - 3; run <= blocks * base::kScanBlock + 3; ++run) runs.push_back(run);
  }
  for (const Case& c : cases) {
    for (const size_t run : runs) {
      for (const int stop : c.stops) {
        std::string bytes;
        while (bytes.size() < run) bytes += c.pattern;
        bytes.resize(run);
        if (stop >= 0) bytes += static_cast<char>(stop);
        const size_t length = bytes.size();
        bytes += c.pattern + c.pattern + c.pattern + c.pattern + c.pattern;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        ASSERT_EQ(base::CountSeparators(data, length, c.rule), run)
            << "rule " << static_cast<int>(c.rule) << " run " << run << " stop " << stop;
        for (const base::ScanCopy copy : copies) {
          ASSERT_EQ(base::CountSeparatorsWith(copy, data, length, c.rule), run)
              << "copy " << static_cast<int>(copy) << " rule " << static_cast<int>(c.rule) << " run " << run
              << " stop " << stop;
        }
      }
    }
  }
}

// Every byte at every place of a vector, and about the ends of the first
// two blocks, inside a run of mixed separators: each copy stops at it
// exactly when the rule says it is no separator.
TEST(CountSeparators, EveryCopyTellsEveryByteWhereverItLies) {
  const std::string mix = "\t\r\n \r\n";
  std::string run;
  while (run.size() < 2 * base::kScanBlock + 64) run += mix;
  std::vector<size_t> places;
  for (size_t at = 0; at < 64; ++at) places.push_back(at);
  for (const size_t at : {base::kScanBlock - 1, base::kScanBlock, base::kScanBlock + 33, 2 * base::kScanBlock - 1}) {
    places.push_back(at);
  }
  for (const base::ScanCopy copy : {base::ScanCopy::kPlain, base::ScanCopy::kAvx2, base::ScanCopy::kAvx512}) {
    if (!base::CanRun(copy)) continue;
    for (const Separators rule :
         {Separators::kControlAndSpace, Separators::kWhiteSpace, Separators::kStrictWhiteSpace}) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<uint8_t>(byte);
        for (const size_t at : places) {
          std::string bytes = run;
          bytes[at] = static_cast<char>(b);
          const size_t expected = base::IsSeparator(b, rule) ? bytes.size() : at;
          ASSERT_EQ(base::CountSeparatorsWith(copy, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), rule),
                    expected)
              << "copy " << static_cast<int>(copy) << " rule " << static_cast<int>(rule) << " byte " << byte << " at "
              << at;
        }
      }
    }
  }
}

TEST(IsSeparator, EachRuleHasItsOwnBytes) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<uint8_t>(byte);
    EXPECT_EQ(base::IsSeparator(b, Separators::kControlAndSpace), byte <= 32 && byte != 26) << byte;
    EXPECT_EQ(base::IsSeparator(b, Separators::kWhiteSpace),
              byte == 9 || byte == 10 || byte == 13 || byte == 26 || byte == 32)
        << byte;
    EXPECT_EQ(base::IsSeparator(b, Separators::kStrictWhiteSpace), byte == 9 || byte == 10 || byte == 13 || byte == 32)
        << byte;
  }
}

TEST(ByteSource, ARefusedReadEndsTheBytesForGoodWithItsCode) {
  const std::string bytes = "  7";
  memory::Source source = memory::Over(bytes, 2, bytes.size());
  uint8_t buffer[8];
  base::ByteSource in{memory::Fill, &source, buffer, sizeof buffer};
  uint8_t byte = 0;
  ASSERT_TRUE(base::SkipSeparators(in, Separators::kWhiteSpace, &byte));
  EXPECT_EQ(byte, '7');
  ++in.next;
  EXPECT_FALSE(base::PeekByte(in, &byte));
  EXPECT_EQ(in.refusal, host::kDosReadFault);
  const int fills = source.fills;
  EXPECT_FALSE(base::SkipSeparators(in, Separators::kWhiteSpace, &byte));
  EXPECT_EQ(source.fills, fills) << "no read after the refusal";
}

TEST(PutDecimal, DigitsWithNoLeadingZeros) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {10, "10"}, {1000, "1000"}, {2147483647, "2147483647"}, {UINT64_MAX, "18446744073709551615"}};
  for (const auto& c : cases) {
    char text[20];
    const size_t length = base::PutDecimal(c.first, text);
    EXPECT_EQ(std::string(text, length), c.second);
  }
}

TEST(PutHexWord, FourUpperCaseDigits) {
  const std::pair<uint16_t, const char*> cases[] = {{0, "0000"}, {0x019C, "019C"}, {0xE1E, "0E1E"}, {0xFFFF, "FFFF"}};
  for (const auto& c : cases) {
    char text[4];
    base::PutHexWord(c.first, text);
    EXPECT_EQ(std::string(text, 4), c.second);
  }
}

}  // namespace
