// jury/judging/testlib.cpp where defined(KORVALE_TESTLIB) || defined(CMS), jury/judging/kattis.cpp elsewhere, and the project files
// they reach, as one translation unit,
// made by jury/one_file from the project's sources: fixes belong there.
#if __cplusplus >= 201703L
#define KORVALE_INLINE_VARIABLE inline
#else
#define KORVALE_INLINE_VARIABLE __attribute__((unused))
#endif
// ==== jury/host/host.h
// What the jury's adapters ask of the host they run on: their set-up, the
// stop signals a judging system ends a run with, the streams they read, the
// files they create, their stack and the names of signals. One form per
// host beside this header: posix.cpp, which the adapters are built with, and
// win32.cpp, for the one-file testlib checker that a judge may build with
// MinGW-w64 (jury/one_file); the build, and jury/judge.sh for the one-file
// sources, choose between them.
//
// The stop signals are SIGTERM, SIGINT, SIGHUP and SIGQUIT. From the
// adapter's start they are held back, and let in only while it waits: for a
// file to have something to read, so that one is never lost between a look
// for it and the wait that follows (it is found when the adapter next looks,
// and the judgement ends as stopped), or in a read or write that may wait on
// a pipe, where the adapter could not look again: one that comes there ends
// the adapter at once with its judge error status. Either way no core file
// is left. A Windows judge ends a run it gives up on by ending the process:
// there no stop ever comes.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace jury {

// What an adapter does first, whatever it inherited: the stop signals
// watched (WatchStops); no core file, whatever ends the process; the files
// it creates with exactly the modes it gives them, whatever the umask; and a
// write to a pipe with no reader, or past the host's file-size limit,
// refused like any other write instead of ending the process, so that every
// failure is reported. A stop that ends the adapter at once ends it with
// `judge_error_status`, the system's status for a judge error.
void SetUpAdapter(int judge_error_status);

// ---- Stops ------------------------------------------------------------------

// Holds the stop signals back and gives each a handler that notes it,
// whatever the adapter inherited: their dispositions and the signal mask. A
// stop that ends the adapter at once ends it with `judge_error_status`.
void WatchStops(int judge_error_status);

// The stop signal that has come, or 0.
int StopSignal();

// Waits until `fd` has something to read (or its end, or an error), the stop
// signals let in meanwhile; false when a stop signal came or the wait
// failed (errno then set).
bool WaitReadable(int fd);

// read(2) and write(2) that may wait, on a pipe or a FIFO in blocking mode,
// with the stop signals let in: a stop meanwhile ends the adapter at once.
// After a stop was noted (its judgement being told), a write that would
// wait is refused with EAGAIN instead, since no second stop may come.
ssize_t StoppableRead(int fd, void* bytes, size_t room);
ssize_t StoppableWrite(int fd, const void* bytes, size_t count);

// ---- Streams ----------------------------------------------------------------

// The files an adapter reads (the test input, the jury's answer, the
// contestant's output), read as streams: a FIFO or a pipe is read as its
// bytes come, a FIFO with no writer as an empty file, and a stop signal ends
// any wait for more.
struct Stream {
  int fd;
  // A file whose reads may wait, open in blocking mode: each read waits
  // first until the file has something to read, the stop signals let in.
  bool waits_first;
};

// Opens `path` to read without waiting for a writer; false with errno set.
bool OpenStream(const char* path, Stream* stream);

// The stream of the open file `fd`, as another program opened it.
Stream StreamOf(int fd);

// Reads up to `room` bytes into `bytes`: their count, 0 at the end of the
// file, -1 when the read failed (errno set) or a stop signal came.
ssize_t ReadPiece(const Stream& stream, uint8_t* bytes, size_t room);

// ---- The rest ---------------------------------------------------------------

// Creates the file `path` to write, or cuts it to length 0, never through a
// link where the host has them: its descriptor, or -1 with errno set.
int CreateOutputFile(const char* path);

// False when the host's stack limit leaves fewer than `need` bytes below
// `here`, a local of the caller, with the limit in `*limit`; true where the
// limit is not known or not set.
bool StackRoomFor(const void* here, size_t need, uint64_t* limit);

// The host's name for the signal `signal`.
const char* SignalName(int signal);

}  // namespace jury
// ==== host/posix_signal.h
// A signal disposition installed on a POSIX host, apart from the host
// layer's POSIX form (host/posix.cpp) that uses it, so that the jury's POSIX
// form (jury/host/posix.cpp) installs its dispositions in the same way
// without the rest of the form.

#include <cstddef>

namespace host_posix {

// Installs `handler` (a function, SIG_IGN or SIG_DFL) for `signal`, with
// the `count` signals of `masked` held back while it runs.
void SetSignal(int signal, void (*handler)(int), const int* masked = nullptr, size_t count = 0);

}  // namespace host_posix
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
// ==== jury/judging/message.h
// Messages the jury adapters show: one line of printable ASCII cut to a fixed
// room, so that every judging system can show it as it is.

#include <cstddef>
#include <cstdint>

namespace jury {

// Room for a message and its NUL.
KORVALE_INLINE_VARIABLE constexpr size_t kMessageRoom = 240;

// A message under construction in `text`, which has kMessageRoom bytes: text
// is appended up to the room, and a message that does not fit ends in "...".
struct Message {
  char* text;
  size_t length;
};

void Append(Message& m, const char* text, size_t count);
void Append(Message& m, const char* text);
void AppendNumber(Message& m, uint64_t value);

// Appends what a stream held as one line: each run of line ends becomes
// " / ", any other byte outside printable ASCII becomes "?".
void AppendBytes(Message& m, const char* bytes, size_t count);

}  // namespace jury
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
// ==== jury/judging/gate.h
// The strict form every contestant output must have before the checker sees
// it. The output is a stream of tokens separated by space, tab, CR and LF:
// the count, a canonical unsigned decimal (digits only, no leading zero
// unless it is "0") of at most 4294967295, and when the count is not 0
// exactly two more, a[1] and a[2], canonical decimals of at most 2147483647.
// Nothing else may follow. The gate takes the output in pieces of any size,
// in constant memory, and decides at the first token that settles it.

#include <cstddef>
#include <cstdint>


namespace jury {

// How many characters of a token are kept to show in a message. No valid
// token is longer, so a token that outgrows it decides the gate at once.
KORVALE_INLINE_VARIABLE constexpr size_t kShownRoom = 24;

// The words a malformed output's message begins with, testlib's for a
// presentation error.
KORVALE_INLINE_VARIABLE constexpr char kMalformedWords[] = "wrong output format ";

enum class GateState : uint8_t { kReading, kWellFormed, kMalformed };

struct Gate {
  GateState state = GateState::kReading;
  uint8_t finished = 0;  // tokens taken so far
  size_t held = 0;       // characters of the token under way, 0 between tokens
  char chars[kShownRoom] = {};
  checker::Answer answer = {};  // a well-formed output's numbers
  // For a malformed output, what was wrong and where, in testlib's words.
  char message[kMessageRoom] = {};
};

// Takes the next `count` bytes of the output and returns how many of them it
// looked at: all, or fewer when it has decided (its state is then no longer
// kReading and later bytes do not matter).
size_t GateFeed(Gate& gate, const uint8_t* bytes, size_t count);

// The end of the output: a gate still reading decides.
void GateEnd(Gate& gate);

}  // namespace jury
// ==== base/byte_source.h
// The buffered byte source the readers of files take their bytes from: a
// buffer filled by a callback, a look at the next byte, and the scan that
// skips a run of separators a whole block at a time. The separator sets are
// named by their bytes; each reader picks its set, and reads its own tokens
// after them.

#include <cstddef>
#include <cstdint>

namespace base {

// Fills up to `room` bytes at `bytes`: their count, 0 at the end of the
// file, or -1 when the read was refused, with its DOS error code in *code.
using FillBytes = int64_t (*)(void* source, uint8_t* bytes, size_t room, uint8_t* code);

struct ByteSource {
  FillBytes fill;
  void* source;
  uint8_t* buffer;
  size_t capacity;
  size_t next = 0;      // first byte not yet consumed
  size_t filled = 0;    // bytes held in the buffer
  bool ended = false;   // the end of the file, or a refused read, was met
  uint8_t refusal = 0;  // the DOS code of the refused read, 0 if none
};

// The next byte, not consumed: false at the end of the file and after a
// refused read (`refusal` then holds its code), then and for every later
// call.
bool PeekByte(ByteSource& in, uint8_t* byte);

// The bytes the separator sets name.
KORVALE_INLINE_VARIABLE constexpr uint8_t kTab = 9;
KORVALE_INLINE_VARIABLE constexpr uint8_t kLineFeed = 10;
KORVALE_INLINE_VARIABLE constexpr uint8_t kCarriageReturn = 13;
KORVALE_INLINE_VARIABLE constexpr uint8_t kCtrlZ = 26;
KORVALE_INLINE_VARIABLE constexpr uint8_t kSpace = 32;

enum class Separators {
  kControlAndSpace,  // every byte from 0 to 32 but 26
  kWhiteSpace,       // TAB, LF, CR, 26 and space
  kStrictWhiteSpace  // TAB, LF, CR and space
};

bool IsSeparator(uint8_t byte, Separators rule);

// The scan tests whole blocks of this many bytes at once, then the bytes of
// the block that ends the run one by one.
KORVALE_INLINE_VARIABLE constexpr size_t kScanBlock = 1024;

// How many of the `length` bytes at `bytes` are separators before the first
// other byte.
size_t CountSeparators(const uint8_t* bytes, size_t length, Separators rule);

// The copies of the scan, one for each width of vector a processor may
// have; CountSeparators runs the widest this one has. For the tests, which
// hold every copy the processor can run to the plain one's counts.
enum class ScanCopy { kPlain, kAvx2, kAvx512 };
bool CanRun(ScanCopy copy);
size_t CountSeparatorsWith(ScanCopy copy, const uint8_t* bytes, size_t length, Separators rule);

// Consumes the separators that come next, refilling as it goes, and looks at
// the byte after them as PeekByte does.
bool SkipSeparators(ByteSource& in, Separators rule, uint8_t* byte);

}  // namespace base
// ==== jury/judging/judgement.h
// What a judgement comes to, and the message each outcome carries: the
// checker's verdict on the contestant's output, the gate's refusal of it, or
// a judge error (a fault of the jury's files, a failed step of the adapter, a
// stop). Every text of a verdict is the checker's own (checker/verdict.h).

#include <cstdint>


namespace jury {

enum class Outcome : uint8_t {
  kPassed,     // the checker passed the output
  kRejected,   // the checker rejected it, for the reason given
  kMalformed,  // the output does not have the form of an answer
  kJudgeError  // the jury's files are at fault, a step of the adapter failed,
               // or the judgement was stopped
};

struct Judgement {
  Outcome outcome;
  char message[kMessageRoom];  // "Test passed", the reason, or what went wrong
};

// The checker's verdict on a well-formed output: "Test passed", or the
// reason of the rejection.
Judgement CheckerJudgement(checker::Verdict verdict);

// A gate that refused the contestant's output: its message.
Judgement MalformedJudgement(const Gate& gate);

// A contestant output in the file `path` that could not be opened
// (`opening`) or read, with `error`: the contestant's fault, as testlib
// gives it, a malformed output "wrong output format Output file not found:
// "<path>"" (or "... cannot be opened: "<path>": " or "... cannot be read:
// "<path>": " and the error's text). Where the error is the host's (no
// handle or memory free, a device fault) it is a judge error instead.
Judgement UnreadableOutput(const char* path, int error, bool opening);

// A judge error for a step of the adapter that failed with `error` (0: no
// error number): "jury adapter: " `step`, then ": " and the error's text.
Judgement Failed(const char* step, int error);
// The same for a step on the file `file`: "jury adapter: " `step` " " `file`
// ": " and the error's text.
Judgement Failed(const char* step, const char* file, int error);

// A test input that is not a valid line "N M": "jury adapter: the test input
// is not valid: " and `reason`.
Judgement BadTestInput(const char* reason);

// A jury's answer that the gate refused: "jury adapter: the jury's answer: "
// and the gate's message.
Judgement MalformedJuryAnswer(const Gate& gate);

// A jury's answer that the checker does not pass, where the true count is
// `expected`: "jury adapter: the jury's answer says 0 pairs; the count is 2",
// or for a pair that is no solution "jury adapter: the jury's answer's pair
// 1 3 is not a solution: Invalid solution".
Judgement WrongJuryAnswer(checker::Verdict verdict, const checker::Answer& answer, uint32_t expected);

// A judgement ended by the stop signal `signal`.
Judgement Stopped(int signal);

}  // namespace jury
// ==== jury/judging/core.h
// The core every judging-system adapter shares. The adapter's environment is set
// up first (SetUpAdapter, jury/host/host.h); then a judgement reads the test input strictly, by
// the input validator's rules, the jury's answer and the contestant's output
// through the gate (jury/judging/gate.h), and makes the checker's own
// decision (checker/verdict.h) in this process: the jury's answer must pass
// it, and the contestant's output gets its verdict. The adapters only turn
// the judgement into their system's protocol.

#include <cstddef>


namespace jury {

// Judges the contestant output read from `output_fd`, as far as the gate
// needs, in constant memory and with nothing of it stored, for the test input
// in the file `input_path` and the jury's answer in the file `answer_path`.
// A fault of the jury's files, a failed step and a stop signal (at any
// moment of the judgement) are judge errors.
Judgement Judge(const char* input_path, const char* answer_path, int output_fd);

// The same for an output in the file `output_path`, which the contestant
// made: one that cannot be opened or read is malformed (UnreadableOutput),
// once the jury's files have passed.
Judgement JudgeFile(const char* input_path, const char* answer_path, const char* output_path);

// Writes all `count` bytes to `fd`; false, with errno set, when the file
// refuses any of them.
bool WriteAll(int fd, const char* bytes, size_t count);

// Writes `text` and a line feed to `fd`; false, with errno set, when the
// file refuses any of it. A stop while the write waits on a pipe ends the
// adapter at once.
bool WriteLine(int fd, const char* text);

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
#if defined(KORVALE_TESTLIB) || defined(CMS)
// ==== jury/judging/testlib_result.h
// What a testlib checker is called with and what it leaves in its result
// file, for the testlib adapter: the call
//   check <input> <output> <answer> [<result> [-appes]]
// and the result file's text, the verdict's message alone, or with -appes
// an XML document that names the outcome.

#include <cstddef>
#include <cstdint>


namespace jury {

enum class TestlibOutcome : uint8_t { kOk, kWrongAnswer, kPresentationError, kFail };

struct TestlibCall {
  bool valid;  // false: a call testlib refuses
  const char* input;
  const char* output;
  const char* answer;
  const char* result;  // nullptr: no result file
  bool xml;            // -appes: the XML form
};

// The call the `argc` arguments of `argv` make, "--testset <name>" and
// "--group <name>" left out wherever they stand; with `result_ignored` (as
// a checker for ejudge takes them) a fourth and fifth argument are let pass
// and no result file is written.
TestlibCall ParseTestlibCall(int argc, const char* const* argv, bool result_ignored);

// Room for a result file's text: the XML form of the longest message, each
// of its characters escaped.
KORVALE_INLINE_VARIABLE constexpr size_t kResultRoom = 128 + 6 * kMessageRoom;

// Writes into `text` the result file's text for `outcome` and `message`,
// and returns its length: the message, or in the XML form the declaration,
// the element <result> with the outcome, the message escaped as its text,
// and a line feed.
size_t ResultText(TestlibOutcome outcome, const char* message, bool xml, char (&text)[kResultRoom]);

}  // namespace jury
#endif  // defined(KORVALE_TESTLIB) || defined(CMS)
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
// ==== jury/judging/message.cpp

#include <cstring>


namespace jury {

void Append(Message& m, const char* text, size_t count) {
  constexpr size_t kLast = kMessageRoom - 1;
  size_t i = 0;
  for (; i < count && m.length < kLast; ++i) m.text[m.length++] = text[i];
  if (i < count) std::memcpy(m.text + kLast - 3, "...", 3);
  m.text[m.length] = '\0';
}

void Append(Message& m, const char* text) { Append(m, text, std::strlen(text)); }

void AppendNumber(Message& m, uint64_t value) {
  char digits[20];
  const size_t count = base::PutDecimal(value, digits);
  Append(m, digits, count);
}

void AppendBytes(Message& m, const char* bytes, size_t count) {
  bool pending_break = false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t c = static_cast<uint8_t>(bytes[i]);
    if (c == '\r' || c == '\n') {
      pending_break = true;
      continue;
    }
    if (pending_break) Append(m, " / ");
    pending_break = false;
    const char shown = (c >= 32 && c <= 126) ? static_cast<char>(c) : '?';
    Append(m, &shown, 1);
  }
}

}  // namespace jury
// ==== jury/judging/gate.cpp


namespace jury {

namespace {

constexpr base::Separators kSeparators = base::Separators::kStrictWhiteSpace;

struct TokenRule {
  const char* name;
  uint32_t highest;
  const char* highest_text;
};

constexpr TokenRule kRules[] = {
    {"the count", UINT32_MAX, "4294967295"},
    {"a[1]", static_cast<uint32_t>(task::kHighestValue), "2147483647"},
    {"a[2]", static_cast<uint32_t>(task::kHighestValue), "2147483647"},
};
constexpr uint8_t kMostTokens = 3;

// How many tokens the output must have, as far as it is known.
uint8_t Expected(const Gate& gate) { return gate.finished > 0 && gate.answer.count == 0 ? 1 : kMostTokens; }

Message Start(Gate& gate) {
  gate.state = GateState::kMalformed;
  Message m{gate.message, 0};
  Append(m, kMalformedWords);
  return m;
}

void AppendTokenNumber(Message& m, const Gate& gate) {
  Append(m, "token ");
  AppendNumber(m, gate.finished + 1u);
}

// The value of a canonical decimal of at most `highest`; false for any
// other token.
bool Canonical(const char* chars, size_t length, uint32_t highest, uint32_t* value) {
  if (length == 0 || length > 10 || (chars[0] == '0' && length > 1)) return false;
  uint64_t v = 0;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(chars[i]);
    if (c < '0' || c > '9') return false;
    v = v * 10u + (c - '0');
  }
  if (v > highest) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// The token under way has ended, or has outgrown the room to show it (`cut`).
void TakeToken(Gate& gate, bool cut) {
  const TokenRule& rule = kRules[gate.finished];
  uint32_t value = 0;
  const size_t length = gate.held;
  gate.held = 0;
  if (!cut && Canonical(gate.chars, length, rule.highest, &value)) {
    uint32_t* const cells[] = {&gate.answer.count, &gate.answer.first, &gate.answer.second};
    *cells[gate.finished++] = value;
    return;
  }
  Message m = Start(gate);
  Append(m, "Expected ");
  Append(m, rule.name);
  Append(m, ", a decimal from 0 to ");
  Append(m, rule.highest_text);
  Append(m, ", but ");
  AppendTokenNumber(m, gate);
  Append(m, " is \"");
  AppendBytes(m, gate.chars, length < kShownRoom ? length : kShownRoom);
  Append(m, cut ? "...\"" : "\"");
}

}  // namespace

size_t GateFeed(Gate& gate, const uint8_t* bytes, size_t count) {
  size_t i = 0;
  while (i < count && gate.state == GateState::kReading) {
    if (gate.held == 0) {
      i += base::CountSeparators(bytes + i, count - i, kSeparators);
      if (i == count) break;
      if (gate.finished == Expected(gate)) {
        // A token beyond the answer decides at its first character: an
        // output that never ends is judged as soon as it says more.
        Message m = Start(gate);
        Append(m, "Extra information in the output file: ");
        AppendTokenNumber(m, gate);
        Append(m, " starts with \"");
        AppendBytes(m, reinterpret_cast<const char*>(bytes + i), 1);
        Append(m, "\"");
        return i + 1;
      }
    }
    for (; i < count && !base::IsSeparator(bytes[i], kSeparators); ++i) {
      if (gate.held == kShownRoom) {
        TakeToken(gate, true);
        return i + 1;
      }
      gate.chars[gate.held++] = static_cast<char>(bytes[i]);
    }
    if (i < count) TakeToken(gate, false);
  }
  return i;
}

void GateEnd(Gate& gate) {
  if (gate.state != GateState::kReading) return;
  if (gate.held > 0) TakeToken(gate, false);
  if (gate.state != GateState::kReading) return;
  if (gate.finished < Expected(gate)) {
    Message m = Start(gate);
    Append(m, "Unexpected end of file: ");
    AppendTokenNumber(m, gate);
    Append(m, " (");
    Append(m, kRules[gate.finished].name);
    Append(m, ") expected");
    return;
  }
  gate.state = GateState::kWellFormed;
}

}  // namespace jury
// ==== base/byte_source.cpp

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace base {

bool PeekByte(ByteSource& in, uint8_t* byte) {
  if (in.next == in.filled) {
    if (in.ended) return false;
    const int64_t got = in.fill(in.source, in.buffer, in.capacity, &in.refusal);
    if (got <= 0) {
      in.ended = true;
      return false;
    }
    in.next = 0;
    in.filled = static_cast<size_t>(got);
  }
  *byte = in.buffer[in.next];
  return true;
}

bool IsSeparator(uint8_t byte, Separators rule) {
  switch (rule) {
    case Separators::kControlAndSpace:
      return byte <= kSpace && byte != kCtrlZ;
    case Separators::kWhiteSpace:
      return byte == kTab || byte == kLineFeed || byte == kCarriageReturn || byte == kCtrlZ || byte == kSpace;
    case Separators::kStrictWhiteSpace:
      break;
  }
  return byte == kTab || byte == kLineFeed || byte == kCarriageReturn || byte == kSpace;
}

namespace {

// Each block is tested with no early exit, which the compiler turns into
// vector instructions, and only its end result is looked at: a long run of
// separators then costs little more than its copy into the buffer.
constexpr size_t kBlock = kScanBlock;

// Whether every byte of the block is `first`: one XOR and one OR a vector,
// the cheapest test there is. The halves are ORed apart, so that two chains
// of ORs run side by side.
inline __attribute__((always_inline)) bool AllAre(const uint8_t* block, uint8_t first) {
  constexpr size_t kHalf = kBlock / 2;
  uint8_t low = 0;
  uint8_t high = 0;
  for (size_t j = 0; j < kHalf; ++j) {
    low |= static_cast<uint8_t>(block[j] ^ first);
    high |= static_cast<uint8_t>(block[kHalf + j] ^ first);
  }
  return (low | high) == 0;
}

// Every byte from 0 to 32 but 26: the largest byte of the block, and whether
// it holds a 26.
inline __attribute__((always_inline)) bool AllControlAndSpace(const uint8_t* block) {
  uint8_t highest = 0;     // the largest byte of the block
  uint8_t nearest = 0xFF;  // 0 when the block holds a 26
  for (size_t j = 0; j < kBlock; ++j) {
    const uint8_t c = block[j];
    highest = c > highest ? c : highest;
    const uint8_t apart = static_cast<uint8_t>(c ^ kCtrlZ);
    nearest = apart < nearest ? apart : nearest;
  }
  return highest <= kSpace && nearest != 0;
}

// The white-space bytes in three groups: c | 4 is 13 only for 9 and 13,
// c & kLineFeedMask is 10 only for 10 (and for 26 when the mask clears bit
// 4), and c ^ 32 is 0 only for 32. Per byte the least of the three distances
// (XOR), 0 for a separator; over the block the largest of those.
template <uint8_t kLineFeedMask>
inline __attribute__((always_inline)) bool AllWhiteSpace(const uint8_t* block) {
  uint8_t farthest = 0;
  for (size_t j = 0; j < kBlock; ++j) {
    const uint8_t c = block[j];
    const auto tab_or_return = static_cast<uint8_t>((c | 4u) ^ kCarriageReturn);
    const auto line_feed = static_cast<uint8_t>((c & kLineFeedMask) ^ kLineFeed);
    const auto space = static_cast<uint8_t>(c ^ kSpace);
    uint8_t apart = tab_or_return < line_feed ? tab_or_return : line_feed;
    apart = space < apart ? space : apart;
    farthest = apart > farthest ? apart : farthest;
  }
  return farthest == 0;
}

template <Separators kRule>
inline __attribute__((always_inline)) bool AllOfRule(const uint8_t* block) {
  if (kRule == Separators::kControlAndSpace) return AllControlAndSpace(block);
  if (kRule == Separators::kWhiteSpace) return AllWhiteSpace<0xEF>(block);
  return AllWhiteSpace<0xFF>(block);
}

// What a copy tests whole blocks against: one byte repeated, or the white
// space of a rule; the bytes from 0 to 32 but 26 have a test of their own.
enum class Test { kRepeated, kWhiteSpace, kStrictWhiteSpace };

// The key of a test, as wide as the widest vector: the byte repeated, or
// the white space as a table of 16 bytes (repeated, since PSHUFB looks up
// within each 16 bytes of a vector), for the x86-64 copies below, which
// look up each byte's entry by the low nibble of an index made from it: a
// byte is white space exactly when it equals its entry. The index is the
// byte itself for TAB, LF, CR and space, whose low nibbles differ; with 26
// too, whose low nibble is LF's, it is the rounded-up mean of the byte and 7
// (PAVGB), which parts all five: 8, 9, 10, 17 and 20 for 9, 10, 13, 26 and
// 32. A nibble that no white space has holds 32: a byte equal to it is white
// space all the same. PSHUFB looks up 0 for an index of 128 or more, which
// no byte with such an index equals. The plain copy needs no table.
constexpr size_t kWidest = 64;

struct Key {
  uint8_t bytes[kWidest];
};

constexpr uint8_t kMeanWith = 7;

constexpr uint8_t IndexOf(uint8_t byte, bool by_mean) {
  return by_mean ? static_cast<uint8_t>((byte + kMeanWith + 1) / 2) : byte;
}

constexpr uint8_t kWhite[] = {kTab, kLineFeed, kCarriageReturn, kCtrlZ, kSpace};

constexpr size_t kWhiteCount = sizeof kWhite;

// The white space whose index has the low nibble `nibble`, from kWhite[k]
// on; space where none has. Written as one expression, which a checker
// built as C++11 takes, since the one-file checker is built so.
constexpr uint8_t EntryAt(size_t nibble, bool by_mean, size_t k = 0) {
  return k == kWhiteCount ? kSpace
         : (kWhite[k] != kCtrlZ || by_mean) && IndexOf(kWhite[k], by_mean) % 16 == nibble
             ? kWhite[k]  // 26 only where it counts
             : EntryAt(nibble, by_mean, k + 1);
}

#define KORVALE_NIBBLES(m)                                                                            \
  EntryAt(0, m), EntryAt(1, m), EntryAt(2, m), EntryAt(3, m), EntryAt(4, m), EntryAt(5, m), EntryAt(6, m), \
      EntryAt(7, m), EntryAt(8, m), EntryAt(9, m), EntryAt(10, m), EntryAt(11, m), EntryAt(12, m),          \
      EntryAt(13, m), EntryAt(14, m), EntryAt(15, m)
#define KORVALE_TABLE(m) \
  { { KORVALE_NIBBLES(m), KORVALE_NIBBLES(m), KORVALE_NIBBLES(m), KORVALE_NIBBLES(m) } }
static_assert(kWidest == size_t{4} * 16, "a table is four rows of 16 nibbles");
constexpr Key kWhiteSpaceTable = KORVALE_TABLE(true);
constexpr Key kStrictWhiteSpaceTable = KORVALE_TABLE(false);
#undef KORVALE_TABLE
#undef KORVALE_NIBBLES

// Two white-space bytes of one nibble would leave one of them out.
constexpr bool HoldsEach(bool by_mean, size_t k = 0) {
  return k == kWhiteCount ||
         (((kWhite[k] == kCtrlZ && !by_mean) || EntryAt(IndexOf(kWhite[k], by_mean) % 16, by_mean) == kWhite[k]) &&
          HoldsEach(by_mean, k + 1));
}
static_assert(HoldsEach(true) && HoldsEach(false), "each white-space byte has a nibble of its own");

// Each copy's whole blocks from `i` on: Passing, those that pass the test
// with its key; ControlAndSpace, those of bytes from 0 to 32 but 26.
struct PlainBlocks {
  template <Test kTest>
  static size_t Passing(const uint8_t* bytes, size_t i, size_t length, const Key& key) {
    while (length - i >= kBlock) {
      if (kTest == Test::kRepeated && !AllAre(bytes + i, key.bytes[0])) break;
      if (kTest == Test::kWhiteSpace && !AllOfRule<Separators::kWhiteSpace>(bytes + i)) break;
      if (kTest == Test::kStrictWhiteSpace && !AllOfRule<Separators::kStrictWhiteSpace>(bytes + i)) break;
      i += kBlock;
    }
    return i;
  }

  static size_t ControlAndSpace(const uint8_t* bytes, size_t i, size_t length) {
    while (length - i >= kBlock && AllOfRule<Separators::kControlAndSpace>(bytes + i)) i += kBlock;
    return i;
  }
};

// The scan itself, over each copy's whole blocks, then the bytes of the
// block that stops the run one by one. A run that opens with its first byte
// repeated is tested against that byte while it lasts, the cheapest test
// there is, for a run of spaces or of one line end; then against the rule.
template <class Blocks>
size_t Count(const uint8_t* bytes, size_t length, Separators rule) {
  size_t i = 0;
  if (length >= kBlock && IsSeparator(bytes[0], rule)) {
    Key repeated{};
    for (uint8_t& byte : repeated.bytes) byte = bytes[0];
    i = Blocks::template Passing<Test::kRepeated>(bytes, 0, length, repeated);
  }
  switch (rule) {
    case Separators::kControlAndSpace:
      i = Blocks::ControlAndSpace(bytes, i, length);
      break;
    case Separators::kWhiteSpace:
      i = Blocks::template Passing<Test::kWhiteSpace>(bytes, i, length, kWhiteSpaceTable);
      break;
    case Separators::kStrictWhiteSpace:
      i = Blocks::template Passing<Test::kStrictWhiteSpace>(bytes, i, length, kStrictWhiteSpaceTable);
      break;
  }
  while (i < length && IsSeparator(bytes[i], rule)) ++i;
  return i;
}

using Scan = size_t (*)(const uint8_t* bytes, size_t length, Separators rule);

size_t CountPlain(const uint8_t* bytes, size_t length, Separators rule) {
  return Count<PlainBlocks>(bytes, length, rule);
}

// On x86-64, copies for processors with AVX-512 and with AVX2 too, written
// with the byte shuffle (PSHUFB), which the plain copy cannot count on: it
// looks up 16 entries for every byte of a vector at once, so that testing
// bytes against the whole set of white space costs about what a test
// against one byte does, and any mix of separators is read as fast as a run
// of spaces. Each block is tested once, at its end, with no reduction
// across the vector. The processor is asked which copy fits only when a run
// first spans a whole block: the question (CPUID) is dear in a virtual
// machine, and the few bytes of a judging run's files never need the
// answer. So no target_clones, whose resolver asks at every start.
#if defined(__x86_64__)

// Fails: per vector, the bits of the bytes that fail the test, each byte
// XOR the repeated byte or XOR its entry in the table. They are ORed over
// the block in two chains side by side. The bytes from 0 to 32 but 26 are
// told by the largest byte of the block and the least of each byte XOR 26.
// Fails is always inlined, so that no vector is passed between functions:
// Windows passes one through memory that GCC may not align to its width.
struct Avx512Blocks {
  template <Test kTest>
  __attribute__((target("avx512bw"), always_inline)) static __m512i Fails(const uint8_t* at, __m512i key) {
    const __m512i c = _mm512_loadu_si512(at);
    if (kTest == Test::kRepeated) return _mm512_xor_si512(c, key);
    const __m512i index = kTest == Test::kWhiteSpace ? _mm512_avg_epu8(c, _mm512_set1_epi8(kMeanWith)) : c;
    return _mm512_xor_si512(_mm512_shuffle_epi8(key, index), c);
  }

  template <Test kTest>
  __attribute__((target("avx512bw"))) static size_t Passing(const uint8_t* bytes, size_t i, size_t length,
                                                           const Key& key_bytes) {
    const __m512i key = _mm512_loadu_si512(key_bytes.bytes);
    for (; length - i >= kBlock; i += kBlock) {
      __m512i even = _mm512_setzero_si512();
      __m512i odd = _mm512_setzero_si512();
      for (size_t j = 0; j < kBlock; j += 128) {
        even = _mm512_or_si512(even, Fails<kTest>(bytes + i + j, key));
        odd = _mm512_or_si512(odd, Fails<kTest>(bytes + i + j + 64, key));
      }
      const __m512i fails = _mm512_or_si512(even, odd);
      if (_mm512_test_epi8_mask(fails, fails) != 0) break;
    }
    return i;
  }

  __attribute__((target("avx512bw"))) static size_t ControlAndSpace(const uint8_t* bytes, size_t i, size_t length) {
    const __m512i ctrl_z = _mm512_set1_epi8(kCtrlZ);
    for (; length - i >= kBlock; i += kBlock) {
      __m512i highest = _mm512_setzero_si512();
      __m512i nearest = _mm512_set1_epi8(-1);  // a 0 where the block holds a 26
#pragma GCC unroll 16
      for (size_t j = 0; j < kBlock; j += 64) {
        const __m512i c = _mm512_loadu_si512(bytes + i + j);
        highest = _mm512_max_epu8(highest, c);
        nearest = _mm512_min_epu8(nearest, _mm512_xor_si512(c, ctrl_z));
      }
      const __mmask64 fails = _mm512_cmpgt_epu8_mask(highest, _mm512_set1_epi8(kSpace)) |
                              _mm512_cmpeq_epi8_mask(nearest, _mm512_setzero_si512());
      if (fails != 0) break;
    }
    return i;
  }
};

struct Avx2Blocks {
  template <Test kTest>
  __attribute__((target("avx2"), always_inline)) static __m256i Fails(const uint8_t* at, __m256i key) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    if (kTest == Test::kRepeated) return _mm256_xor_si256(c, key);
    const __m256i index = kTest == Test::kWhiteSpace ? _mm256_avg_epu8(c, _mm256_set1_epi8(kMeanWith)) : c;
    return _mm256_xor_si256(_mm256_shuffle_epi8(key, index), c);
  }

  template <Test kTest>
  __attribute__((target("avx2"))) static size_t Passing(const uint8_t* bytes, size_t i, size_t length,
                                                       const Key& key_bytes) {
    const __m256i key = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key_bytes.bytes));
    for (; length - i >= kBlock; i += kBlock) {
      __m256i even = _mm256_setzero_si256();
      __m256i odd = _mm256_setzero_si256();
      for (size_t j = 0; j < kBlock; j += 64) {
        even = _mm256_or_si256(even, Fails<kTest>(bytes + i + j, key));
        odd = _mm256_or_si256(odd, Fails<kTest>(bytes + i + j + 32, key));
      }
      const __m256i fails = _mm256_or_si256(even, odd);
      if (_mm256_testz_si256(fails, fails) == 0) break;
    }
    return i;
  }

  __attribute__((target("avx2"))) static size_t ControlAndSpace(const uint8_t* bytes, size_t i, size_t length) {
    const __m256i ctrl_z = _mm256_set1_epi8(kCtrlZ);
    for (; length - i >= kBlock; i += kBlock) {
      __m256i highest = _mm256_setzero_si256();
      __m256i nearest = _mm256_set1_epi8(-1);  // a 0 where the block holds a 26
#pragma GCC unroll 32
      for (size_t j = 0; j < kBlock; j += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + j));
        highest = _mm256_max_epu8(highest, c);
        nearest = _mm256_min_epu8(nearest, _mm256_xor_si256(c, ctrl_z));
      }
      // What is left of the largest byte above 32, and the 26s.
      const __m256i fails = _mm256_or_si256(_mm256_subs_epu8(highest, _mm256_set1_epi8(kSpace)),
                                            _mm256_cmpeq_epi8(nearest, _mm256_setzero_si256()));
      if (_mm256_testz_si256(fails, fails) == 0) break;
    }
    return i;
  }
};

size_t CountAvx512(const uint8_t* bytes, size_t length, Separators rule) {
  return Count<Avx512Blocks>(bytes, length, rule);
}

size_t CountAvx2(const uint8_t* bytes, size_t length, Separators rule) {
  return Count<Avx2Blocks>(bytes, length, rule);
}

// Which of the two the processor has, and whether the system saves the
// registers they use (XCR0: 0x6 for AVX, 0xE6 for AVX-512 too).
struct Extensions {
  bool avx2 = false;
  bool avx512 = false;
};

__attribute__((target("xsave"))) Extensions AskProcessor() {
  Extensions has;
  unsigned a = 0;
  unsigned b = 0;
  unsigned c = 0;
  unsigned d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0) return has;
  const uint64_t saved = __builtin_ia32_xgetbv(0);
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return has;
  has.avx512 = (b & bit_AVX512F) != 0 && (b & bit_AVX512BW) != 0 && (saved & 0xE6) == 0xE6;
  has.avx2 = (b & bit_AVX2) != 0 && (saved & 0x6) == 0x6;
  return has;
}

bool Runs(ScanCopy copy) {
  const Extensions has = AskProcessor();
  if (copy == ScanCopy::kAvx512) return has.avx512;
  return copy == ScanCopy::kPlain || has.avx2;
}

Scan CopyOf(ScanCopy copy) {
  if (copy == ScanCopy::kAvx512) return CountAvx512;
  if (copy == ScanCopy::kAvx2) return CountAvx2;
  return CountPlain;
}

// The widest copy the processor runs.
Scan ChooseScan() {
  const Extensions has = AskProcessor();
  if (has.avx512) return CountAvx512;
  return has.avx2 ? CountAvx2 : CountPlain;
}
#else
bool Runs(ScanCopy copy) { return copy == ScanCopy::kPlain; }

Scan CopyOf(ScanCopy /*copy*/) { return CountPlain; }

Scan ChooseScan() { return CountPlain; }
#endif

// The copy in use, chosen at the first run that needs it.
Scan chosen_scan = nullptr;

}  // namespace

size_t CountSeparators(const uint8_t* bytes, size_t length, Separators rule) {
  if (length < kBlock) return CountPlain(bytes, length, rule);
  if (chosen_scan == nullptr) chosen_scan = ChooseScan();
  return chosen_scan(bytes, length, rule);
}

bool CanRun(ScanCopy copy) { return Runs(copy); }

size_t CountSeparatorsWith(ScanCopy copy, const uint8_t* bytes, size_t length, Separators rule) {
  return CopyOf(copy)(bytes, length, rule);
}

bool SkipSeparators(ByteSource& in, Separators rule, uint8_t* byte) {
  bool got = PeekByte(in, byte);
  while (got && IsSeparator(*byte, rule)) {
    in.next += CountSeparators(in.buffer + in.next, in.filled - in.next, rule);
    got = PeekByte(in, byte);
  }
  return got;
}

}  // namespace base
// ==== jury/judging/judgement.cpp

#include <cerrno>
#include <cstring>


namespace jury {

namespace {

// The message of the judge error `j`, begun with the adapter's name for
// itself.
Message AdapterMessage(Judgement& j) {
  j = Judgement{Outcome::kJudgeError, {}};
  Message m{j.message, 0};
  Append(m, "jury adapter: ");
  return m;
}

}  // namespace

Judgement CheckerJudgement(checker::Verdict verdict) {
  Judgement j{verdict == checker::Verdict::kPassed ? Outcome::kPassed : Outcome::kRejected, {}};
  Message m{j.message, 0};
  Append(m, checker::VerdictText(verdict));
  return j;
}

Judgement MalformedJudgement(const Gate& gate) {
  Judgement j{Outcome::kMalformed, {}};
  std::memcpy(j.message, gate.message, sizeof j.message);
  return j;
}

Judgement UnreadableOutput(const char* path, int error, bool opening) {
  // These say nothing of the file, only of the host the adapter runs on.
  if (error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS || error == EIO) {
    return Failed(opening ? "cannot open" : "cannot read", "the contestant output", error);
  }
  Judgement j{Outcome::kMalformed, {}};
  Message m{j.message, 0};
  Append(m, kMalformedWords);
  Append(m, error == ENOENT ? "Output file not found: \"" : opening ? "Output file cannot be opened: \"" : "Output file cannot be read: \"");
  AppendBytes(m, path, std::strlen(path));
  Append(m, "\"");
  if (error != ENOENT) {
    Append(m, ": ");
    Append(m, std::strerror(error));
  }
  return j;
}

Judgement Failed(const char* step, int error) { return Failed(step, nullptr, error); }

Judgement Failed(const char* step, const char* file, int error) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, step);
  if (file != nullptr) {
    Append(m, " ");
    Append(m, file);
  }
  if (error != 0) {
    Append(m, ": ");
    Append(m, std::strerror(error));
  }
  return j;
}

Judgement BadTestInput(const char* reason) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, "the test input is not valid: ");
  Append(m, reason);
  return j;
}

Judgement MalformedJuryAnswer(const Gate& gate) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, "the jury's answer: ");
  Append(m, gate.message);
  return j;
}

Judgement WrongJuryAnswer(checker::Verdict verdict, const checker::Answer& answer, uint32_t expected) {
  Judgement j{};
  Message m = AdapterMessage(j);
  if (verdict == checker::Verdict::kBadCounter) {
    Append(m, "the jury's answer says ");
    AppendNumber(m, answer.count);
    Append(m, " pairs; the count is ");
    AppendNumber(m, expected);
  } else {
    Append(m, "the jury's answer's pair ");
    AppendNumber(m, answer.first);
    Append(m, " ");
    AppendNumber(m, answer.second);
    Append(m, " is not a solution: ");
    Append(m, checker::VerdictText(verdict));
  }
  return j;
}

Judgement Stopped(int signal) {
  Judgement j{};
  Message m = AdapterMessage(j);
  Append(m, "the judgement was stopped by signal ");
  AppendNumber(m, static_cast<uint64_t>(signal));
  Append(m, " (");
  Append(m, SignalName(signal));
  Append(m, ")");
  return j;
}

}  // namespace jury
// ==== jury/judging/core.cpp

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>


namespace jury {

namespace {

constexpr char kTestInput[] = "the test input";
constexpr char kJuryAnswer[] = "the jury's answer";
constexpr char kOutput[] = "the contestant output";

// A read as large as `cat` makes, so that a huge output takes as few reads.
constexpr size_t kPieceRoom = size_t{128} * 1024;

// Reads the stream into `bytes` until its end or until the `room` bytes are
// full, in *length; false as ReadPiece fails.
bool ReadUpTo(const Stream& stream, uint8_t* bytes, size_t room, size_t* length) {
  *length = 0;
  while (*length < room) {
    const ssize_t got = ReadPiece(stream, bytes + *length, room - *length);
    if (got < 0) return false;
    if (got == 0) break;
    *length += static_cast<size_t>(got);
  }
  return true;
}

// Static, not on the stack: the adapter judges under a judge's smallest stack
// limits. One gate reads at a time.
alignas(4096) uint8_t piece[kPieceRoom];

// Reads the stream through `gate` until the gate decides, in constant memory
// and with nothing of it kept; false as ReadPiece fails.
bool PassGate(const Stream& stream, Gate& gate) {
  while (gate.state == GateState::kReading) {
    const ssize_t got = ReadPiece(stream, piece, sizeof piece);
    if (got < 0) return false;
    if (got == 0) {
      GateEnd(gate);
    } else {
      GateFeed(gate, piece, static_cast<size_t>(got));
    }
  }
  return true;
}

// The judge error of a read of `file` that failed: a stop, or the error.
Judgement ReadFailed(const char* file) {
  const int error = errno;
  const int stop = StopSignal();
  return stop != 0 ? Stopped(stop) : Failed("cannot read", file, error);
}

// Reads the test input, at most the room of a valid one; false with the
// judge error in *failure.
bool ReadTestInput(const char* path, TestInputCheck* check, Judgement* failure) {
  Stream input{};
  if (!OpenStream(path, &input)) {
    *failure = Failed("cannot open", kTestInput, errno);
    return false;
  }
  uint8_t bytes[kTestInputRoom];
  size_t length = 0;
  const bool read = ReadUpTo(input, bytes, sizeof bytes, &length);
  if (!read) *failure = ReadFailed(kTestInput);
  close(input.fd);
  if (read) *check = CheckTestInput(bytes, length, LineEnd::kLineFeedOrCrLf);
  return read;
}

// Reads the jury's answer through a gate of its own; false with the judge
// error in *failure.
bool ReadJuryAnswer(const char* path, Gate& gate, Judgement* failure) {
  Stream answer{};
  if (!OpenStream(path, &answer)) {
    *failure = Failed("cannot open", kJuryAnswer, errno);
    return false;
  }
  const bool read = PassGate(answer, gate);
  if (!read) *failure = ReadFailed(kJuryAnswer);
  close(answer.fd);
  return read;
}

// The contestant output: the open file `fd`, or where the open of the file
// failed, fd -1 and the error; `path` nullptr for an output the system
// handed over open, whose failures are the system's.
struct Output {
  int fd;
  int open_error;
  const char* path;
};

// The stack the rest of the judgement and the adapter's end may take below
// JudgeSteps' frame, with room to spare: the adapters were seen to judge in
// 12 KiB of stack in all, the host's random offset of the stack included.
constexpr size_t kStackNeed = size_t{8} * 1024;

Judgement JudgeSteps(const char* input_path, const char* answer_path, const Output& output) {
  Judgement failure{};
  uint64_t limit = 0;
  if (!StackRoomFor(&failure, kStackNeed, &limit)) {
    Message m{failure.message, 0};
    failure.outcome = Outcome::kJudgeError;
    Append(m, "jury adapter: the stack limit of ");
    AppendNumber(m, limit);
    Append(m, " bytes leaves too little room to judge");
    return failure;
  }
  TestInputCheck input{};
  if (!ReadTestInput(input_path, &input, &failure)) return failure;
  if (!input.valid) return BadTestInput(input.reason);
  const uint32_t expected = checker::GuardedExpectedCount(input.n, input.m);

  // The jury's answer must be one the checker passes, before any output is
  // judged by it.
  Gate jury_gate;
  if (!ReadJuryAnswer(answer_path, jury_gate, &failure)) return failure;
  if (jury_gate.state == GateState::kMalformed) return MalformedJuryAnswer(jury_gate);
  const checker::Verdict jury_verdict = checker::Decide(input.n, input.m, expected, jury_gate.answer);
  if (jury_verdict != checker::Verdict::kPassed) return WrongJuryAnswer(jury_verdict, jury_gate.answer, expected);

  // The jury's files are judged first, so that a contestant output that
  // is not there does not hide their faults.
  if (output.fd < 0) return UnreadableOutput(output.path, output.open_error, true);
  Gate gate;
  if (!PassGate(StreamOf(output.fd), gate)) {
    const int error = errno;
    if (output.path == nullptr || StopSignal() != 0) return ReadFailed(kOutput);
    return UnreadableOutput(output.path, error, false);
  }
  if (gate.state == GateState::kMalformed) return MalformedJudgement(gate);
  return CheckerJudgement(checker::Decide(input.n, input.m, expected, gate.answer));
}

Judgement Judged(const char* input_path, const char* answer_path, const Output& output) {
  const Judgement judgement = JudgeSteps(input_path, answer_path, output);
  // A stop that came with the judgement's last steps ends it all the same.
  const int stop = StopSignal();
  return stop != 0 ? Stopped(stop) : judgement;
}

}  // namespace

bool WriteAll(int fd, const char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put = StoppableWrite(fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

Judgement Judge(const char* input_path, const char* answer_path, int output_fd) {
  return Judged(input_path, answer_path, Output{output_fd, 0, nullptr});
}

Judgement JudgeFile(const char* input_path, const char* answer_path, const char* output_path) {
  Stream output{};
  const bool opened = OpenStream(output_path, &output);
  const Judgement judgement =
      Judged(input_path, answer_path, Output{opened ? output.fd : -1, opened ? 0 : errno, output_path});
  if (opened) close(output.fd);
  return judgement;
}

bool WriteLine(int fd, const char* text) { return WriteAll(fd, text, std::strlen(text)) && WriteAll(fd, "\n", 1); }

}  // namespace jury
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
#if defined(KORVALE_TESTLIB) || defined(CMS)
// ==== jury/judging/testlib_result.cpp

#include <cstring>

namespace jury {

namespace {

// The outcome's name in the XML form; a checker reports no other.
const char* OutcomeName(TestlibOutcome outcome) {
  switch (outcome) {
    case TestlibOutcome::kOk:
      return "accepted";
    case TestlibOutcome::kWrongAnswer:
      return "wrong-answer";
    case TestlibOutcome::kPresentationError:
      return "presentation-error";
    case TestlibOutcome::kFail:
      break;
  }
  return "fail";
}

struct Text {
  char* bytes;
  size_t length;
};

void Put(Text& t, const char* s) {
  const size_t count = std::strlen(s);
  std::memcpy(t.bytes + t.length, s, count);
  t.length += count;
}

// The message as the XML text of an element: the characters markup gives
// a meaning escaped, and a control byte, which XML 1.0 refuses, a dot.
void PutEscaped(Text& t, const char* message) {
  for (const char* c = message; *c != '\0'; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == '&') {
      Put(t, "&amp;");
    } else if (byte == '<') {
      Put(t, "&lt;");
    } else if (byte == '>') {
      Put(t, "&gt;");
    } else if (byte == '"') {
      Put(t, "&quot;");
    } else {
      t.bytes[t.length++] = byte < 0x20 ? '.' : *c;
    }
  }
}

bool IsAppes(const char* arg) { return std::strcmp(arg, "-appes") == 0 || std::strcmp(arg, "-APPES") == 0; }

}  // namespace

TestlibCall ParseTestlibCall(int argc, const char* const* argv, bool result_ignored) {
  TestlibCall call{false, nullptr, nullptr, nullptr, nullptr, false};
  // The arguments by place, past the options that name the test's set and
  // group, which a system may pass anywhere and a checker takes as given.
  const char* places[5] = {};
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const bool testset = std::strcmp(argv[i], "--testset") == 0;
    if (testset || std::strcmp(argv[i], "--group") == 0) {
      if (i + 1 == argc || (testset && argv[i + 1][0] == '\0')) return call;
      ++i;
      continue;
    }
    if (count == 5) return call;
    places[count++] = argv[i];
  }
  if (count < 3) return call;
  call.input = places[0];
  call.output = places[1];
  call.answer = places[2];
  call.valid = true;
  if (result_ignored || count == 3) return call;
  if (count == 5 && !IsAppes(places[4])) {
    call.valid = false;
    return call;
  }
  call.result = places[3];
  call.xml = count == 5;
  return call;
}

size_t ResultText(TestlibOutcome outcome, const char* message, bool xml, char (&text)[kResultRoom]) {
  Text t{text, 0};
  // A message holds at most kMessageRoom - 1 characters; each takes at
  // most 6 once escaped, and the markup around them fits the rest.
  if (!xml) {
    Put(t, message);
    return t.length;
  }
  Put(t, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"");
  Put(t, OutcomeName(outcome));
  Put(t, "\">");
  PutEscaped(t, message);
  Put(t, "</result>\n");
  return t.length;
}

}  // namespace jury
#endif  // defined(KORVALE_TESTLIB) || defined(CMS)
#if !defined(_WIN32)
// ==== jury/host/posix.cpp
// The POSIX form of the jury's host interface (jury/host/host.h): the
// stops by a signal mask and handlers that note them, the streams over
// non-blocking opens and waits in ppoll(2), the set-up.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


namespace jury {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

volatile sig_atomic_t stop_noted = 0;
volatile sig_atomic_t stopped_status = 1;
// Set while the adapter is in (or about to enter) a read or a write that may
// wait, where a note would never be looked at.
volatile sig_atomic_t in_stoppable_call = 0;

void NoteStop(int signal) {
  stop_noted = signal;
  if (in_stoppable_call != 0) _exit(stopped_status);
}

sigset_t StopSet() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  return stops;
}

// `call` with the stop signals let in; one already held back is let in at
// once, before the call can wait.
template <typename Call>
ssize_t Stoppable(Call call) {
  const sigset_t stops = StopSet();
  in_stoppable_call = 1;
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
  const ssize_t moved = call();
  const int error = errno;
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  in_stoppable_call = 0;
  errno = error;
  return moved;
}

}  // namespace

void WatchStops(int judge_error_status) {
  stopped_status = judge_error_status;
  // Held back first: one that comes while the handlers go in waits for
  // them. Every other signal is let through, as a fresh process has it.
  const sigset_t stops = StopSet();
  sigprocmask(SIG_SETMASK, &stops, nullptr);
  // No SA_RESTART: the wait a stop interrupts returns. Every stop signal is
  // held off while one is noted.
  for (const int signal : kStopSignals) {
    host_posix::SetSignal(signal, NoteStop, kStopSignals, sizeof kStopSignals / sizeof kStopSignals[0]);
  }
}

int StopSignal() {
  if (stop_noted != 0) return stop_noted;
  sigset_t pending;
  if (sigpending(&pending) == 0) {
    for (const int signal : kStopSignals) {
      if (sigismember(&pending, signal) == 1) return signal;
    }
  }
  return 0;
}

bool WaitReadable(int fd) {
  sigset_t open;
  sigemptyset(&open);
  pollfd ready = {fd, POLLIN, 0};
  for (;;) {
    if (StopSignal() != 0) return false;
    if (ppoll(&ready, 1, nullptr, &open) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

ssize_t StoppableRead(int fd, void* bytes, size_t room) {
  return Stoppable([=] { return read(fd, bytes, room); });
}

ssize_t StoppableWrite(int fd, const void* bytes, size_t count) {
  if (StopSignal() != 0) {
    // One held back is taken as a note here, outside the call, so that the
    // stop's own message is told; then a write that would wait is none.
    const sigset_t stops = StopSet();
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    // A pipe with room for one more page takes the whole of a message; a
    // file that would refuse the write is left to refuse it.
    pollfd room = {fd, POLLOUT, 0};
    if (poll(&room, 1, 0) == 0) {
      errno = EAGAIN;
      return -1;
    }
  }
  return Stoppable([=] { return write(fd, bytes, count); });
}

// ---- Streams ----------------------------------------------------------------

bool OpenStream(const char* path, Stream* stream) {
  // Non-blocking: an open of a FIFO does not wait for its writer, and a
  // read finds the end of one that has none. Every read that would wait
  // waits in WaitReadable instead.
  stream->fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  stream->waits_first = false;
  return stream->fd >= 0;
}

Stream StreamOf(int fd) {
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return Stream{fd, !regular && flags >= 0 && (flags & O_NONBLOCK) == 0};
}

ssize_t ReadPiece(const Stream& stream, uint8_t* bytes, size_t room) {
  for (;;) {
    if (StopSignal() != 0 || (stream.waits_first && !WaitReadable(stream.fd))) return -1;
    // A stream in blocking mode may wait in the read all the same, when
    // another reader took what the wait found.
    const ssize_t got = stream.waits_first ? StoppableRead(stream.fd, bytes, room) : read(stream.fd, bytes, room);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !WaitReadable(stream.fd)) return -1;
  }
}

// ---- Set-up and the rest ----------------------------------------------------

void SetUpAdapter(int judge_error_status) {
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
  // The umask is 0 (SetUpAdapter): the mode is the file's.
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
#endif  // !defined(_WIN32)
#if !defined(_WIN32)
// ==== host/posix_signal.cpp

#include <signal.h>

namespace host_posix {

void SetSignal(int signal, void (*handler)(int), const int* masked, size_t count) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < count; ++i) sigaddset(&action.sa_mask, masked[i]);
  sigaction(signal, &action, nullptr);
}

}  // namespace host_posix
#endif  // !defined(_WIN32)
#if defined(_WIN32)
// ==== jury/host/win32.cpp
// The Windows form of the jury's host interface (jury/host/host.h), over
// the C run-time's descriptors. The adapters are built for POSIX hosts; this
// form is for the one-file testlib checker that a judge compiles with
// MinGW-w64 (jury/one_file).
//
// A Windows judge ends a run it gives up on by ending the process, which
// leaves nothing to catch: no stop ever comes, and a read waits in the read.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>


namespace jury {

void SetUpAdapter(int) {
  // A fault ends the adapter at once, with no dialog box for nobody to close.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void WatchStops(int) {}

int StopSignal() { return 0; }

bool WaitReadable(int) { return true; }

ssize_t StoppableRead(int fd, void* bytes, size_t room) {
  return _read(fd, bytes, static_cast<unsigned>(room < INT_MAX ? room : INT_MAX));
}

ssize_t StoppableWrite(int fd, const void* bytes, size_t count) {
  return _write(fd, bytes, static_cast<unsigned>(count < INT_MAX ? count : INT_MAX));
}

// A Windows judge's stack is the thread's reserve, which the adapter's needs
// fit many times over.
bool StackRoomFor(const void*, size_t, uint64_t*) { return true; }

bool OpenStream(const char* path, Stream* stream) {
  // Binary: the bytes as they are, no CR LF turned into LF, no end at
  // Ctrl-Z.
  stream->fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  stream->waits_first = false;
  return stream->fd >= 0;
}

Stream StreamOf(int fd) {
  _setmode(fd, _O_BINARY);
  return Stream{fd, false};
}

ssize_t ReadPiece(const Stream& stream, uint8_t* bytes, size_t room) {
  const unsigned count = room < INT_MAX ? static_cast<unsigned>(room) : unsigned{INT_MAX};
  return _read(stream.fd, bytes, count);
}

int CreateOutputFile(const char* path) {
  // Text mode, as a testlib checker writes its result file on Windows.
  return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "Interrupt";
    case SIGTERM:
      return "Terminated";
    case SIGBREAK:
      return "Break";
  }
  return "Unknown signal";
}

}  // namespace jury
#endif  // defined(_WIN32)
#if defined(KORVALE_TESTLIB) || defined(CMS)
// ==== jury/judging/testlib.cpp
// The checker for testlib-based systems (Polygon, Codeforces, ejudge):
//   check [--testset <name>] [--group <name>] <input> <output> <answer> [<result> [-appes]]
// Exit status 0: the checker passed the contestant's output; 1: it rejected
// it; 2: the output does not have the form of an answer, or there is no
// output to read; 3: a judge error (a test input or an answer at fault, a
// failed step, a stop). The verdict and its reason go to standard error in
// testlib's words ("ok", "wrong answer", "wrong output format", "FAIL").
// With a result file the reason goes there instead, alone or with -appes in
// testlib's XML form, and standard error only points to it.
//
// The systems that read a testlib checker's status in codes of their own
// build it with their name defined, and the same source speaks them:
// EJUDGE (0 ok, 5 wrong answer, 4 wrong output format, 6 a judge error; a
// result file is not written) and CONTESTER (0xAC, 0xAB, 0xAA, 0xA3).
//
// Built with CMS defined, as CMS builds the checker of a Polygon package,
// the same source is the checker for CMS:
//   checker <input> <correct_output> <contestant_output>
// The first line of standard output is the score, 1.0 when the checker
// passed the output and 0.0 when the output is wrong or missing; the first
// line of standard error is the text the contestant sees. A judge error, or
// a score that cannot be written, ends with a nonzero exit status, which
// CMS reports as such.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>


namespace {

#ifdef CMS

constexpr char kUsage[] = "usage: checker <input> <correct_output> <contestant_output>";
constexpr int kAnswerArgument = 2;
constexpr int kOutputArgument = 3;

constexpr int kScored = 0;
constexpr int kScoreFailed = 1;

[[noreturn]] void FinishProtocol(const jury::Judgement& judgement) {
  // The text is for the contestant; the score decides, so a text that
  // cannot be written leaves the score standing.
  (void)jury::WriteLine(2, judgement.message);
  const char* score = "0.0";
  switch (judgement.outcome) {
    case jury::Outcome::kPassed:
      score = "1.0";
      break;
    case jury::Outcome::kRejected:
    case jury::Outcome::kMalformed:
      break;
    case jury::Outcome::kJudgeError:
      _exit(kScoreFailed);
  }
  if (!jury::WriteLine(1, score)) {
    (void)jury::WriteLine(2, jury::Failed("cannot write the score", errno).message);
    _exit(kScoreFailed);
  }
  _exit(kScored);
}

#else

constexpr char kUsage[] =
    "usage: check [--testset <name>] [--group <name>] <input> <output> <answer> [<result> [-appes]]";

// The exit statuses of the four outcomes.
struct Codes {
  int ok;
  int wrong_answer;
  int presentation_error;
  int fail;
};

#if defined(EJUDGE)
constexpr Codes kCodes = {0, 5, 4, 6};
constexpr bool kResultIgnored = true;
#elif defined(CONTESTER)
constexpr Codes kCodes = {0xAC, 0xAB, 0xAA, 0xA3};
constexpr bool kResultIgnored = false;
#else
constexpr Codes kCodes = {0, 1, 2, 3};
constexpr bool kResultIgnored = false;
#endif

struct Protocol {
  const char* words;  // before the message on standard error
  int status;
  jury::TestlibOutcome outcome;
};

Protocol ProtocolOf(jury::Outcome outcome) {
  switch (outcome) {
    case jury::Outcome::kPassed:
      return {"ok ", kCodes.ok, jury::TestlibOutcome::kOk};
    case jury::Outcome::kRejected:
      return {"wrong answer ", kCodes.wrong_answer, jury::TestlibOutcome::kWrongAnswer};
    case jury::Outcome::kMalformed:
      // The gate's message begins with testlib's words.
      return {"", kCodes.presentation_error, jury::TestlibOutcome::kPresentationError};
    case jury::Outcome::kJudgeError:
      break;
  }
  return {"FAIL ", kCodes.fail, jury::TestlibOutcome::kFail};
}

[[noreturn]] void FinishProtocol(const jury::Judgement& judgement, const char* result_path = nullptr,
                                 bool xml = false);

// The result file, written whole, as testlib writes it: the message without
// the outcome's words, which the XML form names.
[[noreturn]] void WriteResult(const jury::Judgement& judgement, const char* path, bool xml) {
  const Protocol protocol = ProtocolOf(judgement.outcome);
  const char* message = judgement.message;
  const size_t words = sizeof jury::kMalformedWords - 1;
  if (judgement.outcome == jury::Outcome::kMalformed && std::strncmp(message, jury::kMalformedWords, words) == 0) {
    message += words;
  }
  char text[jury::kResultRoom];
  const size_t length = jury::ResultText(protocol.outcome, message, xml, text);
  // Never through a link: the adapter writes no file but the one named.
  const int fd = jury::CreateOutputFile(path);
  bool written = fd >= 0 && jury::WriteAll(fd, text, length);
  int error = errno;
  if (fd >= 0 && close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) FinishProtocol(jury::Failed("cannot write", "the result file", error));
  // Standard error then only points to the file.
  (void)jury::WriteLine(2, "\nSee file to check exit message");
  _exit(protocol.status);
}

[[noreturn]] void FinishProtocol(const jury::Judgement& judgement, const char* result_path, bool xml) {
  if (result_path != nullptr) WriteResult(judgement, result_path, xml);
  const Protocol protocol = ProtocolOf(judgement.outcome);
  char line[sizeof "wrong answer " + jury::kMessageRoom];
  const size_t word_length = std::strlen(protocol.words);
  std::copy_n(protocol.words, word_length, line);
  std::memcpy(line + word_length, judgement.message, std::strlen(judgement.message) + 1);
  // The exit status is the verdict; the text on standard error only says
  // why, so a text that cannot be written leaves the verdict standing.
  (void)jury::WriteLine(2, line);
  _exit(protocol.status);
}

#endif

[[noreturn]] void Usage() {
  jury::Judgement usage{jury::Outcome::kJudgeError, {}};
  std::memcpy(usage.message, kUsage, sizeof kUsage);
  FinishProtocol(usage);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef CMS
  jury::SetUpAdapter(kScoreFailed);
  if (argc < 4) Usage();
  FinishProtocol(jury::JudgeFile(argv[1], argv[kAnswerArgument], argv[kOutputArgument]));
#else
  jury::SetUpAdapter(kCodes.fail);
  const jury::TestlibCall call = jury::ParseTestlibCall(argc, argv, kResultIgnored);
  if (!call.valid) Usage();
  FinishProtocol(jury::JudgeFile(call.input, call.answer, call.output), call.result, call.xml);
#endif
}
#endif  // defined(KORVALE_TESTLIB) || defined(CMS)
#if !(defined(KORVALE_TESTLIB) || defined(CMS))
// ==== jury/judging/kattis.cpp
// The output validator for Kattis and DOMjudge:
//   run <input> <judge_answer> <feedback_dir> [flags...] < team_output
// Exit status 42: the checker passed the output; 43: the output is wrong
// (rejected by the checker, or not of an answer's form), the reason in
// <feedback_dir>/judgemessage.txt; 1 is a judge error (a test input or a
// judge answer at fault, a failed step, a stop), with what went wrong in
// judgemessage.txt and on standard error. A judgemessage.txt that cannot be
// written in full is a judge error too, and so is one that is a symbolic
// link (never followed, so that no other file is written) or an empty
// <feedback_dir>. The flags are not needed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>


namespace {

constexpr int kAccepted = 42;
constexpr int kWrongAnswer = 43;
constexpr int kKattisJudgeError = 1;

constexpr char kMessageFile[] = "judgemessage.txt";

// Writes the message into the feedback directory, given with or without its
// trailing "/"; false with errno set when it is not written in full.
// Static, not on the stack: the adapter judges under the smallest stack limits.
char path[4096];

bool WriteFeedback(const char* feedback_dir, const char* message) {
  const size_t dir_length = std::strlen(feedback_dir);
  // An empty name is no directory, as open("") says; joined, it would be
  // the root's.
  if (dir_length == 0) {
    errno = ENOENT;
    return false;
  }
  if (dir_length + 1 + sizeof kMessageFile > sizeof path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::copy_n(feedback_dir, dir_length, path);
  path[dir_length] = '/';
  std::memcpy(path + dir_length + 1, kMessageFile, sizeof kMessageFile);
  // Readable by the judge: the adapter's umask is 0. Non-blocking: a FIFO
  // in its place with no reader is a refusal, not a wait. A link in its
  // place is refused, not followed to a file that is not the adapter's.
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = jury::WriteLine(fd, message);
  const int error = errno;
  if (close(fd) != 0) return false;
  errno = error;
  return written;
}

[[noreturn]] void FinishKattis(const jury::Judgement& judgement, const char* feedback_dir) {
  const bool judged = judgement.outcome != jury::Outcome::kJudgeError;
  if (feedback_dir != nullptr && !WriteFeedback(feedback_dir, judgement.message)) {
    // The verdict without its message is no verdict: the system is told
    // why on standard error, where it looks for a judge error's cause.
    const jury::Judgement lost = jury::Failed("cannot write", kMessageFile, errno);
    if (!judged) (void)jury::WriteLine(2, judgement.message);
    (void)jury::WriteLine(2, lost.message);
    _exit(kKattisJudgeError);
  }
  switch (judgement.outcome) {
    case jury::Outcome::kPassed:
      _exit(kAccepted);
    case jury::Outcome::kRejected:
    case jury::Outcome::kMalformed:
      _exit(kWrongAnswer);
    case jury::Outcome::kJudgeError:
      break;
  }
  // Standard error is the last place left to say it; the exit status says
  // a judge error all the same.
  (void)jury::WriteLine(2, judgement.message);
  _exit(kKattisJudgeError);
}

}  // namespace

int main(int argc, char** argv) {
  jury::SetUpAdapter(kKattisJudgeError);
  if (argc < 4) {
    FinishKattis(
        {jury::Outcome::kJudgeError, "usage: kattis_validator <input> <judge_answer> <feedback_dir> < team_output"},
        nullptr);
  }
  // With standard input closed, the next file opened would take its place
  // and be judged as the team output.
  if (fcntl(0, F_GETFD) < 0) {
    FinishKattis(jury::Failed("cannot read the team output on standard input", errno), argv[3]);
  }
  FinishKattis(jury::Judge(argv[1], argv[2], 0), argv[3]);
}
#endif  // !(defined(KORVALE_TESTLIB) || defined(CMS))
