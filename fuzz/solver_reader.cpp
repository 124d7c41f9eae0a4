// The solver's number reader on arbitrary bytes. For every input:
// - each read gives a value and no code, or 0 and code 106 (the source never
//   fails), and stops where the token rules say: blanks (bytes 0 to 32 but
//   26) skipped, a token of at most 32 bytes above 32, byte 26 and the end of
//   the file read as 0 without consuming anything;
// - the value is the one the token stands for (decimal, or "$" and hex);
// - the reader takes only bytes the source delivered: the rest of the buffer
//   is poisoned, so a look at it is an AddressSanitizer report;
// - the reads come out the same for a large buffer filled at once and for a
//   small one filled a few bytes at a time;
// - a value read, written back by FormatNumber, reads back the same.
#include <algorithm>
#include <vector>

#include "fuzz/source.h"
#include "solver/scan.h"
#include "base/byte_source.h"

namespace {

using fuzz::Require;

// The value a token stands for: false when it is no number of the signed
// 32-bit range. Worked out apart from the reader, with a 64-bit value that
// stops growing once it is out of range.
bool TokenValue(const uint8_t* token, size_t length, int32_t* value) {
  size_t i = 0;
  const bool negative = length > 0 && token[0] == '-';
  if (length > 0 && (token[0] == '+' || token[0] == '-')) i = 1;
  const bool hex = i < length && token[i] == '$';
  if (hex) ++i;
  if (i == length) return false;
  uint64_t v = 0;
  for (; i < length; ++i) {
    const uint8_t c = token[i];
    uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10u;
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10u;
    } else {
      return false;
    }
    v = std::min<uint64_t>(v * (hex ? 16 : 10) + digit, uint64_t{1} << 40);
  }
  if (hex) {
    if (v > 0xFFFFFFFFu) return false;
    const uint32_t bits = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    *value = static_cast<int32_t>(bits);
    return true;
  }
  if (v > (negative ? 2147483648u : 2147483647u)) return false;
  *value = static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  return true;
}

struct Read {
  int32_t value;
  int16_t code;
  size_t end;  // bytes consumed after the read
  bool operator==(const Read& other) const {
    return value == other.value && code == other.code && end == other.end;
  }
};

// Reads until a code, the end of the file or byte 26, checking each read
// against the token rules.
std::vector<Read> ReadAll(const uint8_t* data, size_t size, size_t capacity, size_t chunk) {
  memory::Source source = fuzz::Over(data, size, chunk, false);
  fuzz::Buffer buffer(capacity);
  base::ByteSource in{fuzz::Fill, &source, buffer.data(), capacity};
  std::vector<Read> reads;
  size_t at = 0;
  for (;;) {
    int16_t code = 0;
    const int32_t value = solver::ScanNumber(in, &code);
    Require(in.next <= in.filled && in.filled <= capacity);
    const size_t end = source.at - (in.filled - in.next);
    reads.push_back({value, code, end});

    size_t start = at;
    while (start < size && data[start] <= 32 && data[start] != 26) ++start;
    if (start == size || data[start] == 26) {
      Require(value == 0 && code == 0 && end == start);
      // There it stays: the next read gives 0 again and consumes nothing.
      Require(solver::ScanNumber(in, &code) == 0 && code == 0);
      Require(source.at - (in.filled - in.next) == end);
      break;
    }
    size_t stop = start;
    while (stop < size && data[stop] > 32 && stop - start < solver::kTokenLimit) ++stop;
    Require(end == stop);
    int32_t expected = 0;
    if (!TokenValue(data + start, stop - start, &expected)) {
      Require(value == 0 && code == solver::kErrorBadNumber);
      break;
    }
    Require(code == 0 && value == expected);

    char text[20];
    const size_t length = solver::FormatNumber(value, text);
    int32_t again = 0;
    Require(solver::ParseNumber(reinterpret_cast<const uint8_t*>(text), length, &again) && again == value);
    at = end;
  }
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes pick the small buffer and how many bytes a fill
  // gives; the rest is the file.
  if (size < 2) return 0;
  const size_t capacity = 1u + data[0];
  const size_t chunk = 1u + data[1] % capacity;
  const std::vector<Read> whole = ReadAll(data + 2, size - 2, 1u << 16, size);
  const std::vector<Read> pieces = ReadAll(data + 2, size - 2, capacity, chunk);
  Require(whole == pieces);
  return 0;
}
