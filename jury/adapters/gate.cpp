#include "jury/adapters/gate.h"

#include <cstring>

#include "task/task.h"

namespace jury {

namespace {

constexpr char kMalformed[] = "wrong output format ";

struct TokenRule {
  const char* name;
  uint32_t highest;
  const char* highest_text;
};

constexpr TokenRule kRules[] = {
    {"the count", UINT32_MAX, "4294967295"},
    {"a[1]", static_cast<uint32_t>(task::kHighestValue), "2147483647"},
    {"a[2]", static_cast<uint32_t>(task::kHighestValue), "2147483647"},
};
constexpr uint8_t kMostTokens = 3;

// How many tokens the output must have, as far as it is known.
uint8_t Expected(const Gate& gate) { return gate.finished > 0 && gate.answer.count == 0 ? 1 : kMostTokens; }

Message Start(Gate& gate) {
  gate.state = GateState::kMalformed;
  Message m{gate.message, 0};
  Append(m, kMalformed);
  return m;
}

void AppendTokenNumber(Message& m, const Gate& gate) {
  Append(m, "token ");
  AppendNumber(m, gate.finished + 1u);
}

// The value of a canonical decimal of at most `highest`; false for any
// other token.
bool Canonical(const char* chars, size_t length, uint32_t highest, uint32_t* value) {
  if (length == 0 || length > 10 || (chars[0] == '0' && length > 1)) return false;
  uint64_t v = 0;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(chars[i]);
    if (c < '0' || c > '9') return false;
    v = v * 10u + (c - '0');
  }
  if (v > highest) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// The token under way has ended, or has outgrown the room to show it (`cut`).
void TakeToken(Gate& gate, bool cut) {
  const TokenRule& rule = kRules[gate.finished];
  uint32_t value = 0;
  const size_t length = gate.held;
  gate.held = 0;
  if (!cut && Canonical(gate.chars, length, rule.highest, &value)) {
    uint32_t* const cells[] = {&gate.answer.count, &gate.answer.first, &gate.answer.second};
    *cells[gate.finished++] = value;
    return;
  }
  Message m = Start(gate);
  Append(m, "Expected ");
  Append(m, rule.name);
  Append(m, ", a decimal from 0 to ");
  Append(m, rule.highest_text);
  Append(m, ", but ");
  AppendTokenNumber(m, gate);
  Append(m, " is \"");
  AppendBytes(m, gate.chars, length < kShownRoom ? length : kShownRoom);
  Append(m, cut ? "...\"" : "\"");
}

// A block of the scan: 256 bytes handled as vectors of 16 or 32, which the
// compiler lowers to the host's vector instructions, or to plain ones where
// it has none.
constexpr size_t kBlock = 256;
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes32 = uint8_t __attribute__((vector_size(32)));

// Whether all bytes of the block at `bytes` are separators: first whether
// they are all the block's first byte (a run of spaces or of line ends costs
// one XOR per vector), else each byte against the four.
template <typename Vector>
__attribute__((always_inline)) inline bool AllSeparators(const uint8_t* bytes) {
  constexpr size_t kLanes = kBlock / sizeof(Vector);
  const uint8_t first = bytes[0];
  if (!IsGateSeparator(first)) return false;
  Vector c;
  std::memcpy(&c, bytes, sizeof c);
  Vector apart = c ^ first;
  for (size_t k = 1; k < kLanes; ++k) {
    std::memcpy(&c, bytes + k * sizeof c, sizeof c);
    apart |= c ^ first;
  }
  uint64_t words[sizeof(Vector) / 8];
  std::memcpy(words, &apart, sizeof words);
  uint64_t any = 0;
  for (const uint64_t w : words) any |= w;
  if (any == 0) return true;
  Vector all = ~Vector{};  // every lane set
  for (size_t k = 0; k < kLanes; ++k) {
    std::memcpy(&c, bytes + k * sizeof c, sizeof c);
    const auto separator = (c == ' ') | (c == '\t') | (c == '\r') | (c == '\n');
    all &= reinterpret_cast<const Vector&>(separator);
  }
  std::memcpy(words, &all, sizeof words);
  uint64_t every = UINT64_MAX;
  for (const uint64_t w : words) every &= w;
  return every == UINT64_MAX;
}

// How many whole blocks at the start of the `length` bytes are separators,
// in bytes.
template <typename Vector>
__attribute__((always_inline)) inline size_t SeparatorBlocks(const uint8_t* bytes, size_t length) {
  size_t i = 0;
  while (length - i >= kBlock && AllSeparators<Vector>(bytes + i)) i += kBlock;
  return i;
}

// On x86-64 the scan is built for AVX2 too, and taken where the processor
// has it.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) size_t WideSeparatorBlocks(const uint8_t* bytes, size_t length) {
  return SeparatorBlocks<Bytes32>(bytes, length);
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

bool IsGateSeparator(uint8_t byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n'; }

size_t CountGateSeparators(const uint8_t* bytes, size_t length) {
  // Whole blocks first, with no branch inside a block, so that a long run of
  // separators costs little beyond its read; the block that holds another
  // byte, and the tail, are scanned byte by byte.
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool wide = HasAvx2();
  if (wide) {
    size_t i = WideSeparatorBlocks(bytes, length);
    while (i < length && IsGateSeparator(bytes[i])) ++i;
    return i;
  }
#endif
  return CountGateSeparatorsNarrow(bytes, length);
}

size_t CountGateSeparatorsNarrow(const uint8_t* bytes, size_t length) {
  size_t i = SeparatorBlocks<Bytes16>(bytes, length);
  while (i < length && IsGateSeparator(bytes[i])) ++i;
  return i;
}

size_t GateFeed(Gate& gate, const uint8_t* bytes, size_t count) {
  size_t i = 0;
  while (i < count && gate.state == GateState::kReading) {
    if (gate.held == 0) {
      i += CountGateSeparators(bytes + i, count - i);
      if (i == count) break;
      if (gate.finished == Expected(gate)) {
        // A token beyond the answer decides at its first character: an
        // output that never ends is judged as soon as it says more.
        Message m = Start(gate);
        Append(m, "Extra information in the output file: ");
        AppendTokenNumber(m, gate);
        Append(m, " starts with \"");
        AppendBytes(m, reinterpret_cast<const char*>(bytes + i), 1);
        Append(m, "\"");
        return i + 1;
      }
    }
    for (; i < count && !IsGateSeparator(bytes[i]); ++i) {
      if (gate.held == kShownRoom) {
        TakeToken(gate, true);
        return i + 1;
      }
      gate.chars[gate.held++] = static_cast<char>(bytes[i]);
    }
    if (i < count) TakeToken(gate, false);
  }
  return i;
}

void GateEnd(Gate& gate) {
  if (gate.state != GateState::kReading) return;
  if (gate.held > 0) TakeToken(gate, false);
  if (gate.state != GateState::kReading) return;
  if (gate.finished < Expected(gate)) {
    Message m = Start(gate);
    Append(m, "Unexpected end of file: ");
    AppendTokenNumber(m, gate);
    Append(m, " (");
    Append(m, kRules[gate.finished].name);
    Append(m, ") expected");
    return;
  }
  gate.state = GateState::kWellFormed;
}

}  // namespace jury
