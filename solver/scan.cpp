#include "solver/scan.h"

#include "base/byte_source.h"
#include "base/digits.h"

namespace solver {

namespace {

using base::kCtrlZ;
using base::kSpace;

// Before each decimal digit the value so far must be below 2^28 (its top
// four bits clear): then value * 10 + 9 stays within 32 bits. The test
// refuses nothing of the signed range, since a value of 2^28 or more before
// a digit would end above 2^31.
constexpr uint32_t kDecimalLimit = uint32_t{1} << 28;

bool IsDecimalDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1 for any other byte.
int HexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ParseNumber(const uint8_t* token, size_t length, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < length && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  uint32_t magnitude = 0;
  if (i < length && token[i] == '$') {
    ++i;
    if (i == length) return false;
    for (; i < length; ++i) {
      const int digit = HexDigitValue(token[i]);
      if (digit < 0) return false;
      if ((magnitude >> 28) != 0) return false;  // a 1 bit would leave the 32 bits
      magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
    }
    // The bit pattern is taken as signed with no range test; "-" negates it
    // modulo 2^32.
    if (negative) magnitude = 0u - magnitude;
    *value = static_cast<int32_t>(magnitude);
    return true;
  }
  if (i == length) return false;
  for (; i < length; ++i) {
    if (!IsDecimalDigit(token[i])) return false;
    if (magnitude >= kDecimalLimit) return false;
    magnitude = magnitude * 10u + static_cast<uint32_t>(token[i] - '0');
  }
  if (negative) {
    if (magnitude > 2147483648u) return false;
    *value = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  } else {
    if (magnitude > 2147483647u) return false;
    *value = static_cast<int32_t>(magnitude);
  }
  return true;
}

int32_t ScanNumber(base::ByteSource& in, int16_t* code) {
  uint8_t byte = 0;
  bool got = base::SkipSeparators(in, base::Separators::kControlAndSpace, &byte);
  if ((!got && in.refusal == 0) || (got && byte == kCtrlZ)) return 0;

  uint8_t token[kTokenLimit];
  size_t length = 0;
  while (got && byte > kSpace && length < kTokenLimit) {
    token[length++] = byte;
    ++in.next;
    if (length < kTokenLimit) got = base::PeekByte(in, &byte);
  }
  if (!got && in.refusal != 0) {
    *code = in.refusal;
    return 0;
  }
  int32_t value = 0;
  if (!ParseNumber(token, length, &value)) {
    *code = kErrorBadNumber;
    return 0;
  }
  return value;
}

size_t FormatNumber(int64_t value, char (&text)[20]) {
  const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t length = 0;
  if (value < 0) text[length++] = '-';
  // A sign and at most 19 digits: no int64_t magnitude exceeds 2^63.
  return length + base::PutDecimal(magnitude, text + length);
}

}  // namespace solver
