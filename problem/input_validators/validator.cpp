// jury/validator/validator.cpp and the project files it reaches, as one translation unit,
// made by jury/one_file from the project's sources: fixes belong there.
// ==== jury/validator/test_input.h
// The form of a test input, as the package's input validator requires it and
// the jury's entries read it: exactly one line "N M" ended by LF (the line end
// of today's package formats), N and M in decimal with no sign and no leading
// zeros, within the task's range (task/task.h).

#include <cstddef>
#include <cstdint>

namespace jury {

// Room for more bytes than any valid test input has: an input that fills it
// is too long, and no reader needs to take more of it.
inline constexpr size_t kTestInputRoom = 32;

struct TestInputCheck {
  bool valid;
  uint16_t n;
  uint32_t m;
  // For an input that is not valid, why, as one line without its end.
  char reason[64];
};

// Checks the first `length` bytes of a test input, all of it when `length`
// is below kTestInputRoom.
TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length);

}  // namespace jury
// ==== task/task.h
// The task both programs work on: the two file names each program spells, the
// sequence rule a[i] = a[i-1] + a[i-2] and the Fibonacci numbers behind the
// coefficient identity a[N] = F(N-2) * a[1] + F(N-1) * a[2].

#include <cstddef>
#include <cstdint>

namespace task {

// Task file and answer file, as the solver and the checker spell them. Each
// pair names one file: names meet without regard to letter case (host::FindEntry).
inline constexpr char kSolverTaskName[] = "korvale.in";
inline constexpr char kSolverAnswerName[] = "korvale.out";
inline constexpr char kCheckerTaskName[] = "Korvale.IN";
inline constexpr char kCheckerAnswerName[] = "Korvale.OUT";

// The sequence rule: the term that follows a and b.
constexpr uint64_t NextTerm(uint64_t a, uint64_t b) { return a + b; }

// F(k) with F(0) = 0, F(1) = 1; exact for k <= 93, the last that fits 64 bits.
constexpr uint64_t Fib(uint32_t k) {
  uint64_t a = 0;
  uint64_t b = 1;
  for (uint32_t i = 0; i < k; ++i) {
    const uint64_t next = NextTerm(a, b);
    a = b;
    b = next;
  }
  return a;
}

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

// A failure point's fixed place, as both programs show it in their failure
// messages: two 16-bit words, a segment and an offset.
struct Location {
  uint16_t segment;
  uint16_t offset;
};

// The largest index whose F still fits a signed 32-bit M: F(46) = 1836311903.
// Past it, F(N) (the smallest a[N], reached from a[1] = a[2] = 1) exceeds every
// M either program reads into a signed cell.
inline constexpr int32_t kLastIndexBelowInt32 = 46;

// The largest index whose F still fits an unsigned 32-bit M: F(47) =
// 2971215073. Past it, F(N) exceeds every M the checker reads.
inline constexpr int32_t kLastIndexBelowUint32 = 47;

// The range of the task's inputs: 3 <= N <= 46 and 1 <= M <= 2147483647.
inline constexpr int32_t kLowestIndex = 3;
inline constexpr int32_t kHighestIndex = kLastIndexBelowInt32;
inline constexpr int32_t kLowestValue = 1;
inline constexpr int32_t kHighestValue = 2147483647;

}  // namespace task
// ==== jury/validator/test_input.cpp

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
  length += task::PutDecimal(field.lowest, range + length);
  std::memcpy(range + length, " and ", 5);
  length += 5;
  length += task::PutDecimal(field.highest, range + length);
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

}  // namespace

TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length) {
  TestInputScan s{bytes, length, 0, {true, 0, 0, {}}};
  if (length >= kTestInputRoom) {
    Refuse(s, "the input is longer than one line \"N M\"");
    return s.check;
  }
  uint64_t n = 0;
  uint64_t m = 0;
  // The first fault found is the reason given.
  if (ReadField(s, kIndexField, &n) && ExpectByte(s, ' ', "N is not followed by one space") &&
      ReadField(s, kValueField, &m) && ExpectByte(s, '\n', "M is not followed by a line feed")) {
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
// ==== jury/validator/validator.cpp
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
