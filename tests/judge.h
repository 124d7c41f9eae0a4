// Runs a built program as a judge does: in a fresh temporary directory that
// holds the files of the run, with no arguments, and with its standard output
// and standard error captured byte for byte.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace judge {

// What a test puts at a name of the directory.
enum class Entry {
  kMissing,    // nothing
  kFile,       // a regular file with the bytes given
  kFifo,       // a FIFO with no writer: an open for reading blocks
  kDirectory,  // an empty directory
  kLinkLoop,   // a symbolic link to itself
  kUnderFile,  // a symbolic link to a name under the regular file "plain"
  kFullDevice  // a symbolic link to /dev/full
};

// A fresh temporary directory, removed with everything in it at the end.
class Dir {
 public:
  Dir();
  ~Dir();
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;

  const std::string& path() const { return path_; }
  std::string At(const std::string& name) const { return path_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const;
  // Puts `entry` at `name`; the bytes are a regular file's.
  void Plant(const std::string& name, Entry entry, const std::string& bytes = "") const;
  std::string Get(const std::string& name) const;
  bool Has(const std::string& name) const;
  // The names of the directory's entries, sorted, joined by spaces.
  std::string Listing() const;

 private:
  // The names of the directory's entries but "." and "..", in no order:
  // the host's own part of Listing.
  std::vector<std::string> Names() const;

  std::string path_;
};

enum class Output {
  kCapture,  // a pipe read to the end
  kDevFull,  // /dev/full: every write fails with ENOSPC
  kClosed,   // not open at all
  kBrokenPipe,  // a pipe whose reading end is already closed
  kFile         // the regular file Options::stdout_path, created empty
};

struct Options {
  Output stdout_to = Output::kCapture;
  // With Output::kFile: the file standard output writes.
  const char* stdout_path = nullptr;
  // Sent once the program has started and blocks (0 sends nothing).
  int signal_when_blocked = 0;
  // Sent the moment the program's first write to `after_write_to` returns,
  // the program held by a tracer meanwhile (0 sends nothing). Where the host
  // lets no tracer hold it, the program does not run (Outcome::traced false).
  int signal_after_write = 0;
  int after_write_to = -1;
  // Sent the moment the program's first read of `read_end_of` that finds
  // the end of the file (0 bytes) returns, the program held as above.
  int signal_at_read_end = 0;
  int read_end_of = -1;
  // The judge's own descriptor of a pipe the program reads too: the moment
  // the program's first ppoll returns, with the program held, the judge
  // reads away all it can without waiting, as a second reader of the pipe
  // would take it (-1: none).
  int steal_after_poll = -1;
  // A limit on the size of the files it writes, in bytes (-1 leaves the
  // limit alone).
  long file_size_limit = -1;
  // Standard input not open at all (stdin_path is then ignored).
  bool stdin_closed = false;
  // The name the program is called by, argv[0] (nullptr: its path).
  const char* argv0 = nullptr;
  // A limit on open files (0 leaves the limit alone).
  int open_file_limit = 0;
  // More limits of the host's (RLIMIT_STACK, RLIMIT_DATA, RLIMIT_AS on
  // POSIX), each set soft and hard to its bytes: the first limit_count of
  // them.
  struct Limit {
    int resource;
    long bytes;
  };
  Limit limits[3] = {};
  int limit_count = 0;
  // The program's addresses, its stack's among them, the same every run:
  // no random offset takes part of a small stack limit.
  bool fixed_addresses = false;
  // The file standard input reads (nullptr: /dev/null).
  const char* stdin_path = nullptr;
  // The arguments after the program's path, ended by a nullptr (nullptr:
  // none).
  const char* const* args = nullptr;
  // The environment, "NAME=value" entries ended by a nullptr (nullptr: an
  // empty one).
  const char* const* env = nullptr;

  // One field set, for the rows of a table: Options().StdoutTo(...).
  Options& StdoutTo(Output to) { return stdout_to = to, *this; }
  Options& SignalWhenBlocked(int signal) { return signal_when_blocked = signal, *this; }
  Options& OpenFileLimit(int limit) { return open_file_limit = limit, *this; }
  Options& FileSizeLimit(long bytes) { return file_size_limit = bytes, *this; }
  Options& CalledBy(const char* name) { return argv0 = name, *this; }
  Options& SignalAfterWrite(int signal, int to) {
    return signal_after_write = signal, after_write_to = to, *this;
  }
  Options& Limited(int resource, long bytes) { return limits[limit_count++] = Limit{resource, bytes}, *this; }
};

struct Outcome {
  int status = -1;      // exit status, or -1 when a signal killed it
  int signal = 0;       // the killing signal, 0 if it exited
  std::string out;      // standard output bytes
  std::string err;      // standard error bytes
  bool traced = true;   // false when a tracer was asked for and none may hold it
  double cpu_seconds = 0;  // the processor time the program took, user and system
};

Outcome Run(const std::string& program, const Dir& dir, const Options& options = {});

// The file to execute and the argument vector (ended by a nullptr) that start
// `program` called `argv0` (nullptr: its path) with `args` (ended by a
// nullptr; nullptr: none); where the programs run under an emulator that the
// judge must start, the emulator running it. `program` must outlive the
// result.
struct Command {
  const char* file;
  std::vector<char*> argv;
};
Command CommandFor(const std::string& program, const char* argv0, const char* const* args);

// `path` as the host names the program's file to the program itself (on
// Windows the full path with its drive, as GetModuleFileName gives it).
std::string HostPath(const std::string& path);

}  // namespace judge
