// The jury's output gate on arbitrary bytes, which a contestant's program
// wrote and so may be anything. For every output:
// - the gate decides the same, with the same numbers or message and at the
//   same byte, whatever the sizes of the pieces the output comes in;
// - it finds the output well-formed exactly when its tokens (runs of bytes
//   other than space, tab, CR and LF) are the count 0 alone, or a count of
//   1 to 4294967295 and two values of 0 to 2147483647, each a canonical
//   decimal (digits only, no leading zero), and its numbers are their
//   values;
// - the checker's own reader reads those same numbers from the output, so
//   that the decision on the gate's numbers is the checker's on the file;
// - a malformed output's message is testlib's words and printable ASCII,
//   within its room.
#include <cstring>
#include <vector>

#include "checker/tokens.h"
#include "fuzz/source.h"
#include "jury/judging/gate.h"
#include "base/byte_source.h"

namespace {

using fuzz::Require;

// Feeds the output in one piece; returns the gate and, in *decided_at, the
// byte after the one that decided it (the size when only the end did).
jury::Gate PassWhole(const uint8_t* data, size_t size, size_t* decided_at) {
  jury::Gate gate;
  *decided_at = jury::GateFeed(gate, data, size);
  Require(*decided_at == size || gate.state != jury::GateState::kReading);
  jury::GateEnd(gate);
  Require(gate.state != jury::GateState::kReading);
  return gate;
}

// The same in pieces whose sizes the `seed` picks.
jury::Gate PassInPieces(const uint8_t* data, size_t size, uint8_t seed, size_t* decided_at) {
  jury::Gate gate;
  size_t at = 0;
  uint32_t state = seed | 1u;
  while (at < size && gate.state == jury::GateState::kReading) {
    state = state * 1103515245u + 12345u;
    // Mostly short pieces, now and then one longer than the scan's blocks.
    const size_t piece = (state >> 16) % 8 == 0 ? 1 + (state >> 8) % 3000 : 1 + (state >> 16) % 17;
    const size_t count = size - at < piece ? size - at : piece;
    const size_t looked = jury::GateFeed(gate, data + at, count);
    Require(looked <= count);
    Require(looked == count || gate.state != jury::GateState::kReading);
    at += looked;
  }
  *decided_at = at;
  jury::GateEnd(gate);
  Require(gate.state != jury::GateState::kReading);
  return gate;
}

bool IsOutputSeparator(uint8_t byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

struct Token {
  const uint8_t* chars;
  size_t length;
};

// The value of a canonical decimal of at most `highest`, or -1.
int64_t CanonicalValue(const Token& token, uint32_t highest) {
  if (token.length == 0 || token.length > 10 || (token.chars[0] == '0' && token.length > 1)) return -1;
  int64_t value = 0;
  for (size_t i = 0; i < token.length; ++i) {
    if (token.chars[i] < '0' || token.chars[i] > '9') return -1;
    value = value * 10 + (token.chars[i] - '0');
  }
  return value <= highest ? value : -1;
}

// Whether the output is well-formed, worked out from its tokens; its
// numbers in *numbers.
bool WellFormed(const uint8_t* data, size_t size, uint32_t (&numbers)[3]) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < size;) {
    if (IsOutputSeparator(data[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < size && !IsOutputSeparator(data[end])) ++end;
    tokens.push_back({data + i, end - i});
    i = end;
  }
  if (tokens.empty()) return false;
  const uint32_t highest[3] = {4294967295u, 2147483647u, 2147483647u};
  const int64_t count = CanonicalValue(tokens[0], highest[0]);
  const size_t expected = count == 0 ? 1 : 3;
  if (count < 0 || tokens.size() != expected) return false;
  for (size_t i = 0; i < expected; ++i) {
    const int64_t value = CanonicalValue(tokens[i], highest[i]);
    if (value < 0) return false;
    numbers[i] = static_cast<uint32_t>(value);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the pieces; the rest is the output.
  if (size < 1) return 0;
  const uint8_t seed = data[0];
  ++data;
  --size;

  size_t whole_at = 0;
  size_t pieces_at = 0;
  const jury::Gate whole = PassWhole(data, size, &whole_at);
  const jury::Gate pieces = PassInPieces(data, size, seed, &pieces_at);
  Require(whole.state == pieces.state && whole_at == pieces_at);
  Require(std::strcmp(whole.message, pieces.message) == 0);

  uint32_t numbers[3] = {};
  const bool well_formed = WellFormed(data, size, numbers);
  Require(well_formed == (whole.state == jury::GateState::kWellFormed));
  if (!well_formed) {
    const size_t length = std::strlen(whole.message);
    Require(length < jury::kMessageRoom && std::strncmp(whole.message, "wrong output format ", 20) == 0);
    for (size_t i = 0; i < length; ++i) Require(whole.message[i] >= 32 && whole.message[i] <= 126);
    return 0;
  }
  const checker::Answer& a = whole.answer;
  const checker::Answer& b = pieces.answer;
  Require(a.count == b.count && a.first == b.first && a.second == b.second);
  Require(a.count == numbers[0] && a.first == numbers[1] && a.second == numbers[2]);

  memory::Source source = fuzz::Over(data, size, 7, false);
  fuzz::Buffer buffer(64);
  base::ByteSource in{fuzz::Fill, &source, buffer.data(), buffer.size()};
  Require(checker::ReadNum32(in) == a.count);
  if (a.count != 0) Require(checker::ReadNum32(in) == a.first && checker::ReadNum32(in) == a.second);
  Require(checker::ReadNum32(in) == 0);
  return 0;
}
