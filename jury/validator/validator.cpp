// The input validator: a test input is exactly one line "N M" ended by LF
// (the line end of today's package formats), N and M in decimal with no sign
// and no leading zeros, within the task's range (task/task.h). Reads the
// input on standard input; exit status 42 when it is valid, 43 with the
// reason on standard output when it is not (Kattis' statuses; built with
// KORVALE_TESTLIB_VALIDATOR defined, as a Polygon package builds it, 0 and 3,
// testlib's). Arguments are ignored.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "task/task.h"

namespace {

#ifdef KORVALE_TESTLIB_VALIDATOR
constexpr int kValid = 0;
constexpr int kInvalid = 3;
#else
constexpr int kValid = 42;
constexpr int kInvalid = 43;
#endif

// Room for more bytes than any valid input has: an input that fills it is
// too long.
constexpr size_t kInputRoom = 32;
uint8_t input[kInputRoom];
size_t input_length = 0;
size_t at = 0;

struct Field {
  uint64_t lowest;
  uint64_t highest;
  const char* missing;
  const char* leading_zero;
  const char* name;  // for "<name> is not between <lowest> and <highest>"
};

constexpr Field kN{task::kLowestIndex, task::kHighestIndex, "N is missing or is not a decimal number\n",
                   "N has a leading zero\n", "N"};
constexpr Field kM{task::kLowestValue, task::kHighestValue, "M is missing or is not a decimal number\n",
                   "M has a leading zero\n", "M"};

[[noreturn]] void Reject(const char* reason) {
  const ssize_t ignored = write(1, reason, std::strlen(reason));
  (void)ignored;
  _exit(kInvalid);
}

void ReadInput() {
  while (input_length < kInputRoom) {
    const ssize_t got = read(0, input + input_length, kInputRoom - input_length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Reject("the input cannot be read\n");
    if (got == 0) return;
    input_length += static_cast<size_t>(got);
  }
  Reject("the input is longer than one line \"N M\"\n");
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RejectRange(const Field& field) {
  char reason[64];
  size_t length = 0;
  const auto put = [&](const char* text) {
    for (; *text != '\0'; ++text) reason[length++] = *text;
  };
  put(field.name);
  put(" is not between ");
  length += task::PutDecimal(field.lowest, reason + length);
  put(" and ");
  length += task::PutDecimal(field.highest, reason + length);
  put("\n");
  reason[length] = '\0';
  Reject(reason);
}

void Number(const Field& field) {
  if (at == input_length || !IsDigit(input[at])) Reject(field.missing);
  if (input[at] == '0' && at + 1 < input_length && IsDigit(input[at + 1])) Reject(field.leading_zero);
  uint64_t value = 0;
  for (; at < input_length && IsDigit(input[at]); ++at) {
    value = value * 10u + static_cast<uint64_t>(input[at] - '0');
    if (value > field.highest) RejectRange(field);
  }
  if (value < field.lowest) RejectRange(field);
}

void Expect(uint8_t byte, const char* reason) {
  if (at == input_length || input[at] != byte) Reject(reason);
  ++at;
}

}  // namespace

int main() {
  ReadInput();
  Number(kN);
  Expect(' ', "N is not followed by one space\n");
  Number(kM);
  Expect('\n', "M is not followed by a line feed\n");
  if (at != input_length) Reject("the line \"N M\" is followed by more input\n");
  return kValid;
}
