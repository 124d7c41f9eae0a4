// generator: writes the test inputs of the task, the same files for the same
// seed:
//   generator <seed> <directory>
// makes <directory>/sample and <directory>/secret and writes into them one
// file "<name>.in" per test, each the line "N M" ended by LF. The samples
// are fixed; the secret tests take, for every N from 3 to 46, M = F(N) (the
// smallest M with a pair, count 1), M = F(N) - 1 (count 0), the largest M
// 2147483647, a multiple of F(N-1) for even N or of F(N-2) for odd N (the
// closed form's divisibility correction fires) and a random M. A test that
// would repeat an earlier one is left out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "task/task.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

constexpr uint64_t kHighestM = task::kHighestValue;

[[noreturn]] void Fail(const char* what, const char* detail) {
  // The exit status reports the failure; a message that cannot be written
  // has nowhere else to go.
  (void)std::fprintf(stderr, "generator: %s%s%s\n", what, detail[0] != '\0' ? ": " : "", detail);
  std::exit(kFailed);
}

// splitmix64: a small generator whose sequence is fixed by its seed on every
// platform.
uint64_t random_state = 0;

uint64_t NextRandom() {
  random_state += 0x9E3779B97F4A7C15u;
  uint64_t z = random_state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// A value from 1 to `highest`.
uint64_t RandomUpTo(uint64_t highest) { return 1 + NextRandom() % highest; }

// Every test written so far, so that none is written twice.
constexpr size_t kMostTests = 256;
uint64_t written_n[kMostTests];
uint64_t written_m[kMostTests];
size_t written = 0;

bool AlreadyWritten(uint64_t n, uint64_t m) {
  for (size_t i = 0; i < written; ++i) {
    if (written_n[i] == n && written_m[i] == m) return true;
  }
  return false;
}

const char* directory = "";

void MakeDir(const char* path) {
  if (mkdir(path, 0777) != 0 && errno != EEXIST) Fail("cannot make the directory", path);
}

void WriteTest(const char* group, const char* name, uint64_t n, uint64_t m) {
  if (m < task::kLowestValue || m > kHighestM) Fail("a test outside the task's range", name);
  if (AlreadyWritten(n, m)) return;
  if (written == kMostTests) Fail("too many tests", name);
  written_n[written] = n;
  written_m[written] = m;
  ++written;

  char path[4096];
  char line[48];
  const int path_length = std::snprintf(path, sizeof path, "%s/%s/%s.in", directory, group, name);
  const int line_length = std::snprintf(line, sizeof line, "%" PRIu64 " %" PRIu64 "\n", n, m);
  if (path_length < 0 || static_cast<size_t>(path_length) >= sizeof path) Fail("path too long", name);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail("cannot create", path);
  const bool whole = write(fd, line, static_cast<size_t>(line_length)) == line_length;
  if (close(fd) != 0 || !whole) Fail("cannot write", path);
}

void WriteSecret(int32_t n, const char* kind, uint64_t m) {
  char name[32];
  const int name_length = std::snprintf(name, sizeof name, "n%02" PRId32 "-%s", n, kind);
  if (name_length < 0 || static_cast<size_t>(name_length) >= sizeof name) Fail("test name too long", kind);
  WriteTest("secret", name, static_cast<uint64_t>(n), m);
}

uint64_t ParseSeed(const char* text) {
  if (text[0] < '0' || text[0] > '9') Fail("the seed is no decimal number", text);
  errno = 0;
  char* end = nullptr;
  const unsigned long long seed = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') Fail("the seed is no decimal number", text);
  return seed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: generator <seed> <directory>", "");
  random_state = ParseSeed(argv[1]);
  directory = argv[2];

  char path[4096];
  MakeDir(directory);
  const char* const groups[] = {"sample", "secret"};
  for (const char* group : groups) {
    const int path_length = std::snprintf(path, sizeof path, "%s/%s", directory, group);
    if (path_length < 0 || static_cast<size_t>(path_length) >= sizeof path) Fail("path too long", group);
    MakeDir(path);
  }

  // The traced run (two pairs), a single pair, and the N = 3 rule with no pair.
  WriteTest("sample", "1-two-pairs", 4, 5);
  WriteTest("sample", "2-one-pair", 5, 7);
  WriteTest("sample", "3-no-pair", 3, 1);

  for (int32_t n = task::kLowestIndex; n <= task::kHighestIndex; ++n) {
    const uint64_t fib_n = task::Fib(static_cast<uint32_t>(n));
    WriteSecret(n, "fib", fib_n);
    WriteSecret(n, "below-fib", fib_n - 1);
    WriteSecret(n, "max", kHighestM);
    if (n > task::kLowestIndex) {
      const uint64_t divisor = task::Fib(static_cast<uint32_t>(n % 2 == 0 ? n - 1 : n - 2));
      WriteSecret(n, "exact", divisor * RandomUpTo(kHighestM / divisor));
    }
    WriteSecret(n, "random", RandomUpTo(kHighestM));
  }
  return kDone;
}
