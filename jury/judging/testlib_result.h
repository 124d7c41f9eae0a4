// What a testlib checker is called with and what it leaves in its result
// file, for the testlib adapter: the call
//   check <input> <output> <answer> [<result> [-appes]]
// and the result file's text, the verdict's message alone, or with -appes
// an XML document that names the outcome.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jury/judging/message.h"

namespace jury {

enum class TestlibOutcome : uint8_t { kOk, kWrongAnswer, kPresentationError, kFail };

struct TestlibCall {
  bool valid;  // false: a call testlib refuses
  const char* input;
  const char* output;
  const char* answer;
  const char* result;  // nullptr: no result file
  bool xml;            // -appes: the XML form
};

// The call the `argc` arguments of `argv` make, "--testset <name>" and
// "--group <name>" left out wherever they stand; with `result_ignored` (as
// a checker for ejudge takes them) a fourth and fifth argument are let pass
// and no result file is written.
TestlibCall ParseTestlibCall(int argc, const char* const* argv, bool result_ignored);

// Room for a result file's text: the XML form of the longest message, each
// of its characters escaped.
inline constexpr size_t kResultRoom = 128 + 6 * kMessageRoom;

// Writes into `text` the result file's text for `outcome` and `message`,
// and returns its length: the message, or in the XML form the declaration,
// the element <result> with the outcome, the message escaped as its text,
// and a line feed.
size_t ResultText(TestlibOutcome outcome, const char* message, bool xml, char (&text)[kResultRoom]);

}  // namespace jury
