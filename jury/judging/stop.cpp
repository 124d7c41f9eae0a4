#include "jury/judging/stop.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix.h"

namespace jury {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile sig_atomic_t stop_noted = 0;
volatile sig_atomic_t stopped_status = 1;
// Set while the entry is in (or about to enter) a read or a write that may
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

}  // namespace jury
