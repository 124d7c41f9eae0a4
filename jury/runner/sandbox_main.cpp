// jury_sandbox: runs one program as a judge runs it (sandbox.h), for the
// jury's tools:
//   jury_sandbox [--cpu S] [--wall S] [--memory MIB] [--output MIB]
//                [--stdin FILE] [--stdout FILE] [--stderr FILE] [--no-isolation]
//                --dir DIR -- PROGRAM [ARG...]
// PROGRAM runs in DIR, the only place it may write; the FILEs are the
// caller's, opened before the program is shut in (standard input a private
// copy, /dev/null for any stream not given). A limit not given is none.
// --no-isolation runs it the way a host without namespaces does.
//
// Prints one line, tab-separated fields:
//   status=N signal=N cpu=S wall=S memory_kib=N stopped=none|cpu|wall|memory|output isolated=0|1
// status is -1 when a signal ended the program, signal 0 when it exited.
// Exit status 0 when the program ran, whatever it did; 2, with one line on
// standard error, when it could not.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sandbox.h"  // by this folder: the tools compile it with no include path

namespace {

constexpr int kRan = 0;
constexpr int kCannotRun = 2;

[[noreturn]] void Fail(const char* what, const char* detail) {
  // The exit status reports the failure; a message that cannot be written
  // has nowhere else to go.
  (void)std::fprintf(stderr, "jury_sandbox: %s%s%s\n", what, detail[0] != '\0' ? ": " : "", detail);
  std::exit(kCannotRun);
}

constexpr const char* kUsage =
    "usage: jury_sandbox [--cpu S] [--wall S] [--memory MIB] [--output MIB] [--stdin FILE] [--stdout FILE] "
    "[--stderr FILE] [--no-isolation] --dir DIR -- PROGRAM [ARG...]";

double Positive(const char* option, const char* text) {
  char* end = nullptr;
  errno = 0;
  const double value = text == nullptr ? 0 : std::strtod(text, &end);
  if (text == nullptr || end == text || *end != '\0' || errno != 0 || !(value > 0) || value > 1e9) {
    Fail(option, "not a positive number");
  }
  return value;
}

uint64_t Mebibytes(const char* option, const char* text) {
  return static_cast<uint64_t>(Positive(option, text) * 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  sandbox::Job job{};
  job.isolate = true;
  int at = 1;
  for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
    const char* option = argv[at];
    if (std::strcmp(option, "--no-isolation") == 0) {
      job.isolate = false;
      continue;
    }
    const char* value = at + 1 < argc ? argv[at + 1] : nullptr;
    if (std::strcmp(option, "--cpu") == 0) {
      job.limits.cpu_seconds = Positive(option, value);
    } else if (std::strcmp(option, "--wall") == 0) {
      job.limits.wall_seconds = Positive(option, value);
    } else if (std::strcmp(option, "--memory") == 0) {
      job.limits.memory_bytes = Mebibytes(option, value);
    } else if (std::strcmp(option, "--output") == 0) {
      job.limits.output_bytes = Mebibytes(option, value);
    } else if (std::strcmp(option, "--stdin") == 0 && value != nullptr) {
      job.input = value;
    } else if (std::strcmp(option, "--stdout") == 0 && value != nullptr) {
      job.output = value;
    } else if (std::strcmp(option, "--stderr") == 0 && value != nullptr) {
      job.errors = value;
    } else if (std::strcmp(option, "--dir") == 0 && value != nullptr) {
      job.dir = value;
    } else {
      Fail(kUsage, "");
    }
    ++at;
  }
  if (at + 1 >= argc || job.dir == nullptr) Fail(kUsage, "");
  job.argv = argv + at + 1;

  sandbox::Outcome outcome{};
  sandbox::Reason reason{};
  if (!sandbox::Run(job, outcome, reason)) Fail(reason, "");
  char line[256];
  if (!sandbox::FormatOutcome(outcome, line, sizeof line)) Fail("cannot format the outcome", "");
  if (std::fputs(line, stdout) < 0 || std::fflush(stdout) != 0) Fail("cannot write the outcome", std::strerror(errno));
  return kRan;
}
