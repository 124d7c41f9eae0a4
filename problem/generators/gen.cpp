// gen: writes one test input of the task, the line "N M" ended by LF, on
// standard output:
//   gen <purpose> <N> [<argument>...]
// The same arguments give the same test on every platform; a random purpose
// takes its seed as an argument. A purpose that has no test at this N (its M
// would leave 1..2147483647) is refused, exit status 1, so that a list of
// calls holds only tests that exist.
//
// This file includes nothing of its project: judges compile it alone.
//
// With A = F(N-2) and B = F(N-1), a[N] = A * a[1] + B * a[2], and the pairs
// of one M form the family (x + t * B, y - t * A): each further pair costs
// A * B more of M. The purposes:
//   fib                M = F(N), the smallest M with a pair: only (1, 1)
//   fib-minus-1        F(N) - 1: no pair, the largest M below the first one
//   fib-plus-1         F(N) + 1, next to the first pair
//   a1-just-0          M = B: the family's pair nearest the range is (0, 1)
//   a2-just-0          M = A * k, k as large as both the range and k <= B
//                      allow: the family ends at (k, 0), so the count is 0
//   most-pairs         the largest M with the largest count the range allows
//   most-pairs-least-m the smallest M with that count
//   far-pair           one pair, its a[1] as large as the range allows
//   largest-m          M = 2147483647
//   pairs <seed>       a random count from 2 up to the largest and a random
//                      first pair (one random pair where no M has two)
//   random <seed> [<highest M>]   a random M up to the highest
//   even-m <seed>, odd-m <seed>   a random M of that parity
//   count-least <c>, count-largest <c>   the smallest or the largest M with
//                      exactly c pairs; c a number or "most", the largest
//                      count the range allows at this N
//   times-fn <k>, times-b <k>, times-a <k>, times-ab <k>   M = k times F(N),
//                      B, A or A * B; k a number, or "largest-odd",
//                      "largest-even", "largest-fib": the largest k of that
//                      kind that keeps M in the range
//   ratio-high         the single pair (1, y) with y as large as the range
//                      and one pair allow, where a[2] / a[1] is at least
//                      twice the golden ratio
//   ratio-low          the single pair (x, 1) likewise, a[2] / a[1] at most
//                      half the golden ratio
// M from the sequences themselves, whose pairs have a shape of their own:
//   term <p> <q> <k>   M = g[k], the term k of the sequence g[1] = p,
//                      g[2] = q (p = q = 1: the Fibonacci numbers; 2, 1: the
//                      Lucas numbers); past index N it has the pair
//                      (g[k-N+1], g[k-N+2]), near the golden ratio, and far
//                      enough past it more pairs. k a number, or "largest"
//                      (the last term in the range), or "two-pairs" (the
//                      first term past N with two pairs or more)
//   term-minus-1 <p> <q> <k>, term-plus-1 <p> <q> <k>   that M minus or
//                      plus 1
//   squares <k>        M = k (F(N-2)^2 + F(N-1)^2), the a[N] of the seeds
//                      (k F(N-2), k F(N-1)); k a number or "largest"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

constexpr uint64_t kLowestIndex = 3;
constexpr uint64_t kHighestIndex = 46;
constexpr uint64_t kLowestM = 1;
constexpr uint64_t kHighestM = 2147483647;

[[noreturn]] void Fail(const char* what, const char* detail) {
  // The exit status reports the failure; a message that cannot be written
  // has nowhere else to go.
  (void)std::fprintf(stderr, "gen: %s%s%s\n", what, detail[0] != '\0' ? ": " : "", detail);
  std::exit(kFailed);
}

uint64_t Fib(uint64_t k) {
  uint64_t a = 0;
  uint64_t b = 1;
  for (uint64_t i = 0; i < k; ++i) {
    const uint64_t next = a + b;
    a = b;
    b = next;
  }
  return a;
}

uint64_t Min(uint64_t a, uint64_t b) { return a < b ? a : b; }

// A decimal number with no sign or other text: the arguments are written by
// hand in a list of tests, where a typo must not pass for a number.
uint64_t ParseNumber(const char* text) {
  if (text[0] < '0' || text[0] > '9') Fail("not a decimal number", text);
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') Fail("not a decimal number", text);
  return value;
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

// The family of one N.
struct Family {
  uint64_t n;  // N
  uint64_t a;  // F(N-2)
  uint64_t b;  // F(N-1)

  // The M whose pairs run from (x, y + (count - 1) * A) to
  // (x + (count - 1) * B, y): with 1 <= x <= B and 1 <= y <= A no other
  // pair of the family is positive, so the count is exactly `count`.
  uint64_t M(uint64_t count, uint64_t x, uint64_t y) const { return a * x + b * y + (count - 1) * a * b; }

  // The largest count of the range: F(N) is the least M of the first pair.
  uint64_t Most() const { return (kHighestM - a - b) / (a * b) + 1; }

  // The largest M of the range with `count` pairs: the largest a * x + b * y
  // within what the range leaves after the count's steps. y runs up to A at
  // the most, and only up to (room - a) / b, which keeps the walk short for
  // every N: where A is large, the range holds few multiples of B.
  uint64_t LargestWithCount(uint64_t count) const {
    const uint64_t room = kHighestM - (count - 1) * a * b;
    uint64_t best = 0;
    for (uint64_t y = 1; y <= a && a + b * y <= room; ++y) {
      const uint64_t x = Min(b, (room - b * y) / a);
      if (a * x + b * y > best) best = a * x + b * y;
    }
    return best + (count - 1) * a * b;
  }
};

// The count argument of count-least and count-largest.
uint64_t ParseCount(const char* text, const Family& f) {
  const uint64_t count = std::strcmp(text, "most") == 0 ? f.Most() : ParseNumber(text);
  if (count == 0) Fail("a count of 0 has no least or largest M", text);
  if (count > f.Most()) Fail("no M of the range has this many pairs at this N", text);
  return count;
}

// The factor argument of the times-* purposes.
uint64_t ParseFactor(const char* text, uint64_t base) {
  const uint64_t largest = kHighestM / base;
  uint64_t k = 0;
  if (std::strcmp(text, "largest-odd") == 0) {
    k = largest % 2 == 1 ? largest : largest - 1;
  } else if (std::strcmp(text, "largest-even") == 0) {
    k = largest % 2 == 0 ? largest : largest - 1;
  } else if (std::strcmp(text, "largest-fib") == 0) {
    // The Fibonacci numbers from F(2) = 1 on, up to the largest factor.
    uint64_t next = 2;
    for (k = largest == 0 ? 0 : 1; next <= largest;) {
      const uint64_t after = k + next;
      k = next;
      next = after;
    }
  } else {
    k = ParseNumber(text);
  }
  if (k == 0 || k > largest) Fail("no such factor keeps M in the range at this N", text);
  return k;
}

// The term `k` of the sequence from the seeds `p`, `q`: past the range it
// is held at kHighestM + 1, out of the range and free of overflow.
uint64_t Term(uint64_t p, uint64_t q, uint64_t k) {
  uint64_t before = p;
  uint64_t term = q;
  if (k == 1) return p;
  for (uint64_t i = 2; i < k; ++i) {
    const uint64_t next = Min(before + term, kHighestM + 1);
    before = term;
    term = next;
  }
  return term;
}

// The index argument of the term purposes, for the seeds `p`, `q`.
uint64_t ParseIndex(const char* text, uint64_t p, uint64_t q, const Family& f) {
  // An index past every term of the range: the terms at least double
  // every two steps.
  constexpr uint64_t kPastRange = 64;
  uint64_t k = 0;
  if (std::strcmp(text, "largest") == 0) {
    for (k = 1; Term(p, q, k + 1) <= kHighestM; ++k) {
    }
  } else if (std::strcmp(text, "two-pairs") == 0) {
    // Past N the term k has the pair (g[k-N+1], g[k-N+2]); the family
    // steps B from a[1] and A from a[2] for each further pair.
    for (k = f.n + 1; k < kPastRange; ++k) {
      const uint64_t x = Term(p, q, k - f.n + 1);
      const uint64_t y = Term(p, q, k - f.n + 2);
      if (Term(p, q, k) > kHighestM) Fail("no term past N has two pairs in the range", text);
      if (x > f.b || y > f.a) break;
    }
  } else {
    k = ParseNumber(text);
  }
  if (k == 0 || k >= kPastRange || Term(p, q, k) > kHighestM) Fail("no such term is in the range", text);
  return k;
}

uint64_t Seed(int argc, char** argv) {
  if (argc < 4) Fail("this purpose takes a seed", argv[1]);
  return ParseNumber(argv[3]);
}

// The M of `purpose` at the N of `f`, from its further arguments.
uint64_t MakeM(const char* purpose, const Family& f, int argc, char** argv) {
  const auto is = [purpose](const char* name) { return std::strcmp(purpose, name) == 0; };
  // How many arguments past N the purpose takes, at the least and the most.
  int least = 0;
  int most = 0;
  if (is("pairs") || is("even-m") || is("odd-m") || is("count-least") || is("count-largest") ||
      std::strncmp(purpose, "times-", 6) == 0 || is("squares")) {
    least = most = 1;
  } else if (is("term") || is("term-minus-1") || is("term-plus-1")) {
    least = most = 3;
  } else if (is("random")) {
    least = 1;
    most = 2;
  }
  if (argc - 3 < least || argc - 3 > most) Fail("the wrong number of arguments for the purpose", purpose);

  const uint64_t fib_n = f.a + f.b;
  if (is("fib")) return fib_n;
  if (is("fib-minus-1")) return fib_n - 1;
  if (is("fib-plus-1")) return fib_n + 1;
  if (is("a1-just-0")) return f.b;
  if (is("a2-just-0")) return f.a * Min(f.b, kHighestM / f.a);
  if (is("most-pairs")) return f.LargestWithCount(f.Most());
  if (is("most-pairs-least-m")) return f.M(f.Most(), 1, 1);
  if (is("largest-m")) return kHighestM;
  if (is("far-pair")) {
    const uint64_t x = Min(f.b, (kHighestM - f.b) / f.a);
    return f.M(1, x, Min(f.a, (kHighestM - f.a * x) / f.b));
  }
  if (is("pairs")) {
    random_state = Seed(argc, argv);
    const uint64_t count = f.Most() >= 2 ? RandomBetween(2, f.Most()) : 1;
    const uint64_t room = kHighestM - (count - 1) * f.a * f.b;
    const uint64_t x = RandomBetween(1, Min(f.b, (room - f.b) / f.a));
    const uint64_t y = RandomBetween(1, Min(f.a, (room - f.a * x) / f.b));
    return f.M(count, x, y);
  }
  if (is("random")) {
    random_state = Seed(argc, argv);
    const uint64_t highest = argc > 4 ? ParseNumber(argv[4]) : kHighestM;
    if (highest < kLowestM || highest > kHighestM) Fail("the highest M is outside the range", argv[4]);
    return RandomBetween(kLowestM, highest);
  }
  if (is("even-m") || is("odd-m")) {
    random_state = Seed(argc, argv);
    // The halves of the range's even or odd values: 2 to 2147483646, or 1
    // to 2147483647.
    const uint64_t half = RandomBetween(1, kHighestM / 2);
    return is("even-m") ? 2 * half : 2 * half + 1;
  }
  if (is("count-least")) return f.M(ParseCount(argv[3], f), 1, 1);
  if (is("count-largest")) return f.LargestWithCount(ParseCount(argv[3], f));
  if (is("times-fn")) return fib_n * ParseFactor(argv[3], fib_n);
  if (is("times-b")) return f.b * ParseFactor(argv[3], f.b);
  if (is("times-a")) return f.a * ParseFactor(argv[3], f.a);
  if (is("times-ab")) return f.a * f.b * ParseFactor(argv[3], f.a * f.b);
  if (is("term") || is("term-minus-1") || is("term-plus-1")) {
    const uint64_t p = ParseNumber(argv[3]);
    const uint64_t q = ParseNumber(argv[4]);
    if (p == 0 || q == 0 || p > kHighestM || q > kHighestM) Fail("the seeds are not positive terms of the range", "");
    const uint64_t term = Term(p, q, ParseIndex(argv[5], p, q, f));
    return is("term") ? term : is("term-minus-1") ? term - 1 : term + 1;
  }
  if (is("squares")) {
    const uint64_t sum = f.a * f.a + f.b * f.b;
    if (std::strcmp(argv[3], "largest") == 0) {
      if (kHighestM / sum == 0) Fail("no multiple of the sum of squares is in the range", "");
      return sum * (kHighestM / sum);
    }
    return sum * ParseFactor(argv[3], sum);
  }
  // One pair: (1, y) with y <= A, or (x, 1) with x <= B, steps no further
  // pair into the range. The golden ratio lies between 1 and 2, so a[2] = 4
  // over a[1] = 1 is more than twice it, and 1 over 2 less than half.
  if (is("ratio-high")) {
    const uint64_t y = Min(f.a, (kHighestM - f.a) / f.b);
    if (y < 4) Fail("no single pair this far above the golden ratio fits the range at this N", "");
    return f.M(1, 1, y);
  }
  if (is("ratio-low")) {
    const uint64_t x = Min(f.b, (kHighestM - f.b) / f.a);
    if (x < 2) Fail("no single pair this far below the golden ratio fits the range at this N", "");
    return f.M(1, x, 1);
  }
  Fail("no such purpose", purpose);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Fail("usage: gen <purpose> <N> [<argument>...]", "");
  const uint64_t n = ParseNumber(argv[2]);
  if (n < kLowestIndex || n > kHighestIndex) Fail("N is not between 3 and 46", argv[2]);
  const Family f{n, Fib(n - 2), Fib(n - 1)};
  const uint64_t m = MakeM(argv[1], f, argc, argv);
#ifdef _WIN32
  // A test ends its line with LF alone, as the input validator demands; a
  // Windows stream in text mode would write CR LF (Polygon runs the
  // generator there, its output redirected to the test's file).
  if (_setmode(_fileno(stdout), _O_BINARY) == -1) Fail("cannot write the test in binary mode", std::strerror(errno));
#endif
  if (m < kLowestM || m > kHighestM) Fail("the purpose has no M in the range at this N", argv[1]);
  if (std::printf("%llu %llu\n", static_cast<unsigned long long>(n), static_cast<unsigned long long>(m)) < 0 ||
      std::fclose(stdout) != 0) {
    Fail("cannot write the test", std::strerror(errno));
  }
  return kDone;
}
