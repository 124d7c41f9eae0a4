#include "jury/judging/gate.h"

#include "base/byte_source.h"
#include "task/task.h"

namespace jury {

namespace {

constexpr base::Separators kSeparators = base::Separators::kStrictWhiteSpace;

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
  Append(m, kMalformedWords);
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

}  // namespace

size_t GateFeed(Gate& gate, const uint8_t* bytes, size_t count) {
  size_t i = 0;
  while (i < count && gate.state == GateState::kReading) {
    if (gate.held == 0) {
      i += base::CountSeparators(bytes + i, count - i, kSeparators);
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
    for (; i < count && !base::IsSeparator(bytes[i], kSeparators); ++i) {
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
