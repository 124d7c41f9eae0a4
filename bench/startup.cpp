// startup: what a whole judging run costs beside the least any two program
// starts can cost. Runs, in turn and ROUNDS times over, a judging run (the
// solver, then the checker, on the task "4 5" in a fresh directory) and two
// runs of an empty static program, and prints the median and best wall time
// of each and the ratios of the medians and of the bests.
//
//   startup SOLVER CHECKER EMPTY [ROUNDS]
//
// Every program starts as a judge starts it: spawned with its standard
// output sent to a file of the directory. The directory and the task file
// are made before the clock starts; the answer and the verdict are checked
// after it stops, and a wrong one ends the benchmark with status 1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kStatusWrong = 1;
constexpr int kStatusUsage = 2;
constexpr long kDefaultRounds = 2000;

[[noreturn]] void Fail(const std::string& what) {
  (void)std::fprintf(stderr, "startup: %s\n", what.c_str());
  std::exit(kStatusWrong);
}

int64_t Nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs `program` in `dir` with its standard output sent to `dir`/`output`;
// returns its exit status, or -1 when it did not exit by itself.
int RunIn(const std::string& program, const std::string& dir, const char* output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) Fail("cannot start " + program + ": " + std::strerror(spawned));
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Fail(std::string("cannot wait: ") + std::strerror(errno));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  char room[256];
  for (ssize_t got = 0; (got = read(fd, room, sizeof room)) > 0;) bytes.append(room, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || close(fd) != 0) {
    Fail("cannot write " + path);
  }
}

double Median(std::vector<int64_t> times) {
  std::sort(times.begin(), times.end());
  return static_cast<double>(times[times.size() / 2]) / 1e9;
}

double Best(const std::vector<int64_t>& times) {
  return static_cast<double>(*std::min_element(times.begin(), times.end())) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    (void)std::fputs("usage: startup SOLVER CHECKER EMPTY [ROUNDS]\n", stderr);
    return kStatusUsage;
  }
  // Each program is started from the run's directory: its path is made
  // absolute first.
  std::string paths[3];
  for (int i = 0; i < 3; ++i) {
    char* absolute = realpath(argv[1 + i], nullptr);
    if (absolute == nullptr) Fail(std::string("no program ") + argv[1 + i]);
    paths[i] = absolute;
    std::free(absolute);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own allocation
  }
  const std::string& solver = paths[0];
  const std::string& checker = paths[1];
  const std::string& empty = paths[2];
  const long rounds = argc == 5 ? std::strtol(argv[4], nullptr, 10) : kDefaultRounds;
  if (rounds < 1) {
    (void)std::fputs("startup: ROUNDS must be at least 1\n", stderr);
    return kStatusUsage;
  }

  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/korvale-startup.XXXXXX";
  std::vector<char> room(pattern.begin(), pattern.end());
  room.push_back('\0');
  if (mkdtemp(room.data()) == nullptr) Fail("cannot make a directory");
  const std::string work = room.data();
  const std::string run = work + "/run";

  std::vector<int64_t> judging;
  std::vector<int64_t> empties;
  for (long i = 0; i < rounds; ++i) {
    // A fresh directory holding only the task file, as a judge gives it.
    if (mkdir(run.c_str(), 0700) != 0) Fail("cannot make " + run);
    Write(run + "/korvale.in", "4 5\r\n");
    int64_t start = Nanoseconds();
    const int solved = RunIn(solver, run, "solver.out");
    const int checked = RunIn(checker, run, "verdict");
    judging.push_back(Nanoseconds() - start);
    if (solved != 0 || checked != 0 || Read(run + "/verdict") != "Test passed\r\n" ||
        Read(run + "/korvale.out") != "2\r\n1 2\r\n") {
      Fail("the judging run went wrong in round " + std::to_string(i));
    }

    start = Nanoseconds();
    // Each with a file of its own, as the solver and the checker have.
    const int first = RunIn(empty, run, "first.out");
    const int second = RunIn(empty, run, "second.out");
    empties.push_back(Nanoseconds() - start);
    if (first != 0 || second != 0) Fail("the empty program failed");

    for (const char* name : {"korvale.in", "korvale.out", "solver.out", "verdict", "first.out", "second.out"}) {
      unlink((run + "/" + name).c_str());
    }
    rmdir(run.c_str());
  }
  rmdir(work.c_str());

  if (std::printf("rounds %ld, each a judging run then two empty programs\n"
                  "%-34s median %.6f s  best %.6f s\n"
                  "%-34s median %.6f s  best %.6f s\n"
                  "ratio: medians %.3f, bests %.3f\n",
                  rounds, "judging run (solver, checker)", Median(judging), Best(judging),
                  "two runs of an empty program", Median(empties), Best(empties), Median(judging) / Median(empties),
                  Best(judging) / Best(empties)) < 0) {
    return kStatusWrong;
  }
  return 0;
}
