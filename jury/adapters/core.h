// The core every judging-system entry shares: it runs the checker on one test
// as a child process in a fresh private working directory that holds the
// test's input as "Korvale.IN" and the contestant's output as "Korvale.OUT",
// reads the checker's verdict and exit status, and removes the directory.
// The entries only turn the verdict into their system's protocol.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jury {

enum class Outcome : uint8_t {
  kPassed,     // the checker printed "Test passed"
  kRejected,   // it printed "Test rejected" and a reason
  kJudgeError  // it ended abnormally, printed no verdict, or could not be run
};

// Room for a message and its NUL. Every message is one line of printable
// ASCII, so a judging system can show it as it is.
inline constexpr size_t kMessageRoom = 240;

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
// output is read from `output_fd` up to its end and copied as it streams, so
// that an output of any size costs constant memory. `program_path` is passed
// on to the checker.
Verdict Judge(const char* input_path, int output_fd, CheckerEntry checker, const char* program_path);

// The same for an output in the file `output_path`.
Verdict JudgeFile(const char* input_path, const char* output_path, CheckerEntry checker, const char* program_path);

// Writes `text` and a line feed to `fd`, ignoring a refusal: the entries'
// messages go where their judging system looks for them, and a stream that
// refuses leaves them nowhere else to go.
void WriteLine(int fd, const char* text);

}  // namespace jury
