// measure: runs one program with its standard output sent to a file and
// prints, on its own standard output, the run's wall time and the program's
// peak resident memory: "SECONDS KIB".
//
//   measure OUTPUT PROGRAM [ARGUMENT...]
//
// OUTPUT is created or cut to length 0 (/dev/null to drop it). The exit
// status is the program's, or 128 plus the signal that ended it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kStatusUsage = 2;
constexpr int kStatusCannotRun = 127;
constexpr int kStatusSignalBase = 128;

int64_t Nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    (void)std::fputs("usage: measure OUTPUT PROGRAM [ARGUMENT...]\n", stderr);
    return kStatusUsage;
  }
  const char* output = argv[1];

  const int64_t start = Nanoseconds();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("measure: fork");
    return kStatusCannotRun;
  }
  if (child == 0) {
    const int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(kStatusCannotRun);
    if (fd != 1) close(fd);
    execvp(argv[2], argv + 2);
    _exit(kStatusCannotRun);
  }

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("measure: wait4");
      return kStatusCannotRun;
    }
  }
  const int64_t elapsed = Nanoseconds() - start;
  if (std::printf("%.6f %ld\n", static_cast<double>(elapsed) / 1e9, usage.ru_maxrss) < 0) {
    return kStatusCannotRun;
  }
  if (WIFSIGNALED(status)) return kStatusSignalBase + WTERMSIG(status);
  return WEXITSTATUS(status);
}
