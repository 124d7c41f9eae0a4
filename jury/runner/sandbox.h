// Runs one program as a judge runs it: under limits on CPU time, wall-clock
// time, memory and output; its whole process tree ended when it ends, the
// CPU time of every descendant counted; in a folder of its own, the only
// place it may write, with no path to anything else of the caller's.
//
// Where the host lets an unprivileged process make namespaces, the program
// runs in new user, mount, PID, network, IPC and UTS namespaces, under a
// fresh root that holds only its folder (at /work, read-write), the program
// itself (read-only), read-only copies of the system's program and library
// folders, and /dev/null, /dev/zero and /dev/urandom; with no /proc, no
// capabilities, no_new_privs, and as root on the host an unprivileged user.
// The namespace's own init forks the program and reaps every process, so
// orphans and escapees of the program's session end with it. Elsewhere the
// program runs in a session of its own under a subreaper that ends and
// reaps its descendants the same way, with the same limits, unisolated.
//
// jury_sandbox (sandbox_main.cpp) and jury_runner use it; both compile with
// no include path of the project, hence the includes by this folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace sandbox {

// 0 in a field: no such limit.
struct Limits {
  double cpu_seconds;    // the CPU time of the whole tree
  double wall_seconds;   // from the start to the program's end
  uint64_t memory_bytes; // the address space of each process
  uint64_t output_bytes; // each file it writes, standard output and error among them
};

struct Job {
  const char* const* argv;  // argv[0]: the program's path, or a name looked up in PATH
  const char* dir;          // its working directory and only writable place
  const char* input;        // its standard input, read as a private copy; nullptr: /dev/null
  const char* output;       // made afresh for its standard output; nullptr: /dev/null
  const char* errors;       // the same for its standard error
  Limits limits;
  bool isolate;  // false: the unisolated way, even where namespaces can be made
};

// The limit that stopped a run, or that it went past.
enum class Stop { kNone, kCpu, kWall, kMemory, kOutput };

// How a run ended, as the process that ran the program saw it.
struct End {
  bool exited;         // else ended by a signal
  int32_t code;        // the exit status or the signal
  double cpu;          // user and system time of every process, in seconds
  double wall;         // seconds from the program's start to its end
  int64_t memory_kib;  // the largest resident set of any one process
  bool wall_killed;    // ended at the wall-clock cap
};

struct Outcome {
  End end;
  Stop stopped;
  bool isolated;
};

// Room for the reason a run could not be made.
using Reason = char[256];

// Runs `job`; false, with the reason, when it could not start the program.
// A SIGINT, SIGTERM or SIGHUP that comes meanwhile ends the program's tree
// first and is then raised again, with the caller's own handling of it.
bool Run(const Job& job, Outcome& outcome, Reason& reason);

// ---- Pure functions, for the tests -------------------------------------------

// The limit that stopped a run that ended as `end`, whose standard output
// and error reached `largest_output` bytes. The measured CPU time decides
// over the limit on each process; an allocation past the address space
// limit fails, which the program meets by ending otherwise than with
// status 0, the only sign of it left: such an end with a resident set of
// at least half the memory limit is taken as stopped by memory.
Stop Classify(const Limits& limits, const End& end, uint64_t largest_output);

const char* StopName(Stop stop);

// The one line jury_sandbox prints for `outcome`, tab-separated key=value
// fields, with its line feed; false when `room` is too small.
bool FormatOutcome(const Outcome& outcome, char* line, size_t room);

}  // namespace sandbox
