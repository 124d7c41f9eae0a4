// The input validator: a test input is exactly one line "N M" ended by LF,
// N and M in decimal with no sign and no leading zeros, within the task's
// range (jury/validator/test_input.h). Reads the input on standard input;
// exit status 42 when it is valid, 43 with the reason on standard output
// when it is not (Kattis' statuses; built with KORVALE_TESTLIB_VALIDATOR
// defined, as a Polygon package builds it, 0 and 3, testlib's). Of the
// arguments only "--constraints_file <path>" is read, which a package tool
// passes to learn the bounds the validator holds the input to: for a valid
// input it writes there a line for N and one for M, each
//   <place> <name> <hit low> <hit high> <value> <value> <low> <high>
// (the tool merges the lines of every test). Other arguments, such as a
// judge's flags, are ignored.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "jury/validator/test_input.h"
#include "task/task.h"

namespace {

#ifdef KORVALE_TESTLIB_VALIDATOR
constexpr int kValid = 0;
constexpr int kInvalid = 3;
#else
constexpr int kValid = 42;
constexpr int kInvalid = 43;
#endif

[[noreturn]] void Reject(const char* reason) {
  // The reason and its line end in one write.
  char line[sizeof jury::TestInputCheck::reason + 1];
  const size_t length = std::strlen(reason);
  std::memcpy(line, reason, length + 1);
  line[length] = '\n';
  const ssize_t ignored = write(1, line, length + 1);
  (void)ignored;
  _exit(kInvalid);
}

// `value` in decimal at `out`; returns the end.
char* PutDecimal(char* out, int64_t value) {
  char digits[20];
  size_t count = 0;
  uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *out++ = '-';
  while (count > 0) *out++ = digits[--count];
  return out;
}

// `text` without its terminating NUL at `out`; returns the end.
char* PutText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

// One line of the bounds report for the field `name` holding `value`.
char* PutBound(char* out, const char* name, int64_t value, int64_t low, int64_t high) {
  out = PutText(out, "validator:");
  for (int copy = 0; copy < 2; ++copy) {
    out = PutText(out, name);
    *out++ = ' ';
  }
  *out++ = value == low ? '1' : '0';
  *out++ = ' ';
  *out++ = value == high ? '1' : '0';
  const int64_t numbers[] = {value, value, low, high};
  for (const int64_t number : numbers) {
    *out++ = ' ';
    out = PutDecimal(out, number);
  }
  *out++ = '\n';
  return out;
}

// Writes the bounds report to `path`; a report that cannot be written is a
// failure of the validator, not a refusal of the input.
void ReportBounds(const char* path, const jury::TestInputCheck& check) {
  char report[192];
  char* end = PutBound(report, "N", check.n, task::kLowestIndex, task::kHighestIndex);
  end = PutBound(end, "M", check.m, task::kLowestValue, task::kHighestValue);
  const size_t length = static_cast<size_t>(end - report);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool written = fd >= 0 && write(fd, report, length) == static_cast<ssize_t>(length);
  if (fd < 0 || close(fd) != 0 || !written) {
    static constexpr char kFailed[] = "the bounds report cannot be written\n";
    const ssize_t ignored = write(2, kFailed, sizeof kFailed - 1);
    (void)ignored;
    _exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* bounds_path = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--constraints_file") == 0) bounds_path = argv[i + 1];
  }
  // No more than the room: an input that fills it is too long whatever
  // follows.
  uint8_t input[jury::kTestInputRoom];
  size_t length = 0;
  while (length < sizeof input) {
    const ssize_t got = read(0, input + length, sizeof input - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Reject("the input cannot be read");
    if (got == 0) break;
    length += static_cast<size_t>(got);
  }
  const jury::TestInputCheck check = jury::CheckTestInput(input, length);
  if (!check.valid) Reject(check.reason);
  if (bounds_path != nullptr) ReportBounds(bounds_path, check);
  return kValid;
}
