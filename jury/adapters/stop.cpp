#include "jury/adapters/stop.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>

#include "host/posix.h"

namespace jury {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile sig_atomic_t stop_noted = 0;

void NoteStop(int signal) { stop_noted = signal; }

sigset_t StopSet() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  return stops;
}

}  // namespace

void WatchStops() {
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

}  // namespace jury
