// output_bench: what the judging-system adapters cost, in two parts.
//
// Huge outputs: for each padding (spaces; CR LF; " \t\r\n" repeated; a random
// mix of the four separators) an output of "2", the padding to the given
// size and "1 2" is held in memory, so that no run waits on a disk, and each
// adapter reads it as its system hands it over (Kattis on standard input,
// testlib and CMS by path) while `cat` copies it to /dev/null. The runs are
// interleaved; the best time of each, its ratio to `cat`'s, the peak
// resident memory and the exit status are printed.
//
// Small outputs: the judgement of "4 5" with the output "2", "1 2", over and
// over, each adapter in turn with read_floor, which only opens and reads the
// three files: the total time of each, per judgement, and its ratio to the
// floor's. Kattis's judgemessage.txt is removed after each run, as a judge
// gives each judgement a fresh feedback directory. With --beside, one more checker called as testlib calls one
// (`check input output answer`, e.g. testlib's wcmp built static) is timed
// in the same rounds.
//
//   output_bench <kattis_validator> <testlib_checker> <cms_checker> <read_floor>
//                [--mib MIB (1024)] [--runs RUNS (3)] [--judgements COUNT (300)]
//                [--beside PROGRAM]
//
// The benchmark is linked as the programs are and keeps its own memory
// small: a forked child counts the parent's pages until it starts the
// program, and the peak of each run would show them.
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

void WriteFile(const char* path, const char* bytes) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || !WriteAll(fd, bytes, std::strlen(bytes)) || close(fd) != 0) Fail("cannot write a file");
}

struct Program {
  const char* name;
  const char* path;
  const char* args[4];  // after the program's own path, ended by nullptr
  double best_seconds;
  double total_seconds;
  double peak_mib;
  int status;
};

// Runs `p` with standard input `input` read from its start and standard
// output and error to `sink`; records its time, memory and exit status.
void Run(Program& p, int input, int sink) {
  if (lseek(input, 0, SEEK_SET) != 0) Fail("cannot rewind an input");
  const char* argv[5] = {p.path};
  for (size_t i = 0; i < 3 && p.args[i] != nullptr; ++i) argv[i + 1] = p.args[i];
  char* const no_environment[] = {nullptr};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) Fail("cannot fork");
  if (child == 0) {
    dup2(input, 0);
    dup2(sink, 1);
    dup2(sink, 2);
    execve(p.path, const_cast<char* const*>(argv), no_environment);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) Fail("cannot wait for a program");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (p.best_seconds == 0 || seconds < p.best_seconds) p.best_seconds = seconds;
  p.total_seconds += seconds;
  const double mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (mib > p.peak_mib) p.peak_mib = mib;
  p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Reset(Program* programs, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    programs[i].best_seconds = 0;
    programs[i].total_seconds = 0;
    programs[i].peak_mib = 0;
    programs[i].status = -1;
  }
}

// The paddings, each as a filler of `room` bytes.
enum class Padding { kSpaces, kCrLf, kMixedRun, kRandom };
constexpr Padding kPaddings[] = {Padding::kSpaces, Padding::kCrLf, Padding::kMixedRun, Padding::kRandom};
const char* const kPaddingNames[] = {"spaces", "CR LF", "\" \\t\\r\\n\" repeated", "random mix of the four"};

void Fill(Padding padding, char* bytes, size_t room, uint64_t* random) {
  static const char kFour[] = " \t\r\n";
  for (size_t i = 0; i < room; ++i) {
    switch (padding) {
      case Padding::kSpaces:
        bytes[i] = ' ';
        break;
      case Padding::kCrLf:
        bytes[i] = i % 2 == 0 ? '\r' : '\n';
        break;
      case Padding::kMixedRun:
        bytes[i] = kFour[i % 4];
        break;
      case Padding::kRandom:
        // xorshift64: the same mix on every run.
        *random ^= *random << 13;
        *random ^= *random >> 7;
        *random ^= *random << 17;
        bytes[i] = kFour[*random >> 62];
        break;
    }
  }
}

// The output "2", `mib` MiB of `padding`, "1 2" LF, in memory.
int MakeOutput(Padding padding, uint64_t mib) {
  const int output = memfd_create("output", MFD_CLOEXEC);
  if (output < 0) Fail("cannot make the output in memory");
  char piece[64 * 1024];
  uint64_t random = 0x9E3779B97F4A7C15u;
  bool made = WriteAll(output, "2", 1);
  for (uint64_t i = 0; i < mib * 16 && made; ++i) {
    Fill(padding, piece, sizeof piece, &random);
    made = WriteAll(output, piece, sizeof piece);
  }
  if (!made || !WriteAll(output, "1 2\n", 4)) Fail("cannot make the output");
  return output;
}

uint64_t Number(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || value == 0) Fail("sizes and counts are positive numbers");
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    Fail("usage: output_bench <kattis_validator> <testlib_checker> <cms_checker> <read_floor> [--mib MIB] "
         "[--runs RUNS] [--judgements COUNT] [--beside PROGRAM]");
  }
  uint64_t mib = 1024;
  uint64_t runs = 3;
  uint64_t judgements = 300;
  const char* beside = nullptr;
  for (int i = 5; i < argc; i += 2) {
    if (i + 1 == argc) Fail("an option without its value");
    if (std::strcmp(argv[i], "--mib") == 0) {
      mib = Number(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--runs") == 0) {
      runs = Number(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--judgements") == 0) {
      judgements = Number(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--beside") == 0) {
      beside = argv[i + 1];
    } else {
      Fail("an unknown option");
    }
  }

  char dir[] = "/tmp/output_bench.XXXXXX";
  if (mkdtemp(dir) == nullptr) Fail("cannot make a directory");
  char task[sizeof dir + 8];
  char jury[sizeof dir + 8];
  char small[sizeof dir + 8];
  char message[sizeof dir + 20];
  (void)std::snprintf(task, sizeof task, "%s/task", dir);
  (void)std::snprintf(jury, sizeof jury, "%s/jury", dir);
  (void)std::snprintf(small, sizeof small, "%s/output", dir);
  (void)std::snprintf(message, sizeof message, "%s/judgemessage.txt", dir);
  WriteFile(task, "4 5\n");
  WriteFile(jury, "2\n1 2\n");
  WriteFile(small, "2\n1 2\n");
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) Fail("cannot open /dev/null");

  // The adapters: what they must end with when they pass an output.
  constexpr int kPassed[] = {0, 42, 0, 0, 0};
  Program huge[] = {
      {"cat", "/bin/cat", {nullptr}, 0, 0, 0, 0},
      {"Kattis", argv[1], {task, jury, dir}, 0, 0, 0, 0},
      {"testlib", argv[2], {task, "/dev/stdin", jury}, 0, 0, 0, 0},
      {"CMS", argv[3], {task, jury, "/dev/stdin"}, 0, 0, 0, 0},
  };
  std::printf("huge outputs: %llu MiB of each padding, best of %llu interleaved runs\n",
              static_cast<unsigned long long>(mib), static_cast<unsigned long long>(runs));
  std::printf("%-24s %-8s %9s %7s %10s %6s\n", "padding", "program", "time (s)", "x cat", "peak MiB", "exit");
  bool passed = true;
  for (size_t k = 0; k < sizeof kPaddings / sizeof kPaddings[0]; ++k) {
    const int output = MakeOutput(kPaddings[k], mib);
    Reset(huge, 4);
    for (uint64_t run = 0; run < runs; ++run) {
      for (Program& p : huge) Run(p, output, sink);
    }
    close(output);
    for (size_t i = 0; i < 4; ++i) {
      const Program& p = huge[i];
      std::printf("%-24s %-8s %9.3f %7.2f %10.1f %6d\n", i == 0 ? kPaddingNames[k] : "", p.name, p.best_seconds,
                  p.best_seconds / huge[0].best_seconds, p.peak_mib, p.status);
      passed = passed && p.status == kPassed[i];
    }
  }

  const int small_fd = open(small, O_RDONLY | O_CLOEXEC);
  if (small_fd < 0) Fail("cannot open the small output");
  Program each[] = {
      {"floor", argv[4], {task, jury, small}, 0, 0, 0, 0},
      {"Kattis", argv[1], {task, jury, dir}, 0, 0, 0, 0},
      {"testlib", argv[2], {task, small, jury}, 0, 0, 0, 0},
      {"CMS", argv[3], {task, jury, small}, 0, 0, 0, 0},
      {"beside", beside, {task, small, jury}, 0, 0, 0, 0},
  };
  const size_t count = beside != nullptr ? 5 : 4;
  Reset(each, count);
  for (uint64_t j = 0; j < judgements; ++j) {
    for (size_t i = 0; i < count; ++i) {
      Run(each[i], small_fd, sink);
      // Each judgement gets a fresh feedback directory from the judge: no
      // message of an earlier one to truncate.
      unlink(message);
    }
  }
  close(small_fd);
  std::printf("\nsmall output: %llu judgements of \"4 5\" each, interleaved\n",
              static_cast<unsigned long long>(judgements));
  std::printf("%-8s %9s %15s %9s %10s %6s\n", "program", "total (s)", "per judgement", "x floor", "peak MiB", "exit");
  for (size_t i = 0; i < count; ++i) {
    const Program& p = each[i];
    const char* slash = i == 4 ? std::strrchr(beside, '/') : nullptr;
    const char* name = i == 4 ? (slash != nullptr ? slash + 1 : beside) : p.name;
    std::printf("%-8s %9.3f %12.1f us %9.3f %10.1f %6d\n", name, p.total_seconds,
                p.total_seconds / static_cast<double>(judgements) * 1e6, p.total_seconds / each[0].total_seconds,
                p.peak_mib, p.status);
    passed = passed && p.status == kPassed[i];
  }

  unlink(message);
  unlink(task);
  unlink(jury);
  unlink(small);
  rmdir(dir);
  if (!passed) Fail("a program did not pass the output (see its exit status)");
  return kDone;
}
