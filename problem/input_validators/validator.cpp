// jury/data/input_validator.cpp and the project files it reaches, as one translation unit,
// made by jury/one_file from the project's sources: fixes belong there.
#if __cplusplus >= 201703L
#define KORVALE_INLINE_VARIABLE inline
#else
#define KORVALE_INLINE_VARIABLE __attribute__((unused))
#endif
// ==== base/digits.h
// Numbers as text, for every layer that writes one: decimal digits for
// counts, codes and process numbers, hexadecimal words for the failure
// locations the programs show.

#include <cstddef>
#include <cstdint>

namespace base {

// Writes the decimal digits of `value`, no leading zeros (a single 0 for
// zero), at `at`, which has room for them (20 at the most); returns how many.
inline size_t PutDecimal(uint64_t value, char* at) {
  char reversed[20];
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10u);
    value /= 10u;
  } while (value != 0);
  for (size_t i = 0; i < count; ++i) at[i] = reversed[count - 1 - i];
  return count;
}

// Writes `word` as four upper-case hexadecimal digits at `at`.
inline void PutHexWord(uint16_t word, char* at) {
  for (unsigned i = 0; i < 4; ++i) at[i] = "0123456789ABCDEF"[(static_cast<unsigned>(word) >> (12 - 4 * i)) & 0xFu];
}

}  // namespace base
// ==== jury/data/report.h
// How the package's validators report. The one way out but a file that
// holds: its words in one write, then its status. And the bounds report: a
// package tool passes
// "--constraints_file <path>" to learn the bounds a validator holds a file to:
// for a file it takes, the validator writes there one line per field,
//   <place> <name> <hit low> <hit high> <value> <value> <low> <high>
// and the tool merges the lines of every test. The validators read no other
// argument, so that a judge's own flags are ignored.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>


namespace jury {

// `text`, `detail` and a line end in one write to `fd`, then `status`.
[[noreturn]] inline void Finish(int status, int fd, const char* text, const char* detail) {
  char line[160];
  size_t length = 0;
  for (const char* part : {text, detail}) {
    for (; *part != '\0' && length + 1 < sizeof line; ++part) line[length++] = *part;
  }
  line[length++] = '\n';
  const ssize_t ignored = write(fd, line, length);
  (void)ignored;
  _exit(status);
}

// The path after "--constraints_file" among the arguments, or nullptr.
inline const char* BoundsPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--constraints_file") == 0) return argv[i + 1];
  }
  return nullptr;
}

struct Bound {
  const char* name;
  uint64_t value;
  uint64_t low;
  uint64_t high;
};

// Room for one line of the report: its place and name, at most 24 bytes
// each, and four numbers of at most 20 digits.
KORVALE_INLINE_VARIABLE constexpr size_t kBoundLineRoom = 2 * 24 + 8 + 4 * 21;

// Writes the report of `count` bounds to `path`; false when it cannot be
// written, which is a failure of the validator, not a refusal of the file.
inline bool ReportBounds(const char* path, const char* validator, const Bound* bounds, size_t count) {
  char report[4 * kBoundLineRoom];
  size_t length = 0;
  const auto put = [&](const char* text) {
    while (*text != '\0') report[length++] = *text++;
  };
  for (size_t i = 0; i < count && i < 4; ++i) {
    const Bound& b = bounds[i];
    put(validator);
    put(":");
    put(b.name);
    put(" ");
    put(b.name);
    put(b.value == b.low ? " 1" : " 0");
    put(b.value == b.high ? " 1" : " 0");
    const uint64_t numbers[] = {b.value, b.value, b.low, b.high};
    for (const uint64_t number : numbers) {
      put(" ");
      length += base::PutDecimal(number, report + length);
    }
    put("\n");
  }
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, report, length) == static_cast<ssize_t>(length);
  return close(fd) == 0 && written;
}

}  // namespace jury
// ==== jury/data/test_input.h
// The form of a test input, as the package's input validator requires it and
// the jury's adapters read it: exactly one line "N M" ended by LF (the line end
// of today's package formats), N and M in decimal with no sign and no leading
// zeros, within the task's range (task/task.h). The adapters also take the
// line ended by CR LF, as a system that converts its tests' line ends leaves
// it; the validator holds the package's own bytes to LF.

#include <cstddef>
#include <cstdint>

namespace jury {

// Room for more bytes than any valid test input has: an input that fills it
// is too long, and no reader needs to take more of it.
KORVALE_INLINE_VARIABLE constexpr size_t kTestInputRoom = 32;

struct TestInputCheck {
  bool valid;
  uint16_t n;
  uint32_t m;
  // For an input that is not valid, why, as one line without its end.
  char reason[64];
};

enum class LineEnd : uint8_t {
  kLineFeed,        // LF only: the package's own form
  kLineFeedOrCrLf,  // LF, or CR LF as a converted copy has it
};

// Checks the first `length` bytes of a test input, all of it when `length`
// is below kTestInputRoom, its line ended as `ends` allows.
TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length, LineEnd ends = LineEnd::kLineFeed);

}  // namespace jury
// ==== task/task.h
// The task both programs work on: the two file names each program spells, the
// sequence rule a[i] = a[i-1] + a[i-2] and the Fibonacci numbers behind the
// coefficient identity a[N] = F(N-2) * a[1] + F(N-1) * a[2].

#include <cstdint>

namespace task {

// Task file and answer file, as the solver and the checker spell them. Each
// pair names one file: names meet without regard to letter case (host::FindEntry).
KORVALE_INLINE_VARIABLE constexpr char kSolverTaskName[] = "korvale.in";
KORVALE_INLINE_VARIABLE constexpr char kSolverAnswerName[] = "korvale.out";
KORVALE_INLINE_VARIABLE constexpr char kCheckerTaskName[] = "Korvale.IN";
KORVALE_INLINE_VARIABLE constexpr char kCheckerAnswerName[] = "Korvale.OUT";

// The sequence rule: the term that follows a and b.
constexpr uint64_t NextTerm(uint64_t a, uint64_t b) { return a + b; }

// The term `steps` on from the two consecutive terms a and b; one return
// statement, so that a C++11 compiler takes it as constexpr too.
constexpr uint64_t TermAfter(uint32_t steps, uint64_t a, uint64_t b) {
  return steps == 0 ? a : TermAfter(steps - 1, b, NextTerm(a, b));
}

// F(k) with F(0) = 0, F(1) = 1; exact for k <= 93, the last that fits 64 bits.
constexpr uint64_t Fib(uint32_t k) { return TermAfter(k, 0, 1); }

// A failure point's fixed place, as both programs show it in their failure
// messages: two 16-bit words, a segment and an offset.
struct Location {
  uint16_t segment;
  uint16_t offset;
};

// The largest index whose F still fits a signed 32-bit M: F(46) = 1836311903.
// Past it, F(N) (the smallest a[N], reached from a[1] = a[2] = 1) exceeds every
// M either program reads into a signed cell.
KORVALE_INLINE_VARIABLE constexpr int32_t kLastIndexBelowInt32 = 46;

// The largest index whose F still fits an unsigned 32-bit M: F(47) =
// 2971215073. Past it, F(N) exceeds every M the checker reads.
KORVALE_INLINE_VARIABLE constexpr int32_t kLastIndexBelowUint32 = 47;

// The range of the task's inputs: 3 <= N <= 46 and 1 <= M <= 2147483647.
KORVALE_INLINE_VARIABLE constexpr int32_t kLowestIndex = 3;
KORVALE_INLINE_VARIABLE constexpr int32_t kHighestIndex = kLastIndexBelowInt32;
KORVALE_INLINE_VARIABLE constexpr int32_t kLowestValue = 1;
KORVALE_INLINE_VARIABLE constexpr int32_t kHighestValue = 2147483647;

}  // namespace task
// ==== jury/data/test_input.cpp

#include <cstring>


namespace jury {

namespace {

struct TestInputField {
  uint64_t lowest;
  uint64_t highest;
  const char* name;
};

constexpr TestInputField kIndexField{task::kLowestIndex, task::kHighestIndex, "N"};
constexpr TestInputField kValueField{task::kLowestValue, task::kHighestValue, "M"};

// The check under way: the bytes, how far it has read, and its result.
struct TestInputScan {
  const uint8_t* bytes;
  size_t length;
  size_t at;
  TestInputCheck check;
};

bool IsDecimalDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Records why the input is not valid, in two parts; returns false.
bool Refuse(TestInputScan& s, const char* first, const char* second = "") {
  s.check.valid = false;
  const size_t first_length = std::strlen(first);
  std::memcpy(s.check.reason, first, first_length);
  std::memcpy(s.check.reason + first_length, second, std::strlen(second) + 1);
  return false;
}

bool RefuseRange(TestInputScan& s, const TestInputField& field) {
  char range[sizeof " is not between 4294967295 and 4294967295"] = " is not between ";
  size_t length = std::strlen(range);
  length += base::PutDecimal(field.lowest, range + length);
  std::memcpy(range + length, " and ", 5);
  length += 5;
  length += base::PutDecimal(field.highest, range + length);
  range[length] = '\0';
  return Refuse(s, field.name, range);
}

bool ReadField(TestInputScan& s, const TestInputField& field, uint64_t* value) {
  if (s.at == s.length || !IsDecimalDigit(s.bytes[s.at])) {
    return Refuse(s, field.name, " is missing or is not a decimal number");
  }
  if (s.bytes[s.at] == '0' && s.at + 1 < s.length && IsDecimalDigit(s.bytes[s.at + 1])) {
    return Refuse(s, field.name, " has a leading zero");
  }
  *value = 0;
  for (; s.at < s.length && IsDecimalDigit(s.bytes[s.at]); ++s.at) {
    *value = *value * 10u + static_cast<uint64_t>(s.bytes[s.at] - '0');
    if (*value > field.highest) return RefuseRange(s, field);
  }
  return *value >= field.lowest || RefuseRange(s, field);
}

bool ExpectByte(TestInputScan& s, uint8_t byte, const char* reason) {
  if (s.at == s.length || s.bytes[s.at] != byte) return Refuse(s, reason);
  ++s.at;
  return true;
}

// Steps over a CR that `ends` allows: only one just before the line's LF,
// so that a CR alone, or one more, leaves the line unended. Always true.
bool SkipCrBeforeLf(TestInputScan& s, LineEnd ends) {
  const bool cr_lf = s.length - s.at >= 2 && s.bytes[s.at] == '\r' && s.bytes[s.at + 1] == '\n';
  if (ends == LineEnd::kLineFeedOrCrLf && cr_lf) ++s.at;
  return true;
}

}  // namespace

TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length, LineEnd ends) {
  TestInputScan s{bytes, length, 0, {true, 0, 0, {}}};
  if (length >= kTestInputRoom) {
    Refuse(s, "the input is longer than one line \"N M\"");
    return s.check;
  }
  uint64_t n = 0;
  uint64_t m = 0;

  // The first fault found is the reason given.
  if (ReadField(s, kIndexField, &n) && ExpectByte(s, ' ', "N is not followed by one space") &&
      ReadField(s, kValueField, &m) && SkipCrBeforeLf(s, ends) && ExpectByte(s, '\n', "M is not followed by a line feed")) {
    if (s.at != s.length) {
      Refuse(s, "the line \"N M\" is followed by more input");
    } else {
      s.check.n = static_cast<uint16_t>(n);
      s.check.m = static_cast<uint32_t>(m);
    }
  }
  return s.check;
}

}  // namespace jury
// ==== jury/data/input_validator.cpp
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
