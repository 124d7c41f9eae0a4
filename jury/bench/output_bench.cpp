// output_bench: how the Kattis entry fares with a huge contestant output. It
// pipes an answer padded with spaces to the given size into the entry, as a
// judge pipes the team output, and prints the verdict, the time taken and the
// peak resident memory of the entry and its checker:
//   output_bench <kattis_checker> [MiB, 1024 by default]
// The private directory takes a copy of the whole output: $TMPDIR (or /tmp)
// needs that much free space.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

[[noreturn]] void Fail(const char* what) {
  // The exit status reports the failure; a message that cannot be written
  // has nowhere else to go.
  (void)std::fprintf(stderr, "output_bench: %s\n", what);
  std::exit(kFailed);
}

bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t put = write(fd, bytes, count);
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<size_t>(put);
  }
  return true;
}

char spaces[1024 * 1024];

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) Fail("usage: output_bench <kattis_checker> [MiB]");
  const uint64_t mib = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1024;
  if (mib == 0) Fail("the size is no positive number of MiB");

  char dir[] = "/tmp/output_bench.XXXXXX";
  if (mkdtemp(dir) == nullptr) Fail("cannot make a directory");
  char task[sizeof dir + 16];
  const int task_length = std::snprintf(task, sizeof task, "%s/task", dir);
  if (task_length < 0 || static_cast<size_t>(task_length) >= sizeof task) Fail("path too long");
  const int task_fd = open(task, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (task_fd < 0 || !WriteAll(task_fd, "4 5\r\n", 5) || close(task_fd) != 0) Fail("cannot write the task");

  int feed[2];
  if (pipe(feed) != 0) Fail("cannot make a pipe");
  // An entry that stops reading must end the feeding, not the benchmark.
  if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) Fail("cannot ignore SIGPIPE");
  const auto start = std::chrono::steady_clock::now();
  const pid_t entry = fork();
  if (entry < 0) Fail("cannot fork");
  if (entry == 0) {
    dup2(feed[0], 0);
    close(feed[0]);
    close(feed[1]);
    execl(argv[1], argv[1], task, task, dir, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(feed[0]);
  std::memset(spaces, ' ', sizeof spaces);
  bool fed = WriteAll(feed[1], "2\r\n", 3);
  for (uint64_t i = 0; i < mib && fed; ++i) fed = WriteAll(feed[1], spaces, sizeof spaces);
  fed = fed && WriteAll(feed[1], "1 2\r\n", 5);
  close(feed[1]);

  int status = 0;
  if (waitpid(entry, &status, 0) != entry) Fail("cannot wait for the entry");
  // The largest of the entry and the checker it waited for.
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  char message[256] = "";
  char message_path[sizeof dir + 32];
  const int message_path_length = std::snprintf(message_path, sizeof message_path, "%s/judgemessage.txt", dir);
  if (message_path_length < 0 || static_cast<size_t>(message_path_length) >= sizeof message_path) {
    Fail("path too long");
  }
  if (FILE* file = std::fopen(message_path, "r")) {
    if (std::fgets(message, sizeof message, file) == nullptr) message[0] = '\0';
    (void)std::fclose(file);  // read only, and the message is read already
    message[std::strcspn(message, "\n")] = '\0';
  }
  unlink(message_path);
  unlink(task);
  rmdir(dir);

  std::printf("output of %llu MiB%s: exit status %d (%s)\n", static_cast<unsigned long long>(mib),
              fed ? "" : " (not all of it taken)", WIFEXITED(status) ? WEXITSTATUS(status) : -1, message);
  std::printf("time %.2f s, %.0f MiB/s\n", seconds, static_cast<double>(mib) / seconds);
  std::printf("peak resident memory of the entry and its checker: %.1f MiB\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return kDone;
}
