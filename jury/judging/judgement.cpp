/*
 * Turns each way a judgement can end into a Judgement, an outcome plus a message built in its own
 * buffer. Faults of the contestant's output become rejected or malformed, while faults of the
 * jury's files, the host or a stop become judge errors, whose text starts through one shared
 * helper. JudgeSteps in core.cpp picks the builder, and its callers pass on the errno value or
 * signal they saved.
 */
#include "jury/judging/judgement.h"

#include <cerrno>
#include <cstring>

#include "jury/host/host.h"

namespace jury {

namespace {

// The message of the judge error `j`, begun with the adapter's name for
// itself.
Message AdapterMessage(Judgement& j) {
  // The reset must come before the Message is made, which then writes straight into `j.message`;
  // so `j` has to outlive the returned Message.
  j = Judgement{Outcome::kJudgeError, {}};
  Message m{j.message, 0};
  Append(m, "jury adapter: ");
  return m;
}

}  // namespace

Judgement CheckerJudgement(checker::Verdict verdict) {
  Judgement j{verdict == checker::Verdict::kPassed ? Outcome::kPassed : Outcome::kRejected, {}};
  Message m{j.message, 0};
  Append(m, checker::VerdictText(verdict));
  return j;
}

Judgement MalformedJudgement(const Gate& gate) {
  Judgement j{Outcome::kMalformed, {}};
  // The gate's text already starts with kMalformedWords, so it is taken over whole; `gate.message`
  // must be no smaller than `j.message`.
  std::memcpy(j.message, gate.message, sizeof j.message);
  return j;
}

Judgement UnreadableOutput(const char* path, int error, bool opening) {
  // These say nothing of the file, only of the host the adapter runs on.
  if (error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS || error == EIO) {
    return Failed(opening ? "cannot open" : "cannot read", "the contestant output", error);
  }
  Judgement j{Outcome::kMalformed, {}};
  Message m{j.message, 0};
  Append(m, kMalformedWords);
  // ENOENT has wording of its own, so the system's error text is added only for other errors:
  // EACCES on opening ends in ": Permission denied".
  Append(m, error == ENOENT ? "Output file not found: \"" : opening ? "Output file cannot be opened: \"" : "Output file cannot be read: \"");
  AppendBytes(m, path, std::strlen(path));
  Append(m, "\"");
  if (error != ENOENT) {
    Append(m, ": ");
    Append(m, std::strerror(error));
  }
  return j;
}

Judgement Failed(const char* step, int error) { return Failed(step, nullptr, error); }

Judgement Failed(const char* step, const char* file, int error) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, step);
  if (file != nullptr) {
    Append(m, " ");
    Append(m, file);
  }
  // An `error` of 0 means there is no system reason to tell, and the message ends after the step
  // and file.
  if (error != 0) {
    Append(m, ": ");
    Append(m, std::strerror(error));
  }
  return j;
}

Judgement BadTestInput(const char* reason) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, "the test input is not valid: ");
  Append(m, reason);
  return j;
}

Judgement MalformedJuryAnswer(const Gate& gate) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, "the jury's answer: ");
  Append(m, gate.message);
  return j;
}

Judgement WrongJuryAnswer(checker::Verdict verdict, const checker::Answer& answer, uint32_t expected) {
  Judgement j{};
  Message m = AdapterMessage(j);
  // Only a wrong count is explained by `expected`; for any other verdict the pair itself is shown,
  // with the checker's text.
  if (verdict == checker::Verdict::kBadCounter) {
    Append(m, "the jury's answer says ");
    AppendNumber(m, answer.count);
    Append(m, " pairs; the count is ");
    AppendNumber(m, expected);
  } else {
    Append(m, "the jury's answer's pair ");
    AppendNumber(m, answer.first);
    Append(m, " ");
    AppendNumber(m, answer.second);
    Append(m, " is not a solution: ");
    Append(m, checker::VerdictText(verdict));
  }
  return j;
}

Judgement Stopped(int signal) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, "the judgement was stopped by signal ");
  AppendNumber(m, static_cast<uint64_t>(signal));
  Append(m, " (");
  Append(m, SignalName(signal));
  Append(m, ")");
  return j;
}

}  // namespace jury
