// generator: writes the test inputs of the task, the same files for the same
// seed:
//   generator <seed> <directory>
// makes <directory>/sample and <directory>/secret and writes into them one
// file "<name>.in" per test, each the line "N M" ended by LF. The samples
// are fixed. The secret tests are designed against the faults contestants
// make; each is named "nNN-<purpose>" for its N and what it is there for.
//
// With A = F(N-2) and B = F(N-1), a[N] = A * a[1] + B * a[2], and the pairs
// of one M form the family (x + t * B, y - t * A): each further pair costs
// A * B more of M. For every N from 3 to 46:
//   fib              M = F(N), the smallest M with a pair: only (1, 1)
//   fib-minus-1      F(N) - 1: no pair, the largest M below the first one
//   fib-plus-1       F(N) + 1, next to the first pair
//   a1-just-0        M = F(N-1): the family's pair nearest to the range is
//                    (0, 1), so a count from a[1] = 0 is one too many, and a
//                    floor taken one too low makes the count -1
//   a2-just-0        M = A * k, k as large as both the range and k <= B allow:
//                    the family ends at (k, 0), no room left for a[2], so the
//                    count is 0; a truncating division where the floor is due
//                    gives 1
//   most-pairs       the largest M with the largest count the range allows
//                    (a[1] of its first pair as large as that leaves room for)
//   most-pairs-least-m  the smallest M with that count: from (1, 1 + (c-1) A)
//                    to (1 + (c-1) B, 1)
//   far-pair         one pair, its a[1] as large as the range allows
//   pairs            a designed random count from 2 up to the largest and a
//                    random first pair; past N = 25 no M in the range has two
//                    pairs (A * B exceeds it), so there one random pair
//   largest-m        M = 2147483647, the top of the range, where a walk over
//                    a[1] or a[2] at a small N takes billions of steps
//   random           a random M
// A test that would repeat an earlier one (at a large N several purposes meet
// in one M) is left out.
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

// A value from `lowest` to `highest`.
uint64_t RandomBetween(uint64_t lowest, uint64_t highest) { return lowest + NextRandom() % (highest - lowest + 1); }

uint64_t Min(uint64_t a, uint64_t b) { return a < b ? a : b; }

// Every test written so far, so that none is written twice.
constexpr size_t kMostTests = 512;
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

void WriteSecret(uint64_t n, const char* purpose, uint64_t m) {
  char name[48];
  const int name_length = std::snprintf(name, sizeof name, "n%02" PRIu64 "-%s", n, purpose);
  if (name_length < 0 || static_cast<size_t>(name_length) >= sizeof name) Fail("test name too long", purpose);
  WriteTest("secret", name, n, m);
}

// The M whose pairs run from (x, y + (count - 1) * A) to
// (x + (count - 1) * B, y): with 1 <= x <= B and 1 <= y <= A no other pair
// of the family is positive, so the count is exactly `count`.
struct Family {
  uint64_t a;  // F(N-2)
  uint64_t b;  // F(N-1)
  uint64_t M(uint64_t count, uint64_t x, uint64_t y) const { return a * x + b * y + (count - 1) * a * b; }
};

// The largest M of the range with `count` pairs: the largest a * x + b * y
// within what the range leaves after the count's steps. y runs up to A at
// the most, and only up to (room - a) / b, which keeps the walk short for
// every N: where A is large, the range holds few multiples of B.
uint64_t LargestWithCount(const Family& f, uint64_t count) {
  const uint64_t room = kHighestM - (count - 1) * f.a * f.b;
  uint64_t best = 0;
  for (uint64_t y = 1; y <= f.a && f.a + f.b * y <= room; ++y) {
    const uint64_t x = Min(f.b, (room - f.b * y) / f.a);
    if (f.a * x + f.b * y > best) best = f.a * x + f.b * y;
  }
  return best + (count - 1) * f.a * f.b;
}

void WriteSecrets(uint64_t n) {
  const Family f{task::Fib(static_cast<uint32_t>(n - 2)), task::Fib(static_cast<uint32_t>(n - 1))};
  const uint64_t fib_n = f.a + f.b;
  // F(N) is the least M of the family's first pair; every further pair costs
  // A * B more.
  const uint64_t most = (kHighestM - fib_n) / (f.a * f.b) + 1;

  WriteSecret(n, "fib", fib_n);
  WriteSecret(n, "fib-minus-1", fib_n - 1);
  WriteSecret(n, "fib-plus-1", fib_n + 1);
  WriteSecret(n, "a1-just-0", f.b);
  WriteSecret(n, "a2-just-0", f.a * Min(f.b, kHighestM / f.a));
  WriteSecret(n, "most-pairs", LargestWithCount(f, most));
  WriteSecret(n, "most-pairs-least-m", f.M(most, 1, 1));

  const uint64_t far_x = Min(f.b, (kHighestM - f.b) / f.a);
  WriteSecret(n, "far-pair", f.M(1, far_x, Min(f.a, (kHighestM - f.a * far_x) / f.b)));

  const uint64_t count = most >= 2 ? RandomBetween(2, most) : 1;
  const uint64_t room = kHighestM - (count - 1) * f.a * f.b;
  const uint64_t x = RandomBetween(1, Min(f.b, (room - f.b) / f.a));
  const uint64_t y = RandomBetween(1, Min(f.a, (room - f.a * x) / f.b));
  WriteSecret(n, "pairs", f.M(count, x, y));

  WriteSecret(n, "largest-m", kHighestM);
  WriteSecret(n, "random", RandomBetween(1, kHighestM));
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

  for (uint64_t n = task::kLowestIndex; n <= task::kHighestIndex; ++n) WriteSecrets(n);
  return kDone;
}
