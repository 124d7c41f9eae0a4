// The strict form every contestant output must have before the checker sees
// it. The output is a stream of tokens separated by space, tab, CR and LF:
// the count, a canonical unsigned decimal (digits only, no leading zero
// unless it is "0") of at most 4294967295, and when the count is not 0
// exactly two more, a[1] and a[2], canonical decimals of at most 2147483647.
// Nothing else may follow. The gate takes the output in pieces of any size,
// in constant memory, and decides at the first token that settles it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/verdict.h"
#include "jury/judging/message.h"

namespace jury {

// How many characters of a token are kept to show in a message. No valid
// token is longer, so a token that outgrows it decides the gate at once.
inline constexpr size_t kShownRoom = 24;

// The words a malformed output's message begins with, testlib's for a
// presentation error.
inline constexpr char kMalformedWords[] = "wrong output format ";

enum class GateState : uint8_t { kReading, kWellFormed, kMalformed };

struct Gate {
  GateState state = GateState::kReading;
  uint8_t finished = 0;  // tokens taken so far
  size_t held = 0;       // characters of the token under way, 0 between tokens
  char chars[kShownRoom] = {};
  checker::Answer answer = {};  // a well-formed output's numbers
  // For a malformed output, what was wrong and where, in testlib's words.
  char message[kMessageRoom] = {};
};

// Takes the next `count` bytes of the output and returns how many of them it
// looked at: all, or fewer when it has decided (its state is then no longer
// kReading and later bytes do not matter).
size_t GateFeed(Gate& gate, const uint8_t* bytes, size_t count);

// The end of the output: a gate still reading decides.
void GateEnd(Gate& gate);

}  // namespace jury
