// What a judgement comes to, and the message each outcome carries: the
// checker's verdict on the contestant's output, the gate's refusal of it, or
// a judge error (a fault of the jury's files, a failed step of the adapter, a
// stop). Every text of a verdict is the checker's own (checker/verdict.h).
#pragma once

#include <cstdint>

#include "checker/verdict.h"
#include "jury/judging/gate.h"
#include "jury/judging/message.h"

namespace jury {

enum class Outcome : uint8_t {
  kPassed,     // the checker passed the output
  kRejected,   // the checker rejected it, for the reason given
  kMalformed,  // the output does not have the form of an answer
  kJudgeError  // the jury's files are at fault, a step of the adapter failed,
               // or the judgement was stopped
};

struct Judgement {
  Outcome outcome;
  char message[kMessageRoom];  // "Test passed", the reason, or what went wrong
};

// The checker's verdict on a well-formed output: "Test passed", or the
// reason of the rejection.
Judgement CheckerJudgement(checker::Verdict verdict);

// A gate that refused the contestant's output: its message.
Judgement MalformedJudgement(const Gate& gate);

// A contestant output in the file `path` that could not be opened
// (`opening`) or read, with `error`: the contestant's fault, as testlib
// gives it, a malformed output "wrong output format Output file not found:
// "<path>"" (or "... cannot be opened: "<path>": " or "... cannot be read:
// "<path>": " and the error's text). Where the error is the host's (no
// handle or memory free, a device fault) it is a judge error instead.
Judgement UnreadableOutput(const char* path, int error, bool opening);

// A judge error for a step of the adapter that failed with `error` (0: no
// error number): "jury adapter: " `step`, then ": " and the error's text.
Judgement Failed(const char* step, int error);
// The same for a step on the file `file`: "jury adapter: " `step` " " `file`
// ": " and the error's text.
Judgement Failed(const char* step, const char* file, int error);

// A test input that is not a valid line "N M": "jury adapter: the test input
// is not valid: " and `reason`.
Judgement BadTestInput(const char* reason);

// A jury's answer that the gate refused: "jury adapter: the jury's answer: "
// and the gate's message.
Judgement MalformedJuryAnswer(const Gate& gate);

// A jury's answer that the checker does not pass, where the true count is
// `expected`: "jury adapter: the jury's answer says 0 pairs; the count is 2",
// or for a pair that is no solution "jury adapter: the jury's answer's pair
// 1 3 is not a solution: Invalid solution".
Judgement WrongJuryAnswer(checker::Verdict verdict, const checker::Answer& answer, uint32_t expected);

// A judgement ended by the stop signal `signal`.
Judgement Stopped(int signal);

}  // namespace jury
