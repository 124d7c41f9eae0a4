// output_bench: how the judging-system entries fare with a huge contestant
// output, beside `cat` reading the same bytes. The output ("2", spaces to
// the given size, then the pair "1 2") is held in memory, so that no run
// waits on a disk; each entry reads it as its system hands it over (Kattis
// on standard input, testlib and CMS by path), and `cat` copies it to
// /dev/null. The runs are interleaved; the best time of each, its ratio to
// `cat`'s, the peak resident memory and the verdict are printed, and the
// temporary directory the entries were given is checked to be left empty:
//   output_bench <kattis_checker> <testlib_checker> <cms_checker> [MiB, 1024 by default] [runs, 3]
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

struct Entry {
  const char* name;
  const char* program;
  const char* args[5];  // after the program's own path, ended by nullptr
  double best_seconds;
  double peak_mib;
  int status;
};

// Runs `e` with standard input the output `output` read from its start,
// standard output and error to `sink`; records its time and memory.
void Run(Entry& e, int output, int sink, char* const env[]) {
  if (lseek(output, 0, SEEK_SET) != 0) Fail("cannot rewind the output");
  const char* argv[6] = {e.program};
  for (size_t i = 0; i < 5 && e.args[i] != nullptr; ++i) argv[i + 1] = e.args[i];
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) Fail("cannot fork");
  if (child == 0) {
    dup2(output, 0);
    dup2(sink, 1);
    dup2(sink, 2);
    execve(e.program, const_cast<char* const*>(argv), env);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) Fail("cannot wait for an entry");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (e.best_seconds == 0 || seconds < e.best_seconds) e.best_seconds = seconds;
  const double mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (mib > e.peak_mib) e.peak_mib = mib;
  e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many entries `path` holds.
int CountEntries(const char* path) {
  int count = 0;
  if (DIR* dir = opendir(path)) {
    // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and the stream is this call's own
    while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
    closedir(dir);
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    Fail("usage: output_bench <kattis_checker> <testlib_checker> <cms_checker> [MiB] [runs]");
  }
  const uint64_t mib = argc >= 5 ? std::strtoull(argv[4], nullptr, 10) : 1024;
  const uint64_t runs = argc == 6 ? std::strtoull(argv[5], nullptr, 10) : 3;
  if (mib == 0 || runs == 0) Fail("the size and the number of runs are positive numbers");

  char dir[] = "/tmp/output_bench.XXXXXX";
  if (mkdtemp(dir) == nullptr) Fail("cannot make a directory");
  char task[sizeof dir + 8];
  char jury[sizeof dir + 8];
  char tmp[sizeof dir + 8];
  char tmpdir_variable[sizeof tmp + 8];
  (void)std::snprintf(task, sizeof task, "%s/task", dir);
  (void)std::snprintf(jury, sizeof jury, "%s/jury", dir);
  (void)std::snprintf(tmp, sizeof tmp, "%s/tmp", dir);
  (void)std::snprintf(tmpdir_variable, sizeof tmpdir_variable, "TMPDIR=%s", tmp);
  const int task_fd = open(task, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (task_fd < 0 || !WriteAll(task_fd, "4 5\n", 4) || close(task_fd) != 0) Fail("cannot write the task");
  const int jury_fd = open(jury, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (jury_fd < 0 || !WriteAll(jury_fd, "2\n1 2\n", 6) || close(jury_fd) != 0) Fail("cannot write the answer");
  if (mkdir(tmp, 0700) != 0) Fail("cannot make the entries' temporary directory");

  const int output = memfd_create("output", MFD_CLOEXEC);
  if (output < 0) Fail("cannot make the output in memory");
  std::memset(spaces, ' ', sizeof spaces);
  bool made = WriteAll(output, "2\r\n", 3);
  for (uint64_t i = 0; i < mib && made; ++i) made = WriteAll(output, spaces, sizeof spaces);
  if (!made || !WriteAll(output, "1 2\r\n", 5)) Fail("cannot make the output");
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) Fail("cannot open /dev/null");

  char* const env[] = {tmpdir_variable, nullptr};
  Entry entries[] = {
      {"cat", "/bin/cat", {nullptr}, 0, 0, 0},
      {"Kattis", argv[1], {task, jury, dir, nullptr}, 0, 0, 0},
      {"testlib", argv[2], {task, "/dev/stdin", jury, nullptr}, 0, 0, 0},
      {"CMS", argv[3], {task, jury, "/dev/stdin", nullptr}, 0, 0, 0},
  };
  for (uint64_t run = 0; run < runs; ++run) {
    for (Entry& e : entries) Run(e, output, sink, env);
  }
  const int left = CountEntries(tmp);

  char judgement[256] = "";
  char message_path[sizeof dir + 32];
  (void)std::snprintf(message_path, sizeof message_path, "%s/judgemessage.txt", dir);
  if (FILE* file = std::fopen(message_path, "r")) {
    if (std::fgets(judgement, sizeof judgement, file) == nullptr) judgement[0] = '\0';
    (void)std::fclose(file);  // read only, and the message is read already
    judgement[std::strcspn(judgement, "\n")] = '\0';
  }
  unlink(message_path);
  unlink(task);
  unlink(jury);
  rmdir(tmp);
  rmdir(dir);

  std::printf("output of %llu MiB, best of %llu interleaved runs\n", static_cast<unsigned long long>(mib),
              static_cast<unsigned long long>(runs));
  std::printf("%-8s %9s %7s %10s %6s\n", "program", "time (s)", "x cat", "peak MiB", "exit");
  for (const Entry& e : entries) {
    std::printf("%-8s %9.3f %7.2f %10.1f %6d\n", e.name, e.best_seconds, e.best_seconds / entries[0].best_seconds,
                e.peak_mib, e.status);
  }
  std::printf("Kattis judgemessage.txt: %s\n", judgement);
  std::printf("entries left in the temporary directory: %d\n", left);
  return kDone;
}
