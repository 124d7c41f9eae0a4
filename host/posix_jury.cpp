// The POSIX form of the jury entries' host requests (host/jury.h) and of
// their set-up; the streams and the stops have theirs in
// jury/adapters/stream.cpp and jury/adapters/stop.cpp.
#include "host/jury.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>

#include "host/posix.h"
#include "jury/adapters/core.h"
#include "jury/adapters/stop.h"

namespace jury {

void SetUpEntry() {
  // First: a stop signal from here on ends a judgement, and never with the
  // core file of its default action.
  WatchStops();
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  umask(0);
  host_posix::SetSignal(SIGPIPE, SIG_IGN);
  host_posix::SetSignal(SIGXFSZ, SIG_IGN);
}

int CreateOutputFile(const char* path) {
  // The umask is 0 (SetUpEntry): the mode is the file's.
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
}

const char* SignalName(int signal) { return strsignal(signal); }

}  // namespace jury
