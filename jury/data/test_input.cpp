#include "jury/data/test_input.h"

#include <cstring>

#include "base/digits.h"
#include "task/task.h"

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
