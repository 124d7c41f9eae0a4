// The POSIX form of the jury's host interface (jury/host/host.h): the
// stops by a signal mask and handlers that note them, the streams over
// non-blocking opens and waits in ppoll(2), the set-up.
#include "jury/host/host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/posix_signal.h"

namespace jury {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile sig_atomic_t stop_noted = 0;
volatile sig_atomic_t stopped_status = 1;
// Set while the adapter is in (or about to enter) a read or a write that may
// wait, where a note would never be looked at.
volatile sig_atomic_t in_stoppable_call = 0;

void NoteStop(int signal) {
  stop_noted = signal;
  if (in_stoppable_call != 0) _exit(stopped_status);
}

sigset_t StopSet() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  return stops;
}

// `call` with the stop signals let in; one already held back is let in at
// once, before the call can wait.
template <typename Call>
ssize_t Stoppable(Call call) {
  const sigset_t stops = StopSet();
  in_stoppable_call = 1;
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
  const ssize_t moved = call();
  const int error = errno;
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  in_stoppable_call = 0;
  errno = error;
  return moved;
}

}  // namespace

void WatchStops(int judge_error_status) {
  stopped_status = judge_error_status;
  // Held back first: one that comes while the handlers go in waits for
  // them. Every other signal is let through, as a fresh process has it.
  const sigset_t stops = StopSet();
  sigprocmask(SIG_SETMASK, &stops, nullptr);
  // No SA_RESTART: the wait a stop interrupts returns. Every stop signal is
  // held off while one is noted.
  for (const int signal : kStopSignals) {
    host_posix::SetSignal(signal, NoteStop, kStopSignals, sizeof kStopSignals / sizeof kStopSignals[0]);
  }
}

int StopSignal() {
  if (stop_noted != 0) return stop_noted;
  sigset_t pending;
  if (sigpending(&pending) == 0) {
    for (const int signal : kStopSignals) {
      if (sigismember(&pending, signal) == 1) return signal;
    }
  }
  return 0;
}

bool WaitReadable(int fd) {
  sigset_t open;
  sigemptyset(&open);
  pollfd ready = {fd, POLLIN, 0};
  for (;;) {
    if (StopSignal() != 0) return false;
    if (ppoll(&ready, 1, nullptr, &open) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

ssize_t StoppableRead(int fd, void* bytes, size_t room) {
  return Stoppable([=] { return read(fd, bytes, room); });
}

ssize_t StoppableWrite(int fd, const void* bytes, size_t count) {
  if (StopSignal() != 0) {
    // One held back is taken as a note here, outside the call, so that the
    // stop's own message is told; then a write that would wait is none.
    const sigset_t stops = StopSet();
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    // A pipe with room for one more page takes the whole of a message; a
    // file that would refuse the write is left to refuse it.
    pollfd room = {fd, POLLOUT, 0};
    if (poll(&room, 1, 0) == 0) {
      errno = EAGAIN;
      return -1;
    }
  }
  return Stoppable([=] { return write(fd, bytes, count); });
}

// ---- Streams ----------------------------------------------------------------

bool OpenStream(const char* path, Stream* stream) {
  // Non-blocking: an open of a FIFO does not wait for its writer, and a
  // read finds the end of one that has none. Every read that would wait
  // waits in WaitReadable instead.
  stream->fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  stream->waits_first = false;
  return stream->fd >= 0;
}

Stream StreamOf(int fd) {
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return Stream{fd, !regular && flags >= 0 && (flags & O_NONBLOCK) == 0};
}

ssize_t ReadPiece(const Stream& stream, uint8_t* bytes, size_t room) {
  for (;;) {
    if (StopSignal() != 0 || (stream.waits_first && !WaitReadable(stream.fd))) return -1;
    // A stream in blocking mode may wait in the read all the same, when
    // another reader took what the wait found.
    const ssize_t got = stream.waits_first ? StoppableRead(stream.fd, bytes, room) : read(stream.fd, bytes, room);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !WaitReadable(stream.fd)) return -1;
  }
}

// ---- Set-up and the rest ----------------------------------------------------

void SetUpAdapter(int judge_error_status) {
  // First: a stop signal from here on ends a judgement, and never with the
  // core file of its default action.
  WatchStops(judge_error_status);
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  umask(0);
  host_posix::SetSignal(SIGPIPE, SIG_IGN);
  host_posix::SetSignal(SIGXFSZ, SIG_IGN);
}

int CreateOutputFile(const char* path) {
  // The umask is 0 (SetUpAdapter): the mode is the file's.
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
}

bool StackRoomFor(const void* here, size_t need, uint64_t* limit) {
  // The stack's top is the page above the program's name that the host
  // placed there, the highest string of the stack.
  rlimit stack{};
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));  // NOLINT(performance-no-int-to-ptr)
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY || name == nullptr) return true;
  *limit = stack.rlim_cur;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t top = (reinterpret_cast<uintptr_t>(name) + std::strlen(name) + 1 + page - 1) / page * page;
  const uintptr_t used = top - reinterpret_cast<uintptr_t>(here);
  return used < stack.rlim_cur && stack.rlim_cur - used >= need;
}

const char* SignalName(int signal) { return strsignal(signal); }

}  // namespace jury
