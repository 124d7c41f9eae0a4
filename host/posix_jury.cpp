// The POSIX form of the jury entries' host requests (host/jury.h) and of
// their set-up; the streams and the stops have theirs in
// jury/judging/stream.cpp and jury/judging/stop.cpp.
#include "host/jury.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <unistd.h>

#include "host/posix.h"
#include "jury/judging/core.h"
#include "jury/judging/stop.h"

namespace jury {

void SetUpEntry(int judge_error_status) {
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
  // The umask is 0 (SetUpEntry): the mode is the file's.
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
