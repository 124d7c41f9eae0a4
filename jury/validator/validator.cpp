// The input validator: a test input is exactly one line "N M" ended by LF,
// N and M in decimal with no sign and no leading zeros, within the task's
// range (jury/validator/test_input.h). Reads the input on standard input;
// exit status 42 when it is valid, 43 with the reason on standard output
// when it is not (Kattis' statuses; built with KORVALE_TESTLIB_VALIDATOR
// defined, as a Polygon package builds it, 0 and 3, testlib's). Arguments
// are ignored.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "jury/validator/test_input.h"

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

}  // namespace

int main() {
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
  return kValid;
}
