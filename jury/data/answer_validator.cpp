// The answer validator: a jury's answer is the number of pairs on one line
// and, when it is not 0, one pair "a[1] a[2]" on a second, each line ended by
// LF, every number in decimal with no sign and no leading zeros; the number
// is the checker's own count for the test, and the pair a solution of it.
// Called as a package tool calls one: the test input's path, then the
// answer on standard input. Exit status 42 when the answer holds, 43 with
// the reason on standard output when it does not; 1 with the error on
// standard error when the test input or the answer cannot be read or the
// test input is not valid (the input validator's verdict, not this one's),
// or when the bounds report cannot be written (jury/data/report.h).
// The answer's numbers have no bounds of their own, only the test's count
// and its solutions, so the report of an answer that holds is empty.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "checker/verdict.h"
#include "jury/data/report.h"
#include "jury/data/test_input.h"
#include "task/task.h"

namespace {

constexpr int kHolds = 42;
constexpr int kFails = 43;
constexpr int kCannotJudge = 1;

// Room for more bytes than any answer has: the longest is a 10-digit count
// and two 10-digit seeds with their separators.
constexpr size_t kAnswerRoom = 40;

[[noreturn]] void Fail(const char* reason) { jury::Finish(kFails, 1, reason, ""); }

// Up to `room` bytes of `fd` into `bytes`; how many, or ends the run.
size_t ReadAll(int fd, uint8_t* bytes, size_t room, const char* what) {
  size_t length = 0;
  while (length < room) {
    const ssize_t got = read(fd, bytes + length, room - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) jury::Finish(kCannotJudge, 2, what, std::strerror(errno));
    if (got == 0) break;
    length += static_cast<size_t>(got);
  }
  return length;
}

// The answer's bytes, read front to back.
struct Cursor {
  const uint8_t* bytes;
  size_t length;
  size_t at;
};

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

// A decimal of at most 10 digits, no leading zero, at most 4294967295, then
// the byte `end`; `what` names it in the reason.
uint32_t Number(Cursor& c, uint8_t end, const char* what) {
  const size_t first = c.at;
  uint64_t value = 0;
  while (c.at < c.length && IsDigit(c.bytes[c.at]) && c.at - first < 11) {
    value = value * 10 + (c.bytes[c.at] - '0');
    ++c.at;
  }
  const size_t digits = c.at - first;
  if (digits == 0) jury::Finish(kFails, 1, "expected a decimal: ", what);
  if (digits > 1 && c.bytes[first] == '0') jury::Finish(kFails, 1, "a leading zero: ", what);
  if (digits > 10 || value > UINT32_MAX) jury::Finish(kFails, 1, "too large: ", what);
  if (c.at == c.length || c.bytes[c.at] != end) {
    jury::Finish(kFails, 1, end == '\n' ? "expected a line end after " : "expected one space after ", what);
  }
  ++c.at;
  return static_cast<uint32_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) jury::Finish(kCannotJudge, 2, "usage: answer_validator <test input> < <answer>", "");
  const char* bounds_path = jury::BoundsPath(argc, argv);

  uint8_t input[jury::kTestInputRoom];
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) jury::Finish(kCannotJudge, 2, "answer_validator: cannot open the test input: ", std::strerror(errno));
  const size_t input_length = ReadAll(fd, input, sizeof input, "answer_validator: cannot read the test input: ");
  close(fd);
  const jury::TestInputCheck test = jury::CheckTestInput(input, input_length);
  if (!test.valid) jury::Finish(kCannotJudge, 2, "answer_validator: the test input is not valid: ", test.reason);

  uint8_t answer[kAnswerRoom];
  const size_t length = ReadAll(0, answer, sizeof answer, "answer_validator: cannot read the answer: ");
  if (length == sizeof answer) Fail("more than an answer");
  Cursor c{answer, length, 0};
  const uint32_t count = Number(c, '\n', "the count");
  const uint32_t expected = checker::GuardedExpectedCount(test.n, test.m);
  if (count != expected) Fail("the count is not the test's");
  if (count != 0) {
    const uint32_t a1 = Number(c, ' ', "a[1]");
    const uint32_t a2 = Number(c, '\n', "a[2]");
    const uint64_t term = task::Fib(test.n - 2u) * a1 + task::Fib(test.n - 1u) * a2;
    if (a1 == 0 || a2 == 0 || term != test.m) Fail("the pair is not a solution");
  }
  if (c.at != length) Fail("more after the answer");
  if (bounds_path != nullptr) {
    if (!jury::ReportBounds(bounds_path, "answer_validator", nullptr, 0)) {
      jury::Finish(kCannotJudge, 2, "answer_validator: the bounds report cannot be written: ", std::strerror(errno));
    }
  }
  return kHolds;
}
