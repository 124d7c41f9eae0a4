// jury/data/answer_validator.cpp and the project files it reaches, as one translation unit,
// made by jury/one_file from the project's sources: fixes belong there.
#if __cplusplus >= 201703L
#define KORVALE_INLINE_VARIABLE inline
#else
#define KORVALE_INLINE_VARIABLE __attribute__((unused))
#endif
// ==== checker/count.h
// The expected number of pairs: for N = 3 a rule of its own, for every other
// N a closed form over a table of Fibonacci numbers evaluated in the x87
// unit's 80-bit extended precision (two floored quotients, their distance,
// and a correction of one when a divisibility test comes out exact); and the
// replay that checks an answer's pair.
//
// The closed form runs on one of two engines that compute the same bits: the
// x87 unit's own instructions (x86 hosts) or the software operations of
// soft_real.h (every host). ExpectedPairCount uses the x87 unit where there
// is one, unless the build asks for the software engine
// (KORVALE_SOFT_X87). An unmasked exception ends the count by SIGFPE on
// either engine: the unit's trap, or the software engine's raise.

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define KORVALE_HAS_X87 1
#else
#define KORVALE_HAS_X87 0
#endif

namespace checker {

// The control word the closed form runs under: rounding toward zero, 64-bit
// precision, invalid operation, zero divide, overflow and underflow unmasked
// (each ends the count by SIGFPE), denormal operand and precision masked.
KORVALE_INLINE_VARIABLE constexpr uint16_t kCountControlWord = 0x0F62;

// Sets an x87 unit up for the x87 engine: initialised, then its control word
// made kCountControlWord. Nothing to do on a host without one.
void SetUpFloatingPoint();

// The true number of pairs: for N = 3 every split of M into two positive
// parts, M - 1 (0 for M = 0); for other N, ExpectedPairCount.
uint32_t ExpectedCount(uint16_t n, uint32_t m);

// The number of pairs (a[1], a[2]) of positive integers that make a[N] = M,
// for N other than 3: the closed form for N from 4 to 47, 0 from 48 on
// (F(48) exceeds every M) and for M = 0. For N below 3 the formula divides
// by F(0) = 0: a zero divide (an invalid operation for M = 0) that ends the
// checker as a floating-point trap does; N = 3, whose formula would reach
// before the table, is treated alike. Reentrant: each call has its own
// table. The x87 engine needs SetUpFloatingPoint on the calling thread.
uint32_t ExpectedPairCount(uint16_t n, uint32_t m);

// The closed form on each engine.
uint32_t SoftPairCount(uint16_t n, uint32_t m);
#if KORVALE_HAS_X87
uint32_t X87PairCount(uint16_t n, uint32_t m);
#endif

// Whether the sequence from a[1] = first, a[2] = second, both at least 1,
// reaches M at index N (N at least 2), its terms taken as exact integers.
bool ReachesTarget(uint16_t n, uint32_t first, uint32_t second, uint32_t m);

}  // namespace checker
// ==== checker/soft_real.h
// The x87 unit's operations on 80-bit extended reals, done with integers
// only, bit for bit as the unit does them: the value it leaves and the
// exception flags it raises under a given control word, masked or not. The
// checker's count runs on them where no x87 unit is at hand.
//
// A value is sign, 15-bit biased exponent and 64-bit significand with its
// explicit integer bit. An operation takes the control word in force and
// returns its result beside the flags raised (the status word's low six
// bits). Where the unit leaves its destination unchanged (an unmasked
// invalid operation, zero divide or denormal operand), the result is the
// destination operand as it was.

#include <cstdint>

namespace checker {

struct SoftReal {
  uint64_t significand;
  uint16_t sign_exponent;
};

// The fields of the format: the sign bit and the biased exponent's bits of
// sign_exponent (all set for infinities and NaNs), the exponent's bias, and
// the significand's explicit integer bit.
KORVALE_INLINE_VARIABLE constexpr uint16_t kSignBit = 0x8000;
KORVALE_INLINE_VARIABLE constexpr uint16_t kExponentBits = 0x7FFF;
KORVALE_INLINE_VARIABLE constexpr int32_t kExponentBias = 16383;
KORVALE_INLINE_VARIABLE constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// Products of two significands in 128 bits where the compiler has them; a
// build may ask for 64-bit halves only, as a compiler without them builds
// it (KORVALE_SOFT_REAL_HALVES).
#if defined(__SIZEOF_INT128__) && !defined(KORVALE_SOFT_REAL_HALVES)
#define KORVALE_SOFT_REAL_WIDE 1
__extension__ typedef unsigned __int128 SoftWide;  // a GNU extension, hence the marker
#else
#define KORVALE_SOFT_REAL_WIDE 0
#endif

constexpr bool operator==(const SoftReal& x, const SoftReal& y) {
  return x.significand == y.significand && x.sign_exponent == y.sign_exponent;
}

// Exception flags, in the status word's bits, and masks in the control
// word's bits at the same places.
KORVALE_INLINE_VARIABLE constexpr uint16_t kInvalidOperation = 0x01;
KORVALE_INLINE_VARIABLE constexpr uint16_t kDenormal = 0x02;
KORVALE_INLINE_VARIABLE constexpr uint16_t kZeroDivide = 0x04;
KORVALE_INLINE_VARIABLE constexpr uint16_t kOverflow = 0x08;
KORVALE_INLINE_VARIABLE constexpr uint16_t kUnderflow = 0x10;
KORVALE_INLINE_VARIABLE constexpr uint16_t kPrecision = 0x20;
KORVALE_INLINE_VARIABLE constexpr uint16_t kAllExceptions = 0x3F;

// The control word's rounding field (bits 10 and 11).
KORVALE_INLINE_VARIABLE constexpr uint16_t kRoundingField = 0x0C00;
KORVALE_INLINE_VARIABLE constexpr uint16_t kRoundNearest = 0x0000;
KORVALE_INLINE_VARIABLE constexpr uint16_t kRoundDown = 0x0400;
KORVALE_INLINE_VARIABLE constexpr uint16_t kRoundUp = 0x0800;
KORVALE_INLINE_VARIABLE constexpr uint16_t kRoundTowardZero = 0x0C00;

struct SoftResult {
  SoftReal value;
  uint16_t raised;
};

struct SoftInteger {
  int64_t value;  // the integer indefinite 0x8000000000000000 on a masked invalid operation
  uint16_t raised;
  bool stored;    // false: an unmasked invalid operation leaves the destination unwritten
};

// The outcome of a comparison, as FCOMI leaves it in ZF, PF and CF.
enum class SoftOrder : uint8_t { kLess, kEqual, kGreater, kUnordered };

struct SoftComparison {
  SoftOrder order;
  uint16_t raised;
};

SoftReal SoftLoadInt64(int64_t value);                                        // FILD m64: exact
SoftResult SoftDiv(SoftReal a, SoftReal b, uint16_t control);                 // FDIV: a / b
SoftResult SoftRoundToInteger(SoftReal a, uint16_t control);                  // FRNDINT
SoftInteger SoftStoreInt64(SoftReal a, uint16_t control);                     // FISTP m64
// FCOMI a with b. The control word changes nothing of it: where it unmasks
// an exception the comparison raises, the trap that follows decides what
// comes next, not the order.
SoftComparison SoftCompare(SoftReal a, SoftReal b);

inline SoftReal SoftAbs(SoftReal a) {                                         // FABS: raises nothing
  return SoftReal{a.significand, static_cast<uint16_t>(a.sign_exponent & kExponentBits)};
}

// a + b, with b's sign flipped when `negate` (FSUB), and a * b, for
// operands of every kind.
SoftResult SoftAddAny(SoftReal a, SoftReal b, bool negate, uint16_t control);
SoftResult SoftMulAny(SoftReal a, SoftReal b, uint16_t control);

// Sums, differences and products of normal operands that come out exact in
// 64 bits, as every one the count makes does, are taken here without the
// general path; anything else goes to it. The sums are constexpr, so that a
// table of them can be made while compiling, where the language lets a
// constexpr function hold statements (C++14 on); the checker compiled as
// C++11, as a judge may compile it, makes the table at start-up instead.
#if __cplusplus >= 201402L
#define KORVALE_TABLE_CONSTEXPR constexpr
#else
#define KORVALE_TABLE_CONSTEXPR inline
#endif

namespace soft_fast {

constexpr int32_t ExponentOf(SoftReal x) { return x.sign_exponent & kExponentBits; }

// A normal value: biased exponent 1 to one below all set, and the integer
// bit set.
constexpr bool IsNormal(SoftReal x) {
  return ExponentOf(x) >= 1 && ExponentOf(x) < kExponentBits && (x.significand & kIntegerBit) != 0;
}

// Whether the precision control keeps all 64 bits (11, and the reserved 01).
constexpr bool FullPrecision(uint16_t control) { return (control & 0x0100u) != 0; }

constexpr int32_t LeadingZeros(uint64_t x) { return __builtin_clzll(x); }  // x not 0

// The exact a + (+-b), when it is a normal value; false when rounding,
// a zero, a tiny or an overflowing result would need the general path.
KORVALE_TABLE_CONSTEXPR bool ExactSum(SoftReal a, SoftReal b, bool negate, uint16_t control, SoftReal* sum) {
  if (!FullPrecision(control)) return false;
  const uint16_t b_sign_exponent = static_cast<uint16_t>(negate ? b.sign_exponent ^ kSignBit : b.sign_exponent);
  // A normal value plus a zero of either sign is the value.
  if (IsNormal(a) && b.significand == 0 && ExponentOf(b) == 0) {
    *sum = a;
    return true;
  }
  if (IsNormal(b) && a.significand == 0 && ExponentOf(a) == 0) {
    *sum = SoftReal{b.significand, b_sign_exponent};
    return true;
  }
  if (!IsNormal(a) || !IsNormal(b)) return false;
  const int32_t ea = ExponentOf(a);
  const int32_t eb = ExponentOf(b);
  const bool a_big = ea >= eb;
  const int32_t exponent = a_big ? ea : eb;
  const int32_t distance = a_big ? ea - eb : eb - ea;
  if (distance >= 64) return false;
  const uint64_t big = a_big ? a.significand : b.significand;
  const uint64_t small = a_big ? b.significand : a.significand;
  const uint16_t big_sign = static_cast<uint16_t>((a_big ? a.sign_exponent : b_sign_exponent) & kSignBit);
  const uint64_t aligned = small >> distance;
  if (distance != 0 && (small << (64 - distance)) != 0) return false;
  if (((a.sign_exponent ^ b_sign_exponent) & kSignBit) == 0) {
    const uint64_t total = big + aligned;
    if (total >= big) {
      *sum = SoftReal{total, static_cast<uint16_t>(big_sign | exponent)};
      return true;
    }
    // The carry: one place right, which must lose nothing.
    if ((total & 1u) != 0 || exponent + 1 >= kExponentBits) return false;
    *sum = SoftReal{(total >> 1) | kIntegerBit, static_cast<uint16_t>(big_sign | (exponent + 1))};
    return true;
  }
  // Unlike signs: equal exponents may give a negative or zero difference.
  if (aligned >= big) return false;
  const uint64_t difference = big - aligned;
  const int32_t zeros = LeadingZeros(difference);
  if (exponent - zeros < 1) return false;
  *sum = SoftReal{difference << zeros, static_cast<uint16_t>(big_sign | (exponent - zeros))};
  return true;
}

// The exact a * b, when it is a normal value.
inline bool ExactProduct(SoftReal a, SoftReal b, uint16_t control, SoftReal* product) {
  if (!IsNormal(a) || !IsNormal(b) || !FullPrecision(control)) return false;
#if KORVALE_SOFT_REAL_WIDE
  const SoftWide wide = static_cast<SoftWide>(a.significand) * b.significand;
  uint64_t hi = static_cast<uint64_t>(wide >> 64);
  const uint64_t lo = static_cast<uint64_t>(wide);
  int32_t exponent = ExponentOf(a) + ExponentOf(b) - kExponentBias + 1;
  if ((hi & kIntegerBit) == 0) {
    if ((lo << 1) != 0) return false;
    hi = (hi << 1) | (lo >> 63);
    --exponent;
  } else if (lo != 0) {
    return false;
  }
  if (exponent < 1 || exponent >= kExponentBits) return false;
  *product = SoftReal{hi, static_cast<uint16_t>(((a.sign_exponent ^ b.sign_exponent) & kSignBit) | static_cast<uint32_t>(exponent))};
  return true;
#else
  static_cast<void>(a);
  static_cast<void>(b);
  static_cast<void>(control);
  static_cast<void>(product);
  return false;
#endif
}

}  // namespace soft_fast

KORVALE_TABLE_CONSTEXPR SoftResult SoftAdd(SoftReal a, SoftReal b, uint16_t control) {  // FADD: a + b
  SoftResult result{};
  if (soft_fast::ExactSum(a, b, false, control, &result.value)) return result;
  return SoftAddAny(a, b, false, control);
}

KORVALE_TABLE_CONSTEXPR SoftResult SoftSub(SoftReal a, SoftReal b, uint16_t control) {  // FSUB: a - b
  SoftResult result{};
  if (soft_fast::ExactSum(a, b, true, control, &result.value)) return result;
  return SoftAddAny(a, b, true, control);
}

inline SoftResult SoftMul(SoftReal a, SoftReal b, uint16_t control) {  // FMUL: a * b
  SoftResult result{};
  if (soft_fast::ExactProduct(a, b, control, &result.value)) return result;
  return SoftMulAny(a, b, control);
}

}  // namespace checker
// ==== task/task.h
// The task both programs work on: the two file names each program spells, the
// sequence rule a[i] = a[i-1] + a[i-2] and the Fibonacci numbers behind the
// coefficient identity a[N] = F(N-2) * a[1] + F(N-1) * a[2].

#include <cstdint>

namespace task {

// Task file and answer file, as the solver and the checker spell them. Each
// pair names one file: names meet without regard to letter case (host::FindEntry).
KORVALE_INLINE_VARIABLE constexpr char kSolverTaskName[] = "korvale.in";
KORVALE_INLINE_VARIABLE constexpr char kSolverAnswerName[] = "korvale.out";
KORVALE_INLINE_VARIABLE constexpr char kCheckerTaskName[] = "Korvale.IN";
KORVALE_INLINE_VARIABLE constexpr char kCheckerAnswerName[] = "Korvale.OUT";

// The sequence rule: the term that follows a and b.
constexpr uint64_t NextTerm(uint64_t a, uint64_t b) { return a + b; }

// The term `steps` on from the two consecutive terms a and b; one return
// statement, so that a C++11 compiler takes it as constexpr too.
constexpr uint64_t TermAfter(uint32_t steps, uint64_t a, uint64_t b) {
  return steps == 0 ? a : TermAfter(steps - 1, b, NextTerm(a, b));
}

// F(k) with F(0) = 0, F(1) = 1; exact for k <= 93, the last that fits 64 bits.
constexpr uint64_t Fib(uint32_t k) { return TermAfter(k, 0, 1); }

// A failure point's fixed place, as both programs show it in their failure
// messages: two 16-bit words, a segment and an offset.
struct Location {
  uint16_t segment;
  uint16_t offset;
};

// The largest index whose F still fits a signed 32-bit M: F(46) = 1836311903.
// Past it, F(N) (the smallest a[N], reached from a[1] = a[2] = 1) exceeds every
// M either program reads into a signed cell.
KORVALE_INLINE_VARIABLE constexpr int32_t kLastIndexBelowInt32 = 46;

// The largest index whose F still fits an unsigned 32-bit M: F(47) =
// 2971215073. Past it, F(N) exceeds every M the checker reads.
KORVALE_INLINE_VARIABLE constexpr int32_t kLastIndexBelowUint32 = 47;

// The range of the task's inputs: 3 <= N <= 46 and 1 <= M <= 2147483647.
KORVALE_INLINE_VARIABLE constexpr int32_t kLowestIndex = 3;
KORVALE_INLINE_VARIABLE constexpr int32_t kHighestIndex = kLastIndexBelowInt32;
KORVALE_INLINE_VARIABLE constexpr int32_t kLowestValue = 1;
KORVALE_INLINE_VARIABLE constexpr int32_t kHighestValue = 2147483647;

}  // namespace task
// ==== checker/verdict.h
// The checker's decision on an answer, and the texts of its verdicts. The
// checker program makes it on the numbers it reads from its answer file; the
// jury's entries make the same decision, in their own process, on the numbers
// of an output that passed their gate, so that every verdict is the
// checker's own.

#include <cstdint>


namespace checker {

enum class Verdict : uint8_t {
  kPassed,
  kBadCounter,  // the count differs from the expected one
  kOutOfRange,  // a pair value is 0 or not below M
  kInvalid      // the pair does not reach M at index N
};

// The verdict's first line; a rejection's reason follows on a line of its own.
KORVALE_INLINE_VARIABLE constexpr char kPassedText[] = "Test passed";
KORVALE_INLINE_VARIABLE constexpr char kRejectedText[] = "Test rejected";

// The reason a rejection gives: "Bad solution counter", "Out of range
// solution" or "Invalid solution"; for kPassed, kPassedText.
const char* VerdictText(Verdict verdict);

// The verdict on an answer to N and M whose expected count is `expected`.
// `answer.Next()` gives the answer's numbers in order, the count and then
// a[1] and a[2], and is called only as far as the verdict needs: the count
// alone when it is wrong or 0, and no a[2] after an a[1] out of range.
// `answer.PairInRange()` is called once both values are read and in range,
// before the replay.
template <class Numbers>
Verdict DecideAsRead(uint16_t n, uint32_t m, uint32_t expected, Numbers& answer) {
  const uint32_t count = answer.Next();
  if (count != expected) return Verdict::kBadCounter;
  if (count == 0) return Verdict::kPassed;
  uint32_t pair[2] = {};
  for (uint32_t& value : pair) {
    value = answer.Next();
    if (value == 0 || value >= m) return Verdict::kOutOfRange;
  }
  answer.PairInRange();
  return ReachesTarget(n, pair[0], pair[1], m) ? Verdict::kPassed : Verdict::kInvalid;
}

// An answer's numbers known in full: the count, and the pair when the count
// is not 0 (0 and 0 otherwise).
struct Answer {
  uint32_t count;
  uint32_t first;
  uint32_t second;
};

// The same decision on an answer known in full.
Verdict Decide(uint16_t n, uint32_t m, uint32_t expected, const Answer& answer);

// The expected count for a program that makes the decision in its own
// process: the floating-point unit is set up as SetUpFloatingPoint leaves it
// for the call, and the caller's control word is back when it returns. For N
// from 3 to 46 and M from 1 to 2147483647 no exception of the count traps.
uint32_t GuardedExpectedCount(uint16_t n, uint32_t m);

}  // namespace checker
// ==== base/digits.h
// Numbers as text, for every layer that writes one: decimal digits for
// counts, codes and process numbers, hexadecimal words for the failure
// locations the programs show.

#include <cstddef>
#include <cstdint>

namespace base {

// Writes the decimal digits of `value`, no leading zeros (a single 0 for
// zero), at `at`, which has room for them (20 at the most); returns how many.
inline size_t PutDecimal(uint64_t value, char* at) {
  char reversed[20];
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10u);
    value /= 10u;
  } while (value != 0);
  for (size_t i = 0; i < count; ++i) at[i] = reversed[count - 1 - i];
  return count;
}

// Writes `word` as four upper-case hexadecimal digits at `at`.
inline void PutHexWord(uint16_t word, char* at) {
  for (unsigned i = 0; i < 4; ++i) at[i] = "0123456789ABCDEF"[(static_cast<unsigned>(word) >> (12 - 4 * i)) & 0xFu];
}

}  // namespace base
// ==== jury/data/report.h
// How the package's validators report. The one way out but a file that
// holds: its words in one write, then its status. And the bounds report: a
// package tool passes
// "--constraints_file <path>" to learn the bounds a validator holds a file to:
// for a file it takes, the validator writes there one line per field,
//   <place> <name> <hit low> <hit high> <value> <value> <low> <high>
// and the tool merges the lines of every test. The validators read no other
// argument, so that a judge's own flags are ignored.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>


namespace jury {

// `text`, `detail` and a line end in one write to `fd`, then `status`.
[[noreturn]] inline void Finish(int status, int fd, const char* text, const char* detail) {
  char line[160];
  size_t length = 0;
  for (const char* part : {text, detail}) {
    for (; *part != '\0' && length + 1 < sizeof line; ++part) line[length++] = *part;
  }
  line[length++] = '\n';
  const ssize_t ignored = write(fd, line, length);
  (void)ignored;
  _exit(status);
}

// The path after "--constraints_file" among the arguments, or nullptr.
inline const char* BoundsPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--constraints_file") == 0) return argv[i + 1];
  }
  return nullptr;
}

struct Bound {
  const char* name;
  uint64_t value;
  uint64_t low;
  uint64_t high;
};

// Room for one line of the report: its place and name, at most 24 bytes
// each, and four numbers of at most 20 digits.
KORVALE_INLINE_VARIABLE constexpr size_t kBoundLineRoom = 2 * 24 + 8 + 4 * 21;

// Writes the report of `count` bounds to `path`; false when it cannot be
// written, which is a failure of the validator, not a refusal of the file.
inline bool ReportBounds(const char* path, const char* validator, const Bound* bounds, size_t count) {
  char report[4 * kBoundLineRoom];
  size_t length = 0;
  const auto put = [&](const char* text) {
    while (*text != '\0') report[length++] = *text++;
  };
  for (size_t i = 0; i < count && i < 4; ++i) {
    const Bound& b = bounds[i];
    put(validator);
    put(":");
    put(b.name);
    put(" ");
    put(b.name);
    put(b.value == b.low ? " 1" : " 0");
    put(b.value == b.high ? " 1" : " 0");
    const uint64_t numbers[] = {b.value, b.value, b.low, b.high};
    for (const uint64_t number : numbers) {
      put(" ");
      length += base::PutDecimal(number, report + length);
    }
    put("\n");
  }
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, report, length) == static_cast<ssize_t>(length);
  return close(fd) == 0 && written;
}

}  // namespace jury
// ==== jury/data/test_input.h
// The form of a test input, as the package's input validator requires it and
// the jury's adapters read it: exactly one line "N M" ended by LF (the line end
// of today's package formats), N and M in decimal with no sign and no leading
// zeros, within the task's range (task/task.h). The adapters also take the
// line ended by CR LF, as a system that converts its tests' line ends leaves
// it; the validator holds the package's own bytes to LF.

#include <cstddef>
#include <cstdint>

namespace jury {

// Room for more bytes than any valid test input has: an input that fills it
// is too long, and no reader needs to take more of it.
KORVALE_INLINE_VARIABLE constexpr size_t kTestInputRoom = 32;

struct TestInputCheck {
  bool valid;
  uint16_t n;
  uint32_t m;
  // For an input that is not valid, why, as one line without its end.
  char reason[64];
};

enum class LineEnd : uint8_t {
  kLineFeed,        // LF only: the package's own form
  kLineFeedOrCrLf,  // LF, or CR LF as a converted copy has it
};

// Checks the first `length` bytes of a test input, all of it when `length`
// is below kTestInputRoom, its line ended as `ends` allows.
TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length, LineEnd ends = LineEnd::kLineFeed);

}  // namespace jury
// ==== checker/count.cpp

#include <csignal>
#include <cstdlib>


#if KORVALE_HAS_X87
#include <cfloat>
#if LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#error "The x87 engine holds its values as long double, which must be the unit's 80-bit extended format."
#endif
#endif

namespace checker {

namespace {

// T[0..46] = F(0)..F(46), exact: F(46) is below 2^31. Index 46 serves the
// last index with a pair, 47.
constexpr uint16_t kTableSize = task::kLastIndexBelowUint32;

// The stored constants, bit for bit in the 80-bit format.
constexpr SoftReal kStoredZero{0, 0};
constexpr SoftReal kStoredOne{kIntegerBit, kExponentBias};
// 1.0E-11: the comparison with it tests an exact non-negative integer
// remainder for 0.
constexpr SoftReal kNearZero{0xAFEBFF0BCB24AAFFu, 0x3FDAu};

// The floors round down: the count's control word with that rounding in
// place of rounding toward zero.
constexpr uint16_t kFloorControlWord = static_cast<uint16_t>((kCountControlWord & ~kRoundingField) | kRoundDown);

// ANDed into a control word, clears the masks of the four exceptions the
// count ends on.
constexpr uint16_t kUnmaskTraps = static_cast<uint16_t>(~(kInvalidOperation | kZeroDivide | kOverflow | kUnderflow));

// ---- The software engine -------------------------------------------------

// The table's sums depend on nothing at run time, and the fast sums are
// constexpr: the compiler makes the table once, with the very operations a
// fill at run time would use, and each call of the software engine reads it.
struct SoftTable {
  SoftReal terms[kTableSize];
};

KORVALE_TABLE_CONSTEXPR SoftTable MakeSoftTable() {
  SoftTable table{};
  table.terms[0] = kStoredZero;
  table.terms[1] = kStoredOne;
  for (uint16_t i = 2; i < kTableSize; ++i) {
    // Exact sums below 2^31 raise nothing (checked below).
    table.terms[i] = SoftAdd(table.terms[i - 1], table.terms[i - 2], kCountControlWord).value;
  }
  return table;
}

#if __cplusplus >= 201402L
constexpr SoftTable kSoftTable = MakeSoftTable();

// Whether each term is F(i), bit for bit as the unit loads the integer.
constexpr bool HoldsFibonacciNumbers(const SoftTable& table) {
  if (!(table.terms[0] == kStoredZero)) return false;
  for (uint16_t i = 1; i < kTableSize; ++i) {
    const uint64_t f = task::Fib(i);
    const int32_t zeros = soft_fast::LeadingZeros(f);
    const SoftReal exact{f << zeros, static_cast<uint16_t>(kExponentBias + 63 - zeros)};
    if (!(table.terms[i] == exact)) return false;
  }
  return true;
}
static_assert(HoldsFibonacciNumbers(kSoftTable), "the software additions make the Fibonacci table exactly");
#else
// Made by the very sums that the builds from C++14 on check while compiling.
const SoftTable kSoftTable = MakeSoftTable();
#endif

// Each result's flags are checked as the unit's trap would: one unmasked
// exception ends the checker.
struct SoftEngine {
  using Real = SoftReal;

  // An unmasked exception ends the count as the unit's trap does, by
  // SIGFPE: the program's own end for it runs (the checker's is
  // checker/console.h's), and the count never knows whose. Where SIGFPE is
  // ignored, a handler returns or the raise fails, the count cannot go on.
  static void EndOnUnmasked(uint16_t raised) {
    if ((raised & ~kCountControlWord & kAllExceptions) != 0) {
      (void)std::raise(SIGFPE);
      std::abort();
    }
  }
  static Real Checked(const SoftResult& result) {
    EndOnUnmasked(result.raised);
    return result.value;
  }
  static const Real* FibTable(Real (&)[kTableSize]) { return kSoftTable.terms; }
  static Real LoadInt64(int64_t value) { return SoftLoadInt64(value); }
  static Real Sub(Real a, Real b) { return Checked(SoftSub(a, b, kCountControlWord)); }
  static Real Mul(Real a, Real b) { return Checked(SoftMul(a, b, kCountControlWord)); }
  static Real Div(Real a, Real b) { return Checked(SoftDiv(a, b, kCountControlWord)); }
  static Real Abs(Real a) { return SoftAbs(a); }
  // Rounding down in place of toward zero.
  static Real Floor(Real a) { return Checked(SoftRoundToInteger(a, kFloorControlWord)); }
  static int64_t StoreInt64(Real a) {
    const SoftInteger stored = SoftStoreInt64(a, kCountControlWord);
    EndOnUnmasked(stored.raised);
    return stored.value;
  }
  static bool Less(Real a, Real b) {
    const SoftComparison comparison = SoftCompare(a, b);
    EndOnUnmasked(comparison.raised);
    return comparison.order == SoftOrder::kLess;
  }
  static Real NearZero() { return kNearZero; }
};

// ---- The x87 engine ------------------------------------------------------

#if KORVALE_HAS_X87
// Every operation on extended reals is one volatile asm statement, so that
// the compiler can neither fold a step nor move it across the control-word
// changes of Floor; values pass between the statements only as exact copies
// of the 80-bit format. Each statement that can trap ends with FWAIT, so
// that an unmasked exception traps within the step that raised it.
struct X87Engine {
  using Real = long double;

  static Real LoadInt64(const int64_t& value) {
    Real result;
    asm volatile("fildll %1" : "=t"(result) : "m"(value));
    return result;
  }

  // The integer value of `x`, stored toward zero (the rounding in force).
  static int64_t StoreInt64(Real x) {
    int64_t value;
    asm volatile("fistpll %0\n\tfwait" : "=m"(value) : "t"(x) : "st");
    return value;
  }

  // One arithmetic instruction with st(0) = a as destination and st(1) = b as
  // source: a - b, a * b, a / b.
#define KORVALE_X87_ARITHMETIC(name, instruction)                                      \
  static Real name(Real a, Real b) {                                                   \
    asm volatile(instruction " %%st(1), %%st\n\tfwait" : "=t"(a) : "0"(a), "u"(b)); \
    return a;                                                                          \
  }
  KORVALE_X87_ARITHMETIC(Sub, "fsub")
  KORVALE_X87_ARITHMETIC(Mul, "fmul")
  KORVALE_X87_ARITHMETIC(Div, "fdiv")
#undef KORVALE_X87_ARITHMETIC

  static Real Abs(Real a) {
    asm volatile("fabs" : "=t"(a) : "0"(a));
    return a;
  }

  static bool Less(Real a, Real b) {
    bool below;
    asm volatile("fcomi %%st(1), %%st\n\tfwait" : "=@ccb"(below) : "t"(a), "u"(b));
    return below;
  }

  // Rounds down to an integral value: FRNDINT under kFloorControlWord,
  // then the control word that was in force again.
  static Real Floor(Real x) {
    uint16_t saved;
    asm volatile(
        "fnstcw %1\n\t"
        "fldcw %2\n\t"
        "frndint\n\t"
        "fldcw %1\n\t"
        "fwait"
        : "=t"(x), "=m"(saved)
        : "m"(kFloorControlWord), "0"(x)
        : "cc");
    return x;
  }

  static Real Load(const SoftReal& stored) {
    Real result;
    asm volatile("fldt %1" : "=t"(result) : "m"(stored));
    return result;
  }

  static Real NearZero() { return Load(kNearZero); }

  static const Real* FibTable(Real (&table)[kTableSize]) {
    table[0] = Load(kStoredZero);
    table[1] = Load(kStoredOne);
    // Each term is the sum of the two before it, both kept on the register
    // stack: a term stored in the 80-bit format and loaded straight back
    // would wait for its store on every step. The sums are exact integers,
    // below 2^31, and cannot trap.
    Real* term = &table[2];
    Real* const end = &table[kTableSize];
    asm volatile(
        "fldt %[first]\n\t"         // T[0]
        "fldt %[second]\n\t"        // T[1], T[0]
        "1:\n\t"
        "fadd %%st, %%st(1)\n\t"    // T[i-1], T[i]
        "fxch %%st(1)\n\t"          // T[i], T[i-1]
        "fld %%st(0)\n\t"
        "fstpt (%[term])\n\t"
        "add %[size], %[term]\n\t"
        "cmp %[end], %[term]\n\t"
        "jne 1b\n\t"
        "fstp %%st(0)\n\t"
        "fstp %%st(0)\n\t"
        "fwait"
        : [term] "+r"(term)
        : [end] "r"(end), [first] "m"(table[0]), [second] "m"(table[1]), [size] "i"(sizeof(Real))
        : "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    return table;
  }
};
#endif

// ---- The closed form, once for both --------------------------------------

template <class Engine>
uint32_t PairCountOn(uint16_t n, uint32_t m) {
  using Real = typename Engine::Real;
  Real room[kTableSize];
  const Real* const table = Engine::FibTable(room);
  const int64_t wide_m = m;
  const Real real_m = Engine::LoadInt64(wide_m);
  if (n < 4) {
    // Zero divide (invalid operation for M = 0): the trap ends the checker.
    // Only with the trap masked, never in the checker, is the count 0.
    static_cast<void>(Engine::Div(real_m, table[0]));
    return 0;
  }
  // From N = 48 on even a[1] = a[2] = 1 gives a[N] = F(N) above every M.
  // For M = 0 the formula's correction would wrap the count to 4294967295.
  if (n > kTableSize || m == 0) return 0;

  const Real p = Engine::Mul(table[n - 3], real_m);
  const Real q = Engine::Mul(table[n - 4], real_m);
  const Real u = Engine::Floor(Engine::Div(p, table[n - 1]));
  const Real v = Engine::Floor(Engine::Div(q, table[n - 2]));
  uint32_t count = static_cast<uint32_t>(static_cast<uint64_t>(Engine::StoreInt64(Engine::Abs(Engine::Sub(u, v)))));

  // When the product of the index's parity divides exactly, the distance of
  // the floors counts one pair too many.
  const Real r = n % 2 == 1 ? Engine::Sub(q, Engine::Mul(table[n - 2], v)) : Engine::Sub(p, Engine::Mul(table[n - 1], u));
  if (Engine::Less(r, Engine::NearZero())) --count;
  return count;
}

}  // namespace

void SetUpFloatingPoint() {
#if KORVALE_HAS_X87
  uint16_t control = 0;
  asm volatile("fninit\n\tfnstcw %0"
               : "=m"(control)
               :
               : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  // From the initial 037F: rounding toward zero, the four exceptions
  // unmasked.
  static_assert(((0x037Fu | kRoundTowardZero) & kUnmaskTraps) == kCountControlWord,
                "the set-up makes the count's control word");
  control = static_cast<uint16_t>((control | kRoundTowardZero) & kUnmaskTraps);
  asm volatile("fldcw %0" : : "m"(control));
#endif
}

uint32_t SoftPairCount(uint16_t n, uint32_t m) { return PairCountOn<SoftEngine>(n, m); }

#if KORVALE_HAS_X87
uint32_t X87PairCount(uint16_t n, uint32_t m) { return PairCountOn<X87Engine>(n, m); }
#endif

uint32_t ExpectedPairCount(uint16_t n, uint32_t m) {
#if KORVALE_HAS_X87 && !defined(KORVALE_SOFT_X87)
  return X87PairCount(n, m);
#else
  return SoftPairCount(n, m);
#endif
}

uint32_t ExpectedCount(uint16_t n, uint32_t m) {
  if (n == 3) return m == 0 ? 0 : m - 1;
  return ExpectedPairCount(n, m);
}

bool ReachesTarget(uint16_t n, uint32_t first, uint32_t second, uint32_t m) {
  uint64_t before = first;
  uint64_t term = second;
  for (uint32_t i = 3; i <= n; ++i) {
    const uint64_t next = task::NextTerm(before, term);
    // The terms only grow: one above M never comes back to it. Stopping
    // here also keeps every term exact, far below 2^64, for any N.
    if (next > m) return false;
    before = term;
    term = next;
  }
  return term == m;
}

}  // namespace checker
// ==== checker/soft_real.cpp

namespace checker {

namespace {

constexpr uint64_t kQuietBit = uint64_t{1} << 62;
// The unit's wrap of the exponent when it delivers an overflow or underflow
// to an unmasked handler: 3 * 2^13.
constexpr int32_t kExponentWrap = 24576;
// The default quiet NaN of a masked invalid operation.
constexpr SoftReal kIndefinite{0xC000000000000000u, 0xFFFF};
constexpr int64_t kIntegerIndefinite = INT64_MIN;

// ---- 128-bit words -------------------------------------------------------

#if KORVALE_SOFT_REAL_WIDE
using Wide = SoftWide;
uint64_t High(Wide x) { return static_cast<uint64_t>(x >> 64); }
uint64_t Low(Wide x) { return static_cast<uint64_t>(x); }

// hi:lo = a * b.
void MulWide(uint64_t a, uint64_t b, uint64_t* hi, uint64_t* lo) {
  const Wide product = static_cast<Wide>(a) * b;
  *hi = High(product);
  *lo = Low(product);
}

// The quotient and remainder of hi:lo by d, for hi < d.
uint64_t DivWide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t* remainder) {
  const Wide dividend = static_cast<Wide>(hi) << 64 | lo;
  const uint64_t quotient = static_cast<uint64_t>(dividend / d);
  *remainder = static_cast<uint64_t>(dividend - static_cast<Wide>(quotient) * d);
  return quotient;
}
#else
// 64-bit halves for compilers without a 128-bit integer.
void MulWide(uint64_t a, uint64_t b, uint64_t* hi, uint64_t* lo) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  *lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
  *hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// Bit by bit: the remainder r < d is kept as r and the bit shifted out of it.
uint64_t DivWide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t* remainder) {
  uint64_t r = hi;
  uint64_t quotient = 0;
  for (int i = 0; i < 64; ++i) {
    const bool carry = (r >> 63) != 0;
    r = (r << 1) | (lo >> 63);
    lo <<= 1;
    quotient <<= 1;
    if (carry || r >= d) {
      r -= d;
      quotient |= 1;
    }
  }
  *remainder = r;
  return quotient;
}
#endif

using soft_fast::ExponentOf;
using soft_fast::LeadingZeros;

// hi:lo shifted right by `shift`, the bits shifted out kept as a sticky 1 in
// the lowest bit.
void ShiftRightJam(uint64_t* hi, uint64_t* lo, int32_t shift) {
  if (shift == 0) return;
  if (shift < 64) {
    const bool lost = (*lo << (64 - shift)) != 0;
    *lo = (*lo >> shift) | (*hi << (64 - shift)) | static_cast<uint64_t>(lost);
    *hi >>= shift;
  } else if (shift < 128) {
    const bool lost = *lo != 0 || (shift > 64 && (*hi << (128 - shift)) != 0);
    *lo = (shift == 64 ? *hi : *hi >> (shift - 64)) | static_cast<uint64_t>(lost);
    *hi = 0;
  } else {
    *lo = static_cast<uint64_t>(*hi != 0 || *lo != 0);
    *hi = 0;
  }
}

// ---- Operands ------------------------------------------------------------

enum class Kind : uint8_t { kZero, kDenormal, kNormal, kInfinity, kQuiet, kSignaling, kUnsupported };

// No number to compute with: a NaN, or a format the unit does not support.
bool IsNoNumber(Kind kind) { return kind == Kind::kQuiet || kind == Kind::kSignaling || kind == Kind::kUnsupported; }

// A finite value: zero, denormal or normal.
bool IsFinite(Kind kind) { return kind == Kind::kZero || kind == Kind::kDenormal || kind == Kind::kNormal; }

struct Operand {
  Kind kind;
  bool sign;
  int32_t exponent;      // value = significand * 2^(exponent - kExponentBias - 63)
  uint64_t significand;  // the integer bit set for denormals too, the exponent lowered instead
};

bool SignOf(SoftReal x) { return (x.sign_exponent & kSignBit) != 0; }

Operand Unpack(SoftReal x) {
  Operand operand{Kind::kNormal, SignOf(x), ExponentOf(x), x.significand};
  const bool integer_bit = (x.significand & kIntegerBit) != 0;
  if (operand.exponent == kExponentBits) {
    if (!integer_bit) {
      operand.kind = Kind::kUnsupported;  // pseudo-infinity or pseudo-NaN
    } else if ((x.significand << 1) == 0) {
      operand.kind = Kind::kInfinity;
    } else {
      operand.kind = (x.significand & kQuietBit) != 0 ? Kind::kQuiet : Kind::kSignaling;
    }
  } else if (operand.exponent == 0) {
    if (x.significand == 0) {
      operand.kind = Kind::kZero;
    } else {
      // A denormal (or a pseudo-denormal, integer bit set) weighs as
      // exponent 1.
      operand.kind = Kind::kDenormal;
      const int32_t zeros = LeadingZeros(x.significand);
      operand.significand <<= zeros;
      operand.exponent = 1 - zeros;
    }
  } else if (!integer_bit) {
    operand.kind = Kind::kUnsupported;  // an unnormal
  }
  return operand;
}

bool IsNaN(Kind kind) { return kind == Kind::kQuiet || kind == Kind::kSignaling; }

SoftReal Pack(bool sign, int32_t exponent, uint64_t significand) {
  return SoftReal{significand, static_cast<uint16_t>((sign ? kSignBit : 0) | exponent)};
}

SoftReal Infinity(bool sign) { return Pack(sign, kExponentBits, kIntegerBit); }
SoftReal Zero(bool sign) { return Pack(sign, 0, 0); }
SoftReal Quieted(SoftReal x) { return SoftReal{x.significand | kQuietBit, x.sign_exponent}; }

uint16_t RoundingOf(uint16_t control) { return control & kRoundingField; }

bool Masked(uint16_t control, uint16_t exception) { return (control & exception) != 0; }

// Bits of the significand below the precision control's width: 24, 53 or
// 64 bits kept (the reserved setting keeps 64).
int32_t DroppedBits(uint16_t control) {
  switch ((control >> 8) & 3u) {
    case 0:
      return 40;
    case 2:
      return 11;
    default:
      return 0;
  }
}

// ---- Rounding ------------------------------------------------------------

// Rounds hi:lo (lo holding what lies below hi's last bit) at `dropped` bits
// above hi's last bit, by the rounding control; returns the rounded hi
// (the bits below the precision cleared), sets *carry when it wrapped to 0
// past the top and *inexact when anything was dropped.
uint64_t RoundBits(bool sign, uint64_t hi, uint64_t lo, int32_t dropped, uint16_t rounding, bool* carry,
                   bool* inexact) {
  uint64_t kept = hi;
  bool above_half = false;
  bool half = false;
  if (dropped == 0) {
    half = lo == kIntegerBit;
    above_half = lo > kIntegerBit;
    *inexact = lo != 0;
  } else {
    const uint64_t mask = (uint64_t{1} << dropped) - 1;
    const uint64_t tail = hi & mask;
    const uint64_t midpoint = uint64_t{1} << (dropped - 1);
    kept = hi & ~mask;
    half = tail == midpoint && lo == 0;
    above_half = tail > midpoint || (tail == midpoint && lo != 0);
    *inexact = tail != 0 || lo != 0;
  }
  bool up = false;
  switch (rounding) {
    case kRoundNearest:
      up = above_half || (half && ((kept >> dropped) & 1u) != 0);
      break;
    case kRoundDown:
      up = sign && *inexact;
      break;
    case kRoundUp:
      up = !sign && *inexact;
      break;
    default:
      break;
  }
  const uint64_t rounded = up ? kept + (uint64_t{1} << dropped) : kept;
  *carry = up && rounded < kept;
  return rounded;
}

// Delivers sign * hi:lo * 2^(exponent - kExponentBias - 63), hi's top bit set, as the
// unit delivers an arithmetic result: rounded to the precision control's
// width by the rounding control, with its overflow and underflow responses.
SoftResult RoundPack(bool sign, int32_t exponent, uint64_t hi, uint64_t lo, uint16_t control) {
  const int32_t dropped = DroppedBits(control);
  const uint16_t rounding = RoundingOf(control);
  bool carry = false;
  bool inexact = false;
  uint64_t significand = RoundBits(sign, hi, lo, dropped, rounding, &carry, &inexact);
  int32_t rounded_exponent = exponent;
  if (carry) {
    significand = kIntegerBit;
    ++rounded_exponent;
  }
  const uint16_t precision = inexact ? kPrecision : 0;

  if (rounded_exponent >= kExponentBits) {
    if (!Masked(control, kOverflow)) {
      return SoftResult{Pack(sign, rounded_exponent - kExponentWrap, significand), static_cast<uint16_t>(kOverflow | precision)};
    }
    // The largest finite value of the width, or infinity, by the direction.
    const bool to_largest = rounding == kRoundTowardZero || (rounding == kRoundDown && !sign) ||
                            (rounding == kRoundUp && sign);
    const SoftReal value = to_largest ? Pack(sign, kExponentBits - 1, ~((uint64_t{1} << dropped) - 1)) : Infinity(sign);
    return SoftResult{value, static_cast<uint16_t>(kOverflow | kPrecision)};
  }

  // Tiny: below the smallest normal after rounding to the width with the
  // exponent unbounded.
  if (rounded_exponent < 1) {
    if (!Masked(control, kUnderflow)) {
      return SoftResult{Pack(sign, rounded_exponent + kExponentWrap, significand), static_cast<uint16_t>(kUnderflow | precision)};
    }
    uint64_t tiny_hi = hi;
    uint64_t tiny_lo = lo;
    ShiftRightJam(&tiny_hi, &tiny_lo, 1 - exponent);
    bool tiny_carry = false;
    bool tiny_inexact = false;
    const uint64_t denormal = RoundBits(sign, tiny_hi, tiny_lo, dropped, rounding, &tiny_carry, &tiny_inexact);
    // Rounding up into the integer bit gives the smallest normal.
    const int32_t field = (denormal & kIntegerBit) != 0 ? 1 : 0;
    const uint16_t raised = tiny_inexact ? static_cast<uint16_t>(kUnderflow | kPrecision) : 0;
    return SoftResult{Pack(sign, field, denormal), raised};
  }
  return SoftResult{Pack(sign, rounded_exponent, significand), precision};
}

// An exact value's normalisation before RoundPack: hi:lo not 0.
SoftResult NormalizeRoundPack(bool sign, int32_t exponent, uint64_t hi, uint64_t lo, uint16_t control) {
  if (hi == 0) {
    hi = lo;
    lo = 0;
    exponent -= 64;
  }
  const int32_t zeros = LeadingZeros(hi);
  if (zeros != 0) {
    hi = (hi << zeros) | (lo >> (64 - zeros));
    lo <<= zeros;
    exponent -= zeros;
  }
  return RoundPack(sign, exponent, hi, lo, control);
}

// ---- Operand checks shared by the arithmetic -----------------------------

// The response to an exception the operation found before computing: the
// default value when it is masked, else the destination unchanged.
SoftResult Refuse(SoftReal a, SoftReal masked_value, uint16_t exception, uint16_t control) {
  return SoftResult{Masked(control, exception) ? masked_value : a, exception};
}

// The unit's answer to a NaN or unsupported operand of a two-operand
// operation: an unsupported format is an invalid operation; a signaling NaN
// is one too; the NaN delivered is the quiet one of a signaling and a quiet
// pair, else the one of larger significand (of two with equal significands
// the positive one), made quiet.
SoftResult NaNResult(SoftReal a, const Operand& x, SoftReal b, const Operand& y, uint16_t control) {
  if (x.kind == Kind::kUnsupported || y.kind == Kind::kUnsupported) return Refuse(a, kIndefinite, kInvalidOperation, control);
  SoftReal chosen = a;
  if (!IsNaN(x.kind)) {
    chosen = b;
  } else if (IsNaN(y.kind)) {
    if (x.kind != y.kind) {
      chosen = x.kind == Kind::kQuiet ? a : b;
    } else if ((b.significand << 1) > (a.significand << 1) ||
               ((b.significand << 1) == (a.significand << 1) && !SignOf(b))) {
      chosen = b;
    }
  }
  if (x.kind == Kind::kSignaling || y.kind == Kind::kSignaling) return Refuse(a, Quieted(chosen), kInvalidOperation, control);
  return SoftResult{Quieted(chosen), 0};
}

// Adds the denormal flag of the operands; false when it is unmasked and so
// stops the operation.
bool CheckDenormal(const Operand& x, const Operand& y, uint16_t control, uint16_t* raised) {
  if (x.kind == Kind::kDenormal || y.kind == Kind::kDenormal) {
    *raised |= kDenormal;
    return Masked(control, kDenormal);
  }
  return true;
}

SoftResult WithFlags(SoftResult result, uint16_t raised) {
  result.raised = static_cast<uint16_t>(result.raised | raised);
  return result;
}

}  // namespace

SoftResult SoftAddAny(SoftReal a, SoftReal b, bool negate, uint16_t control) {
  const bool b_sign = SignOf(b) != negate;
  const Operand x = Unpack(a);
  Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return NaNResult(a, x, b, y, control);
  y.sign = b_sign;
  if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) {
    if (x.kind == y.kind && x.sign != y.sign) return Refuse(a, kIndefinite, kInvalidOperation, control);
    uint16_t raised = 0;
    if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
    return SoftResult{Infinity(x.kind == Kind::kInfinity ? x.sign : y.sign), raised};
  }
  uint16_t raised = 0;
  if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
  const bool down = RoundingOf(control) == kRoundDown;
  if (x.kind == Kind::kZero && y.kind == Kind::kZero) {
    return SoftResult{Zero(x.sign == y.sign ? x.sign : down), raised};
  }
  if (y.kind == Kind::kZero) return WithFlags(RoundPack(x.sign, x.exponent, x.significand, 0, control), raised);
  if (x.kind == Kind::kZero) return WithFlags(RoundPack(y.sign, y.exponent, y.significand, 0, control), raised);

  // The larger exponent first; y's significand aligned to it.
  const Operand& big = x.exponent >= y.exponent ? x : y;
  const Operand& small = x.exponent >= y.exponent ? y : x;
  uint64_t small_hi = small.significand;
  uint64_t small_lo = 0;
  ShiftRightJam(&small_hi, &small_lo, big.exponent - small.exponent);
  if (x.sign == y.sign) {
    uint64_t hi = big.significand + small_hi;
    uint64_t lo = small_lo;
    int32_t exponent = big.exponent;
    if (hi < big.significand) {
      // The carry out: one place right, the lost bit kept.
      lo = (lo >> 1) | (hi << 63) | (lo & 1u);
      hi = (hi >> 1) | kIntegerBit;
      ++exponent;
    }
    return WithFlags(RoundPack(x.sign, exponent, hi, lo, control), raised);
  }
  uint64_t hi = big.significand - small_hi;
  uint64_t lo = 0 - small_lo;
  if (small_lo != 0) --hi;
  bool sign = big.sign;
  if (hi > big.significand) {
    // Equal exponents, the second larger: nothing was shifted out.
    hi = 0 - hi;
    sign = small.sign;
  }
  if (hi == 0 && lo == 0) return SoftResult{Zero(down), raised};
  return WithFlags(NormalizeRoundPack(sign, big.exponent, hi, lo, control), raised);
}

SoftReal SoftLoadInt64(int64_t value) {
  if (value == 0) return Zero(false);
  const bool sign = value < 0;
  const uint64_t magnitude = sign ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int32_t zeros = LeadingZeros(magnitude);
  return Pack(sign, kExponentBias + 63 - zeros, magnitude << zeros);
}

SoftResult SoftMulAny(SoftReal a, SoftReal b, uint16_t control) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return NaNResult(a, x, b, y, control);
  const bool sign = x.sign != y.sign;
  if ((x.kind == Kind::kInfinity && y.kind == Kind::kZero) || (x.kind == Kind::kZero && y.kind == Kind::kInfinity)) {
    return Refuse(a, kIndefinite, kInvalidOperation, control);
  }
  uint16_t raised = 0;
  if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
  if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) return SoftResult{Infinity(sign), raised};
  if (x.kind == Kind::kZero || y.kind == Kind::kZero) return SoftResult{Zero(sign), raised};
  uint64_t hi = 0;
  uint64_t lo = 0;
  MulWide(x.significand, y.significand, &hi, &lo);
  int32_t exponent = x.exponent + y.exponent - kExponentBias + 1;
  if ((hi & kIntegerBit) == 0) {
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    --exponent;
  }
  return WithFlags(RoundPack(sign, exponent, hi, lo, control), raised);
}

SoftResult SoftDiv(SoftReal a, SoftReal b, uint16_t control) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return NaNResult(a, x, b, y, control);
  const bool sign = x.sign != y.sign;
  if ((x.kind == Kind::kInfinity && y.kind == Kind::kInfinity) || (x.kind == Kind::kZero && y.kind == Kind::kZero)) {
    return Refuse(a, kIndefinite, kInvalidOperation, control);
  }
  uint16_t raised = 0;
  // A zero divide outranks a denormal dividend, which then raises nothing.
  if (y.kind == Kind::kZero && x.kind != Kind::kInfinity) return Refuse(a, Infinity(sign), kZeroDivide, control);
  if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
  if (x.kind == Kind::kInfinity || y.kind == Kind::kZero) return SoftResult{Infinity(sign), raised};
  if (x.kind == Kind::kZero || y.kind == Kind::kInfinity) return SoftResult{Zero(sign), raised};
  // The significands' quotient, scaled to have its top bit set: x's
  // significand halved when it is not below y's.
  int32_t exponent = x.exponent - y.exponent + kExponentBias;
  uint64_t dividend_hi = x.significand;
  uint64_t dividend_lo = 0;
  if (x.significand >= y.significand) {
    dividend_lo = x.significand << 63;
    dividend_hi = x.significand >> 1;
  } else {
    --exponent;
  }
  uint64_t remainder = 0;
  const uint64_t quotient = DivWide(dividend_hi, dividend_lo, y.significand, &remainder);
  // Below the quotient's last bit: half, more or less than half, or nothing.
  uint64_t lo = 0;
  if (remainder != 0) {
    const uint64_t rest = y.significand - remainder;
    lo = remainder == rest ? kIntegerBit : (remainder > rest ? kIntegerBit | 1u : 1u);
  }
  return WithFlags(RoundPack(sign, exponent, quotient, lo, control), raised);
}

SoftResult SoftRoundToInteger(SoftReal a, uint16_t control) {
  const Operand x = Unpack(a);
  if (x.kind == Kind::kUnsupported) return Refuse(a, kIndefinite, kInvalidOperation, control);
  if (x.kind == Kind::kSignaling) return Refuse(a, Quieted(a), kInvalidOperation, control);
  if (x.kind == Kind::kQuiet || x.kind == Kind::kInfinity || x.kind == Kind::kZero) return SoftResult{a, 0};
  uint16_t raised = 0;
  if (!CheckDenormal(x, x, control, &raised)) return SoftResult{a, raised};
  if (x.exponent >= kExponentBias + 63) return SoftResult{a, raised};
  // The integer part, and the fraction below it scaled by 2^64 (anything
  // lost in the scaling kept in its last bit).
  uint64_t integer = 0;
  uint64_t fraction = 0;
  if (x.exponent >= kExponentBias) {
    const int32_t fraction_bits = kExponentBias + 63 - x.exponent;
    integer = x.significand >> fraction_bits;
    fraction = x.significand << (64 - fraction_bits);
  } else {
    const int32_t shift = kExponentBias - 1 - x.exponent;
    if (shift == 0) {
      fraction = x.significand;
    } else if (shift < 64) {
      fraction = (x.significand >> shift) | static_cast<uint64_t>((x.significand << (64 - shift)) != 0);
    } else {
      fraction = 1;
    }
  }
  // The integer is below 2^63, so rounding it up cannot wrap.
  bool carry = false;
  bool inexact = false;
  const uint64_t rounded = RoundBits(x.sign, integer, fraction, 0, RoundingOf(control), &carry, &inexact);
  if (inexact) raised |= kPrecision;
  if (rounded == 0) return SoftResult{Zero(x.sign), raised};
  const int32_t zeros = LeadingZeros(rounded);
  return SoftResult{Pack(x.sign, kExponentBias + 63 - zeros, rounded << zeros), raised};
}

SoftInteger SoftStoreInt64(SoftReal a, uint16_t control) {
  const Operand x = Unpack(a);
  const SoftInteger invalid{kIntegerIndefinite, kInvalidOperation, Masked(control, kInvalidOperation)};
  if (!IsFinite(x.kind)) return invalid;
  if (x.kind == Kind::kZero) return SoftInteger{0, 0, true};
  // A denormal operand raises no flag of its own here.
  const SoftResult integral = SoftRoundToInteger(a, control | kDenormal);
  const uint16_t raised = static_cast<uint16_t>(integral.raised & kPrecision);
  const Operand y = Unpack(integral.value);
  if (y.kind == Kind::kZero) return SoftInteger{0, raised, true};
  // Out of range, the store is invalid only, however it was rounded.
  if (y.exponent > kExponentBias + 63) return invalid;
  const uint64_t magnitude = y.significand >> (kExponentBias + 63 - y.exponent);
  if (y.exponent == kExponentBias + 63) {
    // Only -2^63 fits.
    if (!(y.sign && magnitude == kIntegerBit)) return invalid;
    return SoftInteger{INT64_MIN, raised, true};
  }
  const int64_t value = static_cast<int64_t>(magnitude);
  return SoftInteger{y.sign ? -value : value, raised, true};
}

SoftComparison SoftCompare(SoftReal a, SoftReal b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return SoftComparison{SoftOrder::kUnordered, kInvalidOperation};
  uint16_t raised = 0;
  if (x.kind == Kind::kDenormal || y.kind == Kind::kDenormal) raised |= kDenormal;
  if (x.kind == Kind::kZero && y.kind == Kind::kZero) return SoftComparison{SoftOrder::kEqual, raised};
  // Order by sign, then by exponent and significand of the magnitudes
  // (infinity has the largest exponent, zero the smallest).
  auto magnitude_key = [](const Operand& o, int32_t* exponent, uint64_t* significand) {
    *exponent = o.kind == Kind::kZero ? INT32_MIN : (o.kind == Kind::kInfinity ? INT32_MAX : o.exponent);
    *significand = o.kind == Kind::kZero || o.kind == Kind::kInfinity ? 0 : o.significand;
  };
  int32_t ex = 0, ey = 0;
  uint64_t sx = 0, sy = 0;
  magnitude_key(x, &ex, &sx);
  magnitude_key(y, &ey, &sy);
  const bool x_negative = x.sign && x.kind != Kind::kZero;
  const bool y_negative = y.sign && y.kind != Kind::kZero;
  if (x_negative != y_negative) return SoftComparison{x_negative ? SoftOrder::kLess : SoftOrder::kGreater, raised};
  if (ex == ey && sx == sy) return SoftComparison{SoftOrder::kEqual, raised};
  const bool larger = ex != ey ? ex > ey : sx > sy;
  return SoftComparison{larger != x_negative ? SoftOrder::kGreater : SoftOrder::kLess, raised};
}

}  // namespace checker
// ==== checker/verdict.cpp

#include <cstddef>

namespace checker {

namespace {

// The numbers of an answer known in full, handed out as the decision asks.
struct KnownNumbers {
  uint32_t values[3];
  size_t taken;
  uint32_t Next() { return values[taken++]; }
  void PairInRange() {}
};

}  // namespace

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPassed:
      break;
    case Verdict::kBadCounter:
      return "Bad solution counter";
    case Verdict::kOutOfRange:
      return "Out of range solution";
    case Verdict::kInvalid:
      return "Invalid solution";
  }
  return kPassedText;
}

Verdict Decide(uint16_t n, uint32_t m, uint32_t expected, const Answer& answer) {
  KnownNumbers numbers{{answer.count, answer.first, answer.second}, 0};
  return DecideAsRead(n, m, expected, numbers);
}

uint32_t GuardedExpectedCount(uint16_t n, uint32_t m) {
#if KORVALE_HAS_X87
  uint16_t saved = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  SetUpFloatingPoint();
  const uint32_t expected = ExpectedCount(n, m);
  // The count's masked exceptions (precision) leave their flags behind;
  // they are not the caller's.
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved));
  return expected;
#else
  SetUpFloatingPoint();
  return ExpectedCount(n, m);
#endif
}

}  // namespace checker
// ==== jury/data/test_input.cpp

#include <cstring>


namespace jury {

namespace {

struct TestInputField {
  uint64_t lowest;
  uint64_t highest;
  const char* name;
};

constexpr TestInputField kIndexField{task::kLowestIndex, task::kHighestIndex, "N"};
constexpr TestInputField kValueField{task::kLowestValue, task::kHighestValue, "M"};

// The check under way: the bytes, how far it has read, and its result.
struct TestInputScan {
  const uint8_t* bytes;
  size_t length;
  size_t at;
  TestInputCheck check;
};

bool IsDecimalDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Records why the input is not valid, in two parts; returns false.
bool Refuse(TestInputScan& s, const char* first, const char* second = "") {
  s.check.valid = false;
  const size_t first_length = std::strlen(first);
  std::memcpy(s.check.reason, first, first_length);
  std::memcpy(s.check.reason + first_length, second, std::strlen(second) + 1);
  return false;
}

bool RefuseRange(TestInputScan& s, const TestInputField& field) {
  char range[sizeof " is not between 4294967295 and 4294967295"] = " is not between ";
  size_t length = std::strlen(range);
  length += base::PutDecimal(field.lowest, range + length);
  std::memcpy(range + length, " and ", 5);
  length += 5;
  length += base::PutDecimal(field.highest, range + length);
  range[length] = '\0';
  return Refuse(s, field.name, range);
}

bool ReadField(TestInputScan& s, const TestInputField& field, uint64_t* value) {
  if (s.at == s.length || !IsDecimalDigit(s.bytes[s.at])) {
    return Refuse(s, field.name, " is missing or is not a decimal number");
  }
  if (s.bytes[s.at] == '0' && s.at + 1 < s.length && IsDecimalDigit(s.bytes[s.at + 1])) {
    return Refuse(s, field.name, " has a leading zero");
  }
  *value = 0;
  for (; s.at < s.length && IsDecimalDigit(s.bytes[s.at]); ++s.at) {
    *value = *value * 10u + static_cast<uint64_t>(s.bytes[s.at] - '0');
    if (*value > field.highest) return RefuseRange(s, field);
  }
  return *value >= field.lowest || RefuseRange(s, field);
}

bool ExpectByte(TestInputScan& s, uint8_t byte, const char* reason) {
  if (s.at == s.length || s.bytes[s.at] != byte) return Refuse(s, reason);
  ++s.at;
  return true;
}

// Steps over a CR that `ends` allows: only one just before the line's LF,
// so that a CR alone, or one more, leaves the line unended. Always true.
bool SkipCrBeforeLf(TestInputScan& s, LineEnd ends) {
  const bool cr_lf = s.length - s.at >= 2 && s.bytes[s.at] == '\r' && s.bytes[s.at + 1] == '\n';
  if (ends == LineEnd::kLineFeedOrCrLf && cr_lf) ++s.at;
  return true;
}

}  // namespace

TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length, LineEnd ends) {
  TestInputScan s{bytes, length, 0, {true, 0, 0, {}}};
  if (length >= kTestInputRoom) {
    Refuse(s, "the input is longer than one line \"N M\"");
    return s.check;
  }
  uint64_t n = 0;
  uint64_t m = 0;

  // The first fault found is the reason given.
  if (ReadField(s, kIndexField, &n) && ExpectByte(s, ' ', "N is not followed by one space") &&
      ReadField(s, kValueField, &m) && SkipCrBeforeLf(s, ends) && ExpectByte(s, '\n', "M is not followed by a line feed")) {
    if (s.at != s.length) {
      Refuse(s, "the line \"N M\" is followed by more input");
    } else {
      s.check.n = static_cast<uint16_t>(n);
      s.check.m = static_cast<uint32_t>(m);
    }
  }
  return s.check;
}

}  // namespace jury
// ==== jury/data/answer_validator.cpp
// The answer validator: a jury's answer is the number of pairs on one line
// and, when it is not 0, one pair "a[1] a[2]" on a second, each line ended by
// LF, every number in decimal with no sign and no leading zeros; the number
// is the checker's own count for the test, and the pair a solution of it.
// Called as a package tool calls one: the test input's path, then the
// answer on standard input. Exit status 42 when the answer holds, 43 with
// the reason on standard output when it does not; 1 with the error on
// standard error when the test input or the answer cannot be read or the
// test input is not valid (the input validator's verdict, not this one's),
// or when the bounds report cannot be written (jury/data/report.h).
// The answer's numbers have no bounds of their own, only the test's count
// and its solutions, so the report of an answer that holds is empty.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>


namespace {

constexpr int kHolds = 42;
constexpr int kFails = 43;
constexpr int kCannotJudge = 1;

// Room for more bytes than any answer has: the longest is a 10-digit count
// and two 10-digit seeds with their separators.
constexpr size_t kAnswerRoom = 40;

[[noreturn]] void Fail(const char* reason) { jury::Finish(kFails, 1, reason, ""); }

// Up to `room` bytes of `fd` into `bytes`; how many, or ends the run.
size_t ReadAll(int fd, uint8_t* bytes, size_t room, const char* what) {
  size_t length = 0;
  while (length < room) {
    const ssize_t got = read(fd, bytes + length, room - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) jury::Finish(kCannotJudge, 2, what, std::strerror(errno));
    if (got == 0) break;
    length += static_cast<size_t>(got);
  }
  return length;
}

// The answer's bytes, read front to back.
struct Cursor {
  const uint8_t* bytes;
  size_t length;
  size_t at;
};

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

// A decimal of at most 10 digits, no leading zero, at most 4294967295, then
// the byte `end`; `what` names it in the reason.
uint32_t Number(Cursor& c, uint8_t end, const char* what) {
  const size_t first = c.at;
  uint64_t value = 0;
  while (c.at < c.length && IsDigit(c.bytes[c.at]) && c.at - first < 11) {
    value = value * 10 + (c.bytes[c.at] - '0');
    ++c.at;
  }
  const size_t digits = c.at - first;
  if (digits == 0) jury::Finish(kFails, 1, "expected a decimal: ", what);
  if (digits > 1 && c.bytes[first] == '0') jury::Finish(kFails, 1, "a leading zero: ", what);
  if (digits > 10 || value > UINT32_MAX) jury::Finish(kFails, 1, "too large: ", what);
  if (c.at == c.length || c.bytes[c.at] != end) {
    jury::Finish(kFails, 1, end == '\n' ? "expected a line end after " : "expected one space after ", what);
  }
  ++c.at;
  return static_cast<uint32_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) jury::Finish(kCannotJudge, 2, "usage: answer_validator <test input> < <answer>", "");
  const char* bounds_path = jury::BoundsPath(argc, argv);

  uint8_t input[jury::kTestInputRoom];
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) jury::Finish(kCannotJudge, 2, "answer_validator: cannot open the test input: ", std::strerror(errno));
  const size_t input_length = ReadAll(fd, input, sizeof input, "answer_validator: cannot read the test input: ");
  close(fd);
  const jury::TestInputCheck test = jury::CheckTestInput(input, input_length);
  if (!test.valid) jury::Finish(kCannotJudge, 2, "answer_validator: the test input is not valid: ", test.reason);

  uint8_t answer[kAnswerRoom];
  const size_t length = ReadAll(0, answer, sizeof answer, "answer_validator: cannot read the answer: ");
  if (length == sizeof answer) Fail("more than an answer");
  Cursor c{answer, length, 0};
  const uint32_t count = Number(c, '\n', "the count");
  const uint32_t expected = checker::GuardedExpectedCount(test.n, test.m);
  if (count != expected) Fail("the count is not the test's");
  if (count != 0) {
    const uint32_t a1 = Number(c, ' ', "a[1]");
    const uint32_t a2 = Number(c, '\n', "a[2]");
    const uint64_t term = task::Fib(test.n - 2u) * a1 + task::Fib(test.n - 1u) * a2;
    if (a1 == 0 || a2 == 0 || term != test.m) Fail("the pair is not a solution");
  }
  if (c.at != length) Fail("more after the answer");
  if (bounds_path != nullptr) {
    if (!jury::ReportBounds(bounds_path, "answer_validator", nullptr, 0)) {
      jury::Finish(kCannotJudge, 2, "answer_validator: the bounds report cannot be written: ", std::strerror(errno));
    }
  }
  return kHolds;
}
