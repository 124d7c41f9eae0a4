// The core every judging-system entry shares. It reads the contestant's
// output once, as a stream, through the gate (gate.h); an output of the wrong
// form is refused there. A well-formed one is judged by the checker, run as a
// child process in a fresh private directory that holds the test's input as
// "Korvale.IN" and the gate's answer file as "Korvale.OUT"; the core reads
// the checker's verdict and exit status and removes the directory. The
// entries only turn the verdict into their system's protocol.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jury/adapters/message.h"

namespace jury {

enum class Outcome : uint8_t {
  kPassed,     // the checker printed "Test passed"
  kRejected,   // it printed "Test rejected" and a reason
  kMalformed,  // the output does not have the form of an answer
  kJudgeError  // the checker ended abnormally, printed no verdict, or could
               // not be run, or the judgement was stopped
};

struct Verdict {
  Outcome outcome;
  char message[kMessageRoom];  // "Test passed", the reason, or what went wrong
};

// How much of each of the checker's streams is kept; the rest is read and
// dropped. A verdict or a failure report is far shorter.
inline constexpr size_t kCaptureRoom = 512;

// A finished run of the checker: its wait status and the first bytes of its
// standard output and standard error.
struct CheckerRun {
  int wait_status;
  char out[kCaptureRoom];
  size_t out_length;
  char err[kCaptureRoom];
  size_t err_length;
};

// The verdict a finished run stands for: "Test passed" CR LF, or "Test
// rejected" CR LF and the reason CR LF, with exit status 0; anything else is
// a judge error whose message shows the status and what the checker printed.
Verdict Interpret(const CheckerRun& run);

// The checker's own entry. It runs in the child, in the private directory,
// with standard output and standard error captured; it ends the process.
using CheckerEntry = void (*)(const char* program_path);

// Judges one contestant output: the test input is the file `input_path`, the
// output is read from `output_fd` as far as the gate needs, in constant
// memory and with nothing of it stored. `program_path` is passed on to the
// checker. SIGTERM, SIGINT, SIGHUP and SIGQUIT during the judgement end the
// checker and the judgement, which is then a judge error; the private
// directory is gone when this returns, whatever the outcome.
Verdict Judge(const char* input_path, int output_fd, CheckerEntry checker, const char* program_path);

// The same for an output in the file `output_path`.
Verdict JudgeFile(const char* input_path, const char* output_path, CheckerEntry checker, const char* program_path);

// Writes `text` and a line feed to `fd`; false, with errno set, when the
// file refuses any of it.
bool WriteLine(int fd, const char* text);

// What an entry does first: a write to a pipe with no reader, or past the
// host's file-size limit, is refused like any other write instead of ending
// the process, so that every failure is reported.
void IgnoreWriteSignals();

// A judge error for a step of the adapter's own that failed with `error`:
// "jury adapter: " `step` ": " and the error's text.
Verdict Failed(const char* step, int error);
// The same for a step on the file `file`: "jury adapter: " `step` " " `file`
// ": " and the error's text.
Verdict Failed(const char* step, const char* file, int error);

}  // namespace jury
