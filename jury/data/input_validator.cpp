// The input validator: a test input is exactly one line "N M" ended by LF,
// N and M in decimal with no sign and no leading zeros, within the task's
// range (jury/data/test_input.h). Reads the input on standard input;
// exit status 42 when it is valid, 43 with the reason on standard output
// when it is not (Kattis' statuses; built with KORVALE_TESTLIB_VALIDATOR
// defined, as a Polygon package builds it, 0 and 3, testlib's). An input
// that cannot be read at all (standard input closed, a directory) says
// nothing of the test: exit status 1 with the error on standard error, in
// either build, so that a fault of the environment never shows as a bad
// test; so does a bounds report that cannot be written
// (jury/data/report.h: "--constraints_file <path>", the one argument
// it reads).
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "jury/data/report.h"
#include "jury/data/test_input.h"
#include "task/task.h"

namespace {

#ifdef KORVALE_TESTLIB_VALIDATOR
constexpr int kValid = 0;
constexpr int kInvalid = 3;
#else
constexpr int kValid = 42;
constexpr int kInvalid = 43;
#endif
constexpr int kUnreadable = 1;

}  // namespace

int main(int argc, char** argv) {
  const char* bounds_path = jury::BoundsPath(argc, argv);
  // No more than the room: an input that fills it is too long whatever
  // follows.
  uint8_t input[jury::kTestInputRoom];
  size_t length = 0;
  while (length < sizeof input) {
    const ssize_t got = read(0, input + length, sizeof input - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) jury::Finish(kUnreadable, 2, "input_validator: cannot read the input: ", std::strerror(errno));
    if (got == 0) break;
    length += static_cast<size_t>(got);
  }
  const jury::TestInputCheck check = jury::CheckTestInput(input, length);
  if (!check.valid) jury::Finish(kInvalid, 1, check.reason, "");
  if (bounds_path != nullptr) {
    const jury::Bound bounds[] = {
        {"N", check.n, task::kLowestIndex, task::kHighestIndex},
        {"M", check.m, task::kLowestValue, task::kHighestValue},
    };
    if (!jury::ReportBounds(bounds_path, "validator", bounds, 2)) {
      jury::Finish(kUnreadable, 2, "input_validator: the bounds report cannot be written: ", std::strerror(errno));
    }
  }
  return kValid;
}
