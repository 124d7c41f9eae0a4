// The rule for a test input, one line "N M" (jury/data/test_input.h), as
// one table for the three that hold to it: the form's own check
// (jury_core_test), the input validator (jury_data_test) and every adapter
// under every system (jury_protocol_test). The input validator takes the
// line ended by LF only; the adapters take a CR LF end too, as a system
// that converts its tests' line ends gives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jury/data/test_input.h"

namespace tests {

struct InputLineCase {
  std::string input;
  // Why the input validator refuses it, and why the adapters do, in the
  // words of both; nullptr where it is taken.
  const char* validator_reason;
  const char* adapter_reason;
  // What a line that is taken says.
  uint16_t n;
  uint32_t m;
};

inline std::vector<InputLineCase> InputLineCases() {
  const char* const no_n = "N is missing or is not a decimal number";
  const char* const no_m = "M is missing or is not a decimal number";
  const char* const no_space = "N is not followed by one space";
  const char* const no_lf = "M is not followed by a line feed";
  const char* const more = "the line \"N M\" is followed by more input";
  const char* const too_long = "the input is longer than one line \"N M\"";
  const char* const range_n = "N is not between 3 and 46";
  const char* const range_m = "M is not between 1 and 2147483647";
  const char* const zero_n = "N has a leading zero";
  const char* const zero_m = "M has a leading zero";
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  return {
      {"4 5\n", nullptr, nullptr, 4, 5},
      {"3 1\n", nullptr, nullptr, 3, 1},
      {"46 2147483647\n", nullptr, nullptr, 46, 2147483647u},
      {"10 1000000000\n", nullptr, nullptr, 10, 1000000000u},
      {"4 5\r\n", no_lf, nullptr, 4, 5},
      {"", no_n, no_n, 0, 0},
      {" 4 5\n", no_n, no_n, 0, 0},
      {"+4 5\n", no_n, no_n, 0, 0},
      {"-4 5\n", no_n, no_n, 0, 0},
      {"04 5\n", zero_n, zero_n, 0, 0},
      {"0000000004 0000000005\n", zero_n, zero_n, 0, 0},
      {"0 5\n", range_n, range_n, 0, 0},
      {"2 5\n", range_n, range_n, 0, 0},
      {"47 5\n", range_n, range_n, 0, 0},
      // 4 in 16 bits, and in 64.
      {"65540 5\n", range_n, range_n, 0, 0},
      {"18446744073709551620 5\n", range_n, range_n, 0, 0},
      {"4", no_space, no_space, 0, 0},
      {"5", no_space, no_space, 0, 0},
      {"4\n", no_space, no_space, 0, 0},
      {"4\t5\n", no_space, no_space, 0, 0},
      {"4\n5\n", no_space, no_space, 0, 0},
      {"4\r\n5\r\n", no_space, no_space, 0, 0},
      {"4  5\n", no_m, no_m, 0, 0},
      {"4 -5\n", no_m, no_m, 0, 0},
      {"5 abc\n", no_m, no_m, 0, 0},
      {"4 05\n", zero_m, zero_m, 0, 0},
      {"4 05", zero_m, zero_m, 0, 0},
      {"4 0\n", range_m, range_m, 0, 0},
      {"4 0", range_m, range_m, 0, 0},
      {"4 2147483648\n", range_m, range_m, 0, 0},
      {"4 99999999999999999999\n", range_m, range_m, 0, 0},
      {"4 5", no_lf, no_lf, 0, 0},
      {"4 5\r", no_lf, no_lf, 0, 0},
      {"4 5\r\r\n", no_lf, no_lf, 0, 0},
      {"4 5 \n", no_lf, no_lf, 0, 0},
      {"4 5 \r\n", no_lf, no_lf, 0, 0},
      {"4 5x\n", no_lf, no_lf, 0, 0},
      {"4 5 junk\n", no_lf, no_lf, 0, 0},
      {"4 5\r\n\r\n", no_lf, more, 0, 0},
      {"4 5\n\n", more, more, 0, 0},
      {"4 5\n\r", more, more, 0, 0},
      {"4 5\n\r\n", more, more, 0, 0},
      {"4 5\n4 5\n", more, more, 0, 0},
      {"4 5\nxyz", more, more, 0, 0},
      {std::string("4 5\n\0", 5), more, more, 0, 0},
      // No valid line is that long, whatever its end.
      {"4 5" + std::string(jury::kTestInputRoom - 4, ' ') + "\n", too_long, too_long, 0, 0},
      {"4 5\n" + std::string(200, 'x'), too_long, too_long, 0, 0},
      {binary, too_long, too_long, 0, 0},
  };
}

}  // namespace tests
