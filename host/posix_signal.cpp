/*
 * Sets a signal's disposition with one sigaction call.
 */
#include "host/posix_signal.h"

#include <signal.h>

namespace host_posix {

void SetSignal(int signal, void (*handler)(int), const int* masked, size_t count) {
  // Zero flags leave out SA_RESTART, so a handled signal can fail a blocking call with EINTR.
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < count; ++i) sigaddset(&action.sa_mask, masked[i]);
  sigaction(signal, &action, nullptr);
}

}  // namespace host_posix
