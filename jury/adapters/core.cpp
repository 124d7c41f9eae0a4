#include "jury/adapters/core.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/posix.h"
#include "jury/adapters/gate.h"
#include "task/task.h"

namespace jury {

namespace {

constexpr char kPassedLines[] = "Test passed\r\n";
constexpr char kRejectedLine[] = "Test rejected\r\n";

// The status the child ends with when it cannot get ready to run the
// checker, or when the checker's entry returns; its report says which.
constexpr int kChildSetUpFailed = 125;

// Writes all `count` bytes; false with errno set when the file refuses.
bool WriteAll(int fd, const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put = write(fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// ---- The signals that stop a judgement -------------------------------------

// A judging system ends a run it gives up on with one of these. While a
// judgement is under way they are blocked, and let through only while the
// core waits, so that one is always seen and never lost between a test and
// the wait that follows.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile sig_atomic_t stop_signal = 0;

void NoteStop(int signal) { stop_signal = signal; }

struct StopWatch {
  sigset_t waiting;  // the mask while the core waits: the stop signals open
  sigset_t saved;    // the mask before the judgement
  struct sigaction saved_actions[sizeof kStopSignals / sizeof kStopSignals[0]];
};

sigset_t StopSet() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  return stops;
}

void WatchForStops(StopWatch& watch) {
  stop_signal = 0;
  const sigset_t blocked = StopSet();
  sigprocmask(SIG_BLOCK, &blocked, &watch.saved);
  watch.waiting = watch.saved;
  for (const int signal : kStopSignals) sigdelset(&watch.waiting, signal);
  struct sigaction action = {};
  action.sa_handler = NoteStop;
  // Every stop signal is held off while one is noted. No SA_RESTART: the
  // wait it interrupts returns.
  action.sa_mask = blocked;
  size_t i = 0;
  for (const int signal : kStopSignals) sigaction(signal, &action, &watch.saved_actions[i++]);
}

void EndWatch(const StopWatch& watch) {
  size_t i = 0;
  for (const int signal : kStopSignals) sigaction(signal, &watch.saved_actions[i++], nullptr);
  sigprocmask(SIG_SETMASK, &watch.saved, nullptr);
}

// The child runs the checker as a fresh process would have it: the stop
// signals at their defaults and unblocked.
void ForgetWatch(const StopWatch& watch) {
  for (const int signal : kStopSignals) host_posix::SetSignal(signal, SIG_DFL);
  sigprocmask(SIG_SETMASK, &watch.saved, nullptr);
}

Verdict Stopped() {
  Verdict v{Outcome::kJudgeError, {}};
  Message m{v.message, 0};
  Append(m, "jury adapter: the judgement was stopped by signal ");
  AppendNumber(m, static_cast<uint64_t>(stop_signal));
  Append(m, " (");
  Append(m, strsignal(stop_signal));
  Append(m, ")");
  return v;
}

// Waits until `fds` have something to read, the stop signals open; false
// when a stop signal came (or the wait failed, with errno set).
bool Wait(const StopWatch& watch, pollfd* fds, nfds_t count) {
  for (;;) {
    if (stop_signal != 0) return false;
    if (ppoll(fds, count, nullptr, &watch.waiting) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

// ---- The output, through the gate ------------------------------------------

// The read buffer: as large as `cat` reads, so that a huge output takes as
// few reads.
constexpr size_t kReadRoom = size_t{128} * 1024;
uint8_t read_buffer[kReadRoom];

// Reads the output as far as the gate needs; false with the judge error in
// *failure when the read fails or a stop signal comes.
bool PassGate(const StopWatch& watch, int output_fd, Gate& gate, Verdict* failure) {
  // A read of a regular file never waits long: the stop signals are let in
  // for the whole gate and looked for after each read. Any other file is
  // read only when a wait that lets them in says it is ready.
  struct stat st;
  const bool regular = fstat(output_fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) sigprocmask(SIG_SETMASK, &watch.waiting, nullptr);
  pollfd fds[1] = {{output_fd, POLLIN, 0}};
  bool read_all = true;
  while (gate.state == GateState::kReading) {
    if (stop_signal != 0 || (!regular && !Wait(watch, fds, 1))) {
      *failure = stop_signal != 0 ? Stopped() : Failed("cannot wait for the contestant output", errno);
      read_all = false;
      break;
    }
    const ssize_t got = read(output_fd, read_buffer, sizeof read_buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) {
      *failure = Failed("cannot read the contestant output", errno);
      read_all = false;
      break;
    }
    if (got == 0) {
      GateEnd(gate);
    } else {
      GateFeed(gate, read_buffer, static_cast<size_t>(got));
    }
  }
  if (regular) {
    const sigset_t stops = StopSet();
    sigprocmask(SIG_BLOCK, &stops, nullptr);
  }
  // A stop that came with the last read.
  if (read_all && stop_signal != 0) {
    *failure = Stopped();
    read_all = false;
  }
  return read_all;
}

// ---- The private directory, by handle ----------------------------------------

// The directory is made in a base directory and then only ever reached
// through its handle, opened without following a symbolic link: whoever may
// rename entries in the base cannot make the checker run, or the clean-up
// delete, anywhere else.
struct PrivateDir {
  int base = -1;
  int dir = -1;
  char name[sizeof "korvale.0123456789abcdef"] = {};
};

bool MakeNamedDir(PrivateDir& p) {
  constexpr char kHex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 64; ++attempt) {
    uint64_t bits = 0;
    if (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) return false;
    std::memcpy(p.name, "korvale.", 8);
    for (size_t i = 0; i < 16; ++i) p.name[8 + i] = kHex[(bits >> (4 * i)) & 15u];
    p.name[24] = '\0';
    if (mkdirat(p.base, p.name, 0700) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A fresh directory only this process can enter: under $TMPDIR, else /tmp,
// else the current directory (a sandbox may offer no other place to write).
bool MakePrivateDir(PrivateDir& p) {
  const char* tmpdir = std::getenv("TMPDIR");
  const char* bases[] = {tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp", "/tmp", "."};
  int error = 0;
  for (const char* base : bases) {
    p.base = open(base, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (p.base >= 0 && MakeNamedDir(p)) {
      p.dir = openat(p.base, p.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (p.dir >= 0) return true;
      error = errno;
      unlinkat(p.base, p.name, AT_REMOVEDIR);
      close(p.base);
      errno = error;
      return false;
    }
    error = errno;
    if (p.base >= 0) close(p.base);
    p.base = -1;
  }
  errno = error;
  return false;
}

// Removes the directory and whatever the checker left in it (the diagnostic
// file of an abnormal end): the checker makes no directories.
void RemovePrivateDir(PrivateDir& p) {
  const int listing = openat(p.dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing >= 0) {
    if (DIR* entries = fdopendir(listing)) {
      // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and the stream is this call's own
      while (const dirent* entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        unlinkat(p.dir, entry->d_name, 0);
      }
      closedir(entries);
    } else {
      close(listing);
    }
  }
  close(p.dir);
  unlinkat(p.base, p.name, AT_REMOVEDIR);
  close(p.base);
}

// Creates `name` in the private directory holding `count` bytes.
bool PlaceBytes(const PrivateDir& p, const char* name, const char* bytes, size_t count) {
  const int to = openat(p.dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) return false;
  const bool written = WriteAll(to, bytes, count);
  const int error = errno;
  if (close(to) != 0 || !written) {
    if (!written) errno = error;
    return false;
  }
  return true;
}

// Copies the test input into the private directory; false with the judge
// error in *failure.
bool PlaceInput(const PrivateDir& p, int input, Verdict* failure) {
  const int to = openat(p.dir, task::kCheckerTaskName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (to < 0) {
    *failure = Failed("cannot write", task::kCheckerTaskName, errno);
    return false;
  }
  bool placed = true;
  for (;;) {
    ssize_t got = read(input, read_buffer, sizeof read_buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) *failure = Failed("cannot read the test input", errno);
    if (got > 0 && !WriteAll(to, reinterpret_cast<const char*>(read_buffer), static_cast<size_t>(got))) {
      *failure = Failed("cannot write", task::kCheckerTaskName, errno);
      got = -1;
    }
    if (got <= 0) {
      placed = got == 0;
      break;
    }
  }
  if (close(to) != 0 && placed) {
    *failure = Failed("cannot write", task::kCheckerTaskName, errno);
    placed = false;
  }
  return placed;
}

// ---- The checker's run -----------------------------------------------------

// Reads the checker's two streams to their ends, keeping the first bytes. A
// stop signal ends the checker; its streams then end with it.
void Collect(const StopWatch& watch, int out, int err, pid_t child, CheckerRun& run) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  char* rooms[2] = {run.out, run.err};
  size_t* lengths[2] = {&run.out_length, &run.err_length};
  int open_streams = 2;
  bool killed = false;
  while (open_streams > 0) {
    if (!Wait(watch, fds, 2)) {
      if (stop_signal == 0) break;
      if (!killed) kill(child, SIGKILL);
      killed = true;
      if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    }
    for (size_t i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char bytes[kCaptureRoom];
      const ssize_t got = read(fds[i].fd, bytes, sizeof bytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fds[i].fd = -1;
        --open_streams;
        continue;
      }
      const size_t keep = kCaptureRoom - *lengths[i];
      const size_t count = static_cast<size_t>(got) < keep ? static_cast<size_t>(got) : keep;
      std::memcpy(rooms[i] + *lengths[i], bytes, count);
      *lengths[i] += count;
    }
  }
}

// The pipes between the core and the checker, each as its read end and its
// write end: the checker's standard input (empty), its standard output and
// error, and the report of a step of the child's set-up that failed.
constexpr size_t kIn = 0;
constexpr size_t kOut = 2;
constexpr size_t kErr = 4;
constexpr size_t kReport = 6;
constexpr size_t kPipeEnds = 8;

// Tells the parent which step of the child's set-up failed and why, and ends
// the child.
[[noreturn]] void ReportChild(int report, const char* step, int error) {
  Verdict v = Failed(step, error);
  WriteAll(report, v.message, std::strlen(v.message));
  _exit(kChildSetUpFailed);
}

// The child's side: into the private directory, standard input empty,
// standard output and error to the pipes, then the checker.
[[noreturn]] void RunChild(const StopWatch& watch, const PrivateDir& p, const int (&pipes)[kPipeEnds],
                           CheckerEntry checker, const char* program_path) {
  ForgetWatch(watch);
  int report = fcntl(pipes[kReport + 1], F_DUPFD_CLOEXEC, 3);
  if (report < 0) report = pipes[kReport + 1];
  if (fchdir(p.dir) != 0) ReportChild(report, "cannot enter the private directory", errno);
  // Each pipe end is first moved above the standard handles: where the
  // entry was started with one of them closed, a pipe may sit there.
  const size_t streams[] = {kIn, kOut + 1, kErr + 1};
  int moved[3];
  for (size_t i = 0; i < 3; ++i) {
    moved[i] = fcntl(pipes[streams[i]], F_DUPFD_CLOEXEC, 3);
    if (moved[i] < 0) ReportChild(report, "cannot give the checker its standard streams", errno);
  }
  for (int fd = 0; fd < 3; ++fd) {
    if (dup2(moved[fd], fd) < 0) ReportChild(report, "cannot give the checker its standard streams", errno);
    close(moved[fd]);
  }
  for (size_t i = 0; i < kReport; ++i) {
    if (pipes[i] > 2) close(pipes[i]);
  }
  close(pipes[kReport]);
  close(p.dir);
  close(p.base);
  // The checker's own failures end it through its report, as they would
  // end the program.
  host_posix::SetSignal(SIGPIPE, SIG_DFL);
  host_posix::SetSignal(SIGXFSZ, SIG_DFL);
  checker(program_path);
  ReportChild(report, "the checker's entry returned", 0);
}

void CloseAll(const int* fds, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (fds[i] >= 0) close(fds[i]);
  }
}

Verdict RunChecker(const StopWatch& watch, const PrivateDir& p, CheckerEntry checker, const char* program_path) {
  int fds[kPipeEnds] = {-1, -1, -1, -1, -1, -1, -1, -1};
  for (size_t i = 0; i < kPipeEnds; i += 2) {
    if (pipe2(fds + i, O_CLOEXEC) != 0) {
      const int error = errno;
      CloseAll(fds, kPipeEnds);
      return Failed("cannot make a pipe for the checker", error);
    }
  }
  close(fds[kIn + 1]);  // nothing is written to the checker
  fds[kIn + 1] = -1;
  const pid_t child = fork();
  if (child == 0) RunChild(watch, p, fds, checker, program_path);
  const int fork_errno = errno;
  const int child_ends[] = {fds[kIn], fds[kOut + 1], fds[kErr + 1], fds[kReport + 1]};
  CloseAll(child_ends, 4);
  CheckerRun run{};
  if (child > 0) Collect(watch, fds[kOut], fds[kErr], child, run);
  char report[kMessageRoom] = {};
  ssize_t report_length = -1;
  if (child > 0) {
    while (waitpid(child, &run.wait_status, 0) < 0) {
      if (errno != EINTR) {
        const int error = errno;
        const int read_ends[] = {fds[kOut], fds[kErr], fds[kReport]};
        CloseAll(read_ends, 3);
        return Failed("cannot wait for the checker", error);
      }
    }
    // The child has ended: its report, if any, is whole in the pipe.
    do {
      report_length = read(fds[kReport], report, sizeof report - 1);
    } while (report_length < 0 && errno == EINTR);
  }
  const int read_ends[] = {fds[kOut], fds[kErr], fds[kReport]};
  CloseAll(read_ends, 3);
  if (child < 0) return Failed("cannot start the checker", fork_errno);
  if (stop_signal != 0) return Stopped();
  if (report_length > 0) {
    Verdict v{Outcome::kJudgeError, {}};
    Message m{v.message, 0};
    AppendBytes(m, report, static_cast<size_t>(report_length));
    return v;
  }
  return Interpret(run);
}

// The judgement of a well-formed output: the checker in a private directory
// that holds the test input and the gate's answer file.
Verdict JudgeAnswer(const StopWatch& watch, int input, const Answer& answer, CheckerEntry checker,
                    const char* program_path) {
  PrivateDir p;
  if (!MakePrivateDir(p)) return Failed("cannot make a private directory", errno);
  Verdict v{Outcome::kJudgeError, {}};
  char file[kAnswerFileRoom];
  if (PlaceInput(p, input, &v)) {
    if (PlaceBytes(p, task::kCheckerAnswerName, file, AnswerFile(answer, file))) {
      v = RunChecker(watch, p, checker, program_path);
    } else {
      v = Failed("cannot write", task::kCheckerAnswerName, errno);
    }
  }
  RemovePrivateDir(p);
  return v;
}

}  // namespace

Verdict Failed(const char* step, int error) { return Failed(step, nullptr, error); }

Verdict Failed(const char* step, const char* file, int error) {
  Verdict v{Outcome::kJudgeError, {}};
  Message m{v.message, 0};
  Append(m, "jury adapter: ");
  Append(m, step);
  if (file != nullptr) {
    Append(m, " ");
    Append(m, file);
  }
  if (error != 0) {
    Append(m, ": ");
    Append(m, std::strerror(error));
  }
  return v;
}

Verdict Interpret(const CheckerRun& run) {
  const int status = run.wait_status;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    const size_t passed_length = sizeof kPassedLines - 1;
    const size_t rejected_length = sizeof kRejectedLine - 1;
    if (run.out_length == passed_length && std::memcmp(run.out, kPassedLines, passed_length) == 0) {
      return Verdict{Outcome::kPassed, "Test passed"};
    }
    // The reason: one line of its own, ended by CR LF, after which nothing.
    if (run.out_length >= rejected_length && std::memcmp(run.out, kRejectedLine, rejected_length) == 0) {
      const char* reason = run.out + rejected_length;
      const size_t rest = run.out_length - rejected_length;
      size_t length = 0;
      while (length < rest && reason[length] != '\r' && reason[length] != '\n') ++length;
      if (length > 0 && rest == length + 2 && reason[length] == '\r' && reason[length + 1] == '\n') {
        Verdict v{Outcome::kRejected, {}};
        Message m{v.message, 0};
        AppendBytes(m, reason, length);
        return v;
      }
    }
  }

  Verdict v{Outcome::kJudgeError, {}};
  Message m{v.message, 0};
  if (WIFSIGNALED(status)) {
    Append(m, "checker killed by signal ");
    AppendNumber(m, static_cast<uint32_t>(WTERMSIG(status)));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    Append(m, "checker ended with exit status ");
    AppendNumber(m, static_cast<uint32_t>(WEXITSTATUS(status)));
  } else {
    Append(m, "checker printed no verdict");
  }
  if (run.out_length > 0) {
    Append(m, "; output: ");
    AppendBytes(m, run.out, run.out_length);
  }
  if (run.err_length > 0) {
    Append(m, "; error output: ");
    AppendBytes(m, run.err, run.err_length);
  }
  return v;
}

Verdict Judge(const char* input_path, int output_fd, CheckerEntry checker, const char* program_path) {
  IgnoreWriteSignals();
  const int input = open(input_path, O_RDONLY | O_CLOEXEC);
  if (input < 0) return Failed("cannot open the test input", errno);
  StopWatch watch;
  WatchForStops(watch);
  Gate gate;
  Verdict v{Outcome::kJudgeError, {}};
  if (PassGate(watch, output_fd, gate, &v)) {
    if (gate.state == GateState::kMalformed) {
      v.outcome = Outcome::kMalformed;
      std::memcpy(v.message, gate.message, sizeof v.message);
    } else {
      v = JudgeAnswer(watch, input, gate.answer, checker, program_path);
    }
  }
  close(input);
  EndWatch(watch);
  return v;
}

Verdict JudgeFile(const char* input_path, const char* output_path, CheckerEntry checker, const char* program_path) {
  const int output = open(output_path, O_RDONLY | O_CLOEXEC);
  if (output < 0) return Failed("cannot open the contestant output", errno);
  const Verdict v = Judge(input_path, output, checker, program_path);
  close(output);
  return v;
}

bool WriteLine(int fd, const char* text) { return WriteAll(fd, text, std::strlen(text)) && WriteAll(fd, "\n", 1); }

void IgnoreWriteSignals() {
  host_posix::SetSignal(SIGPIPE, SIG_IGN);
  host_posix::SetSignal(SIGXFSZ, SIG_IGN);
}

}  // namespace jury
