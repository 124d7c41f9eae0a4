// The gate every contestant output and jury's answer passes before the
// checker's decision: well-formed and malformed outputs with their messages,
// the same verdict however the output is cut into pieces, and the point at
// which it stops reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jury/judging/gate.h"

namespace {

using jury::Gate;
using jury::GateState;

// Feeds `output` in pieces of `piece` bytes, then its end unless the gate
// decided earlier.
Gate Pass(const std::string& output, size_t piece) {
  Gate gate;
  const auto* bytes = reinterpret_cast<const uint8_t*>(output.data());
  for (size_t at = 0; at < output.size() && gate.state == GateState::kReading; at += piece) {
    const size_t count = output.size() - at < piece ? output.size() - at : piece;
    jury::GateFeed(gate, bytes + at, count);
  }
  jury::GateEnd(gate);
  return gate;
}

const char kCountRule[] = "Expected the count, a decimal from 0 to 4294967295, but token 1 is ";
const char kFirstRule[] = "Expected a[1], a decimal from 0 to 2147483647, but token 2 is ";
const char kSecondRule[] = "Expected a[2], a decimal from 0 to 2147483647, but token 3 is ";

std::string Rule(const char* rule, const std::string& found) { return rule + ("\"" + found + "\""); }

struct GateCase {
  std::string output;
  bool well_formed;
  // For a well-formed output, its three numbers as "K A B"; for a malformed
  // one, the message after "wrong output format ".
  std::string expect;
};

const GateCase kCases[] = {
    {"2\r\n1 2\r\n", true, "2 1 2"},
    {"2\n3 1\n", true, "2 3 1"},
    {"0\r\n", true, "0 0 0"},
    {"0", true, "0 0 0"},
    {" \t\r\n 7\t\t8 9 \n\n", true, "7 8 9"},
    {"4294967295\n2147483647 2147483647", true, "4294967295 2147483647 2147483647"},
    // The checker, not the gate, judges values of the right form.
    {"2\n0 5\n", true, "2 0 5"},
    {"1\n1 2\n", true, "1 1 2"},

    {"", false, "Unexpected end of file: token 1 (the count) expected"},
    {" \r\n\t ", false, "Unexpected end of file: token 1 (the count) expected"},
    {"2", false, "Unexpected end of file: token 2 (a[1]) expected"},
    {"2\r\n1", false, "Unexpected end of file: token 3 (a[2]) expected"},
    {"Hello world\n", false, Rule(kCountRule, "Hello")},
    {"-2\n1 2\n", false, Rule(kCountRule, "-2")},
    {"+2\n1 2\n", false, Rule(kCountRule, "+2")},
    {"4294967296\n1 2\n", false, Rule(kCountRule, "4294967296")},
    {"4294967298\n", false, Rule(kCountRule, "4294967298")},
    {"02\n1 2\n", false, Rule(kCountRule, "02")},
    {"00\n", false, Rule(kCountRule, "00")},
    {"2abc\n1 2\n", false, Rule(kCountRule, "2abc")},
    {"2.0\n1 2\n", false, Rule(kCountRule, "2.0")},
    {"2\n1x 2y\n", false, Rule(kFirstRule, "1x")},
    {"2\n2147483648 1\n", false, Rule(kFirstRule, "2147483648")},
    // Twenty digits wrap in 64 bits: 18446744073709551617 would be 1.
    {"2\n18446744073709551617 2\n", false, Rule(kFirstRule, "18446744073709551617")},
    {"18446744073709551618\n1 2\n", false, Rule(kCountRule, "18446744073709551618")},
    {"2\n1 -2\n", false, Rule(kSecondRule, "-2")},
    {"2\n1 02\n", false, Rule(kSecondRule, "02")},
    {"2\n1 2\n3\n", false, "Extra information in the output file: token 4 starts with \"3\""},
    {"2\n1 2 x", false, "Extra information in the output file: token 4 starts with \"x\""},
    {"0\n0\n", false, "Extra information in the output file: token 2 starts with \"0\""},
    {"0 1 2", false, "Extra information in the output file: token 2 starts with \"1\""},
    // Other control bytes are no separators; they show as "?".
    {"2\x0b\n1 2", false, Rule(kCountRule, "2?")},
    {"\x1a", false, Rule(kCountRule, "?")},
    {std::string("2\0", 2), false, Rule(kCountRule, "2?")},
    // DEL and the bytes above ASCII are not printable either.
    {"2\x7f\n", false, Rule(kCountRule, "2?")},
    {"\x7e\x7f\x80\xff", false, Rule(kCountRule, "~???")},
};

TEST(JuryGate, WellFormedAndMalformedOutputsInAnyPieces) {
  for (const GateCase& c : kCases) {
    const std::string expected = c.well_formed ? c.expect : "wrong output format " + c.expect;
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{64}, c.output.size() + 1}) {
      const Gate gate = Pass(c.output, piece);
      const std::string label = "output \"" + c.output + "\" in pieces of " + std::to_string(piece);
      if (c.well_formed) {
        ASSERT_EQ(gate.state, GateState::kWellFormed) << label << ": " << gate.message;
        const checker::Answer& a = gate.answer;
        EXPECT_EQ(std::to_string(a.count) + " " + std::to_string(a.first) + " " + std::to_string(a.second), expected)
            << label;
      } else {
        ASSERT_EQ(gate.state, GateState::kMalformed) << label;
        EXPECT_EQ(gate.message, expected) << label;
      }
    }
  }
}

// `count` separators repeating `pattern`.
std::string Repeat(const std::string& pattern, size_t count) {
  std::string run;
  while (run.size() < count) run += pattern;
  return run.substr(0, count);
}

TEST(JuryGate, SeparatorRunsOfEveryLengthAndMixture) {
  // Runs across the scan's block size, of one separator and of several, so
  // that the block scan and the byte-by-byte tail both meet the end of a
  // run.
  for (const std::string pattern : {" ", "\n", "\r\n", " \t \n"}) {
    for (size_t run = 0; run < 700; run += 13) {
      const std::string output = Repeat(pattern, run) + "2" + Repeat(pattern, run + 1) + "1" + Repeat(pattern, run + 1) + "2";
      const Gate gate = Pass(output + Repeat(pattern, run), 4096);
      ASSERT_EQ(gate.state, GateState::kWellFormed) << "run " << run << ": " << gate.message;
      EXPECT_EQ(gate.answer.second, 2u);
      EXPECT_EQ(Pass(output + Repeat(pattern, run) + "x", 4096).state, GateState::kMalformed) << "run " << run;
    }
  }
  // A byte that is no separator, anywhere in a long run of one separator
  // or of several.
  for (const std::string pattern : {" ", " \r\n"}) {
    const std::string run = Repeat(pattern, 600);
    for (size_t at = 0; at < run.size(); ++at) {
      std::string output = "2 " + run + " 1 2";
      output[2 + at] = '\x0b';
      const Gate gate = Pass(output, 4096);
      ASSERT_EQ(gate.state, GateState::kMalformed) << "at " << at;
      EXPECT_EQ(std::string(gate.message), "wrong output format " + Rule(kFirstRule, "?")) << "at " << at;
    }
  }
}

TEST(JuryGate, StopsReadingAtTheByteThatDecides) {
  struct {
    std::string output;
    size_t looked_at;  // bytes of the piece the gate looked at
  } const cases[] = {
      {"2\n1 2\n3" + std::string(1000, '3'), 7},  // the first byte of a fourth token
      {"0 0" + std::string(1000, ' '), 3},
      // A token longer than any number is cut at the room it is shown in.
      {std::string(5000, '7'), jury::kShownRoom + 1},
  };
  for (const auto& c : cases) {
    Gate gate;
    const size_t looked =
        jury::GateFeed(gate, reinterpret_cast<const uint8_t*>(c.output.data()), c.output.size());
    EXPECT_EQ(looked, c.looked_at) << c.output.substr(0, 10);
    EXPECT_EQ(gate.state, GateState::kMalformed);
  }
  Gate gate;
  const std::string endless(5000, '7');
  jury::GateFeed(gate, reinterpret_cast<const uint8_t*>(endless.data()), endless.size());
  EXPECT_EQ(std::string(gate.message), "wrong output format " + Rule(kCountRule, std::string(jury::kShownRoom, '7') + "..."));
}

TEST(JuryGate, MessagesStayWithinTheirRoom) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i == ' ' || i == '\t' || i == '\r' || i == '\n' ? 'x' : i);
  const Gate gate = Pass(binary, 4096);
  ASSERT_EQ(gate.state, GateState::kMalformed);
  const size_t length = std::strlen(gate.message);
  EXPECT_LT(length, jury::kMessageRoom);
  for (size_t i = 0; i < length; ++i) EXPECT_TRUE(gate.message[i] >= 32 && gate.message[i] <= 126) << "byte " << i;
}

}  // namespace
