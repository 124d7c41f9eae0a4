// The checker's number reader on arbitrary bytes, which the judged program
// wrote and so may be anything. For every input:
// - tokens never exceed 80 characters and take the bytes in file order:
//   separators (TAB, LF, CR, 26, space) skipped, then the run of other bytes
//   up to 80 of them; the separator that ends a token is consumed with it,
//   after 80 characters nothing more is read;
// - a token of one to nine decimal digits reads as its integer value;
// - the reader takes only bytes the source delivered (the rest of the buffer
//   is poisoned);
// - a failed read counts as the end of the file, and every read after the
//   end gives 0;
// - ReadNum32 and ReadNum16 through a small buffer, filled a few bytes at a
//   time, give the values (the low 16 bits for ReadNum16) of the tokens read
//   through a large one.
#include <cstring>
#include <vector>

#include "checker/tokens.h"
#include "base/byte_source.h"
#include "fuzz/source.h"

namespace {

using fuzz::Require;

// The bytes a reader has consumed.
size_t Consumed(const memory::Source& source, const base::ByteSource& in) {
  return source.at - (in.filled - in.next);
}

bool IsDecimal(const checker::Token& token) {
  if (token.length == 0) return false;
  for (size_t i = 0; i < token.length; ++i) {
    if (token.chars[i] < '0' || token.chars[i] > '9') return false;
  }
  return true;
}

// Reads every token, checking each against the token rules; returns their
// values.
std::vector<uint32_t> ReadTokens(const uint8_t* data, size_t size, bool fails_at_end) {
  memory::Source source = fuzz::Over(data, size, size, fails_at_end);
  fuzz::Buffer buffer(1u << 16);
  base::ByteSource in{fuzz::Fill, &source, buffer.data(), buffer.size()};
  std::vector<uint32_t> values;
  for (size_t at = 0;;) {
    const checker::Token token = checker::ReadToken(in);
    Require(token.length <= checker::kTokenLimit);

    size_t start = at;
    while (start < size && base::IsSeparator(data[start], checker::kSeparators)) ++start;
    if (start == size) {
      Require(token.length == 0 && Consumed(source, in) == size);
      break;
    }
    size_t stop = start;
    while (stop < size && !base::IsSeparator(data[stop], checker::kSeparators) && stop - start < checker::kTokenLimit) {
      ++stop;
    }
    Require(token.length == stop - start && std::memcmp(token.chars, data + start, token.length) == 0);
    const bool cut = stop - start == checker::kTokenLimit;
    at = stop < size && !cut ? stop + 1 : stop;
    Require(Consumed(source, in) == at);

    const uint32_t value = checker::ParseNum(token);
    if (IsDecimal(token) && token.length <= 9) {
      uint32_t expected = 0;
      for (size_t i = 0; i < token.length; ++i) expected = expected * 10 + (token.chars[i] - '0');
      Require(value == expected);
    }
    values.push_back(value);
  }
  for (int i = 0; i < 3; ++i) {
    Require(checker::ReadNum32(in) == 0 && checker::ReadNum16(in) == 0);
    Require(Consumed(source, in) == size);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes pick the small buffer, how many bytes a fill gives,
  // and whether the bytes end in a failed read; the rest is the file.
  if (size < 2) return 0;
  const size_t capacity = 1u + data[0];
  const size_t chunk = 1u + (data[1] >> 1) % capacity;
  const bool fails_at_end = (data[1] & 1u) != 0;
  data += 2;
  size -= 2;

  const std::vector<uint32_t> values = ReadTokens(data, size, fails_at_end);

  memory::Source source = fuzz::Over(data, size, chunk, fails_at_end);
  fuzz::Buffer buffer(capacity);
  base::ByteSource in{fuzz::Fill, &source, buffer.data(), buffer.size()};
  for (size_t i = 0; i < values.size(); ++i) {
    if (i % 2 == 0) {
      Require(checker::ReadNum32(in) == values[i]);
    } else {
      Require(checker::ReadNum16(in) == (values[i] & 0xFFFFu));
    }
  }
  Require(checker::ReadNum32(in) == 0 && Consumed(source, in) == size);
  return 0;
}
