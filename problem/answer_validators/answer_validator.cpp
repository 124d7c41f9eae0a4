// jury/validator/answer_validator.cpp and the project files it reaches, as one translation unit,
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
// (KORVALE_SOFT_X87).

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define KORVALE_HAS_X87 1
#else
#define KORVALE_HAS_X87 0
#endif

namespace checker {

// The control word the closed form runs under: rounding toward zero, 64-bit
// precision, invalid operation, zero divide, overflow and underflow unmasked
// (each ends the checker), denormal operand and precision masked.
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
// ==== host/host.h
// The host layer: every request the solver and the checker make of the
// operating system, said in the programs' own terms (open this file, write
// these bytes to that handle, on a keyboard break run this and end), so that
// the two programs build unchanged for every host. One form per host
// implements it, chosen when the programs are built (host/CMakeLists.txt):
// host/posix.cpp and host/win32.cpp. The programs reach the host only through
// this interface; the jury's entries run on POSIX hosts only and make their
// own POSIX calls, sharing with this layer its signal set-up and its error
// table (host/posix.h, host/posix_errors.h).
//
// Every request that an end hook may make (Write, Close, ReplaceFile,
// FindEntry, HoldEnds, ReleaseEnds, Exit) is safe to make from one: on hosts
// where the events arrive as signals it makes only async-signal-safe calls,
// and where they arrive on another thread nothing else of the program runs
// meanwhile.

#include <cstddef>
#include <cstdint>

namespace host {

// A file handle, numbered as the layer numbers them: standard input, output
// and error are 0, 1 and 2, as in DOS.
using Handle = int32_t;
KORVALE_INLINE_VARIABLE constexpr Handle kNoHandle = -1;
KORVALE_INLINE_VARIABLE constexpr Handle kStandardInput = 0;
KORVALE_INLINE_VARIABLE constexpr Handle kStandardOutput = 1;
KORVALE_INLINE_VARIABLE constexpr Handle kStandardError = 2;

// DOS error codes, as the programs report them.
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosFileNotFound = 2;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosPathNotFound = 3;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosNoHandle = 4;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosAccessDenied = 5;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosInvalidHandle = 6;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosNoMemory = 8;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosInvalidAccess = 12;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosWriteProtect = 19;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosWriteFault = 29;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosReadFault = 30;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosGeneralFailure = 31;
KORVALE_INLINE_VARIABLE constexpr uint8_t kDosSharingViolation = 32;

// Why the host refused a request: its DOS error code, and whether it was
// for want of room (a full disk, a quota, the file-size limit).
struct Refusal {
  uint8_t code = 0;
  bool no_room = false;
  // Spelled out, as C++11 builds no aggregate with member defaults.
  Refusal() = default;
  constexpr Refusal(uint8_t refused, bool for_room) : code(refused), no_room(for_room) {}
};

// The kind of request a host error met, for the forms' error tables: a
// failing device is the fault of the request, a read or a write fault.
enum class Request { kOpen, kRead, kWrite, kClose };

constexpr uint8_t DeviceFaultCode(Request request) {
  return request == Request::kRead ? kDosReadFault : request == Request::kWrite ? kDosWriteFault : kDosGeneralFailure;
}

// Room for a directory entry's name and its NUL.
KORVALE_INLINE_VARIABLE constexpr size_t kEntryNameSize = 256;

// The entry of the current directory that `name` denotes: the entry spelled
// exactly so if there is one; failing that, the entry whose name equals `name`
// without regard to ASCII letter case (the smallest in byte order when there
// are several); failing that, `name` itself. The result is `name` or `room`.
// Where the host must read the directory to find a variant, a run reads it
// at most once if it can keep what it read, and later lookups see the
// directory as it was then.
const char* FindEntry(const char* name, char (&room)[kEntryNameSize]);

// Opens the existing file `name` (the entry FindEntry gives) for reading
// only; a directory is refused with code 5, as DOS refuses to open one.
// kNoHandle on a refusal.
Handle OpenExisting(const char* name, Refusal* refusal);

// Creates the file `name` (the entry FindEntry gives) or cuts it to length
// 0, for writing. kNoHandle on a refusal.
Handle CreateOrTruncate(const char* name, Refusal* refusal);

// One read request: the count of bytes read into `bytes` (at most `room`),
// 0 at the end of the file, -1 when refused.
int64_t Read(Handle handle, uint8_t* bytes, size_t room, Refusal* refusal);

// One write request: the count of bytes the host took (fewer than `count`
// when it took only a part), -1 when refused.
int64_t Write(Handle handle, const uint8_t* bytes, size_t count, Refusal* refusal);

bool Close(Handle handle, Refusal* refusal);

// A piece of a file's contents.
struct Piece {
  const void* bytes;
  size_t length;
};

// Writes the pieces as the file `entry` of the current directory, replacing
// whatever stands there (a link is replaced, never followed): the file is
// written whole under a fresh name, then put in its place. False when it
// could not be made.
bool ReplaceFile(const char* entry, const Piece* pieces, size_t count);

// Gives each of the standard handles that is not open at start a stand-in
// that refuses every read and every write with code 6 (invalid handle), so
// that no file opened later takes its place. Returns a bit per handle that
// was closed (bit 0 for standard input, and so on).
unsigned GuardStandardHandles();

// The path of the program's file as the host passed it at start (not what
// the caller chose to call it); `argv0` where the host gives no other.
const char* ProgramPath(const char* argv0);

// An end of the program, run on a keyboard break or a trap; it never
// returns.
using EndHook = void (*)();

// Start-up of the run-time: a keyboard break (Ctrl-C, Ctrl-Break) runs
// `on_break`, a divide-error or floating-point trap runs `on_trap`. Each
// hook runs with both events held back, so that only the first end runs.
// A write to a pipe with no reader, or past the file-size limit, is refused
// like any other write rather than ending the process.
void InstallEnds(EndHook on_break, EndHook on_trap);

// Hold back both ends, the break's and the trap's, across a hand-over that
// an end must not split; an event that arrives meanwhile runs its hook at
// the matching release. Holds nest; inside a hook they change nothing.
void HoldEnds();
void ReleaseEnds();

// Ends the process at once with exit status `status`.
[[noreturn]] void Exit(uint8_t status);

}  // namespace host
// ==== host/posix.h
// What the host layer's POSIX form (host/posix.cpp) offers POSIX code beyond
// the interface: the jury's entries install their signal dispositions as the
// form installs its own.

#include <cstddef>

namespace host_posix {

// Installs `handler` (a function, SIG_IGN or SIG_DFL) for `signal`, with
// the `count` signals of `masked` held back while it runs.
void SetSignal(int signal, void (*handler)(int), const int* masked = nullptr, size_t count = 0);

}  // namespace host_posix
// ==== host/posix_errors.h
// What the host layer's POSIX form (host/posix.cpp) keeps apart from the
// system calls, so that it is tested on its own: host error numbers (errno)
// translated to DOS error codes.

#include <cstdint>


namespace host_posix {

// The DOS error code for a host error number met by `request`.
uint8_t DosErrorCode(int host_errno, host::Request request);

// Whether a write refused with `host_errno` was refused for want of room:
// a full disk, a quota, the file-size limit.
bool IsNoRoom(int host_errno);

}  // namespace host_posix
// ==== host/replace.h
// The replacement of a file (host::ReplaceFile), written once for every host
// over the few requests each form gives it, and the rule of the fresh name
// the file is written under first.

#include <cstddef>
#include <cstdint>


namespace host {

// How many fresh names a replacement tries, one after the other, while an
// entry of that name already stands in the way (a temporary file another
// run left).
KORVALE_INLINE_VARIABLE constexpr unsigned kFreshNameAttempts = 10;

// The most characters of the entry's own name a fresh name keeps: room is
// left for a dot, a process number of up to 10 digits, a dot, the attempt's
// digit and the NUL.
KORVALE_INLINE_VARIABLE constexpr size_t kFreshStemLimit = kEntryNameSize - 14;

// Writes into `name` the fresh name of attempt `attempt` (below
// kFreshNameAttempts) for `entry`: the entry's name cut to kFreshStemLimit
// characters, ".", the process number in decimal, "." and the attempt's
// digit. Returns its length.
size_t FreshName(const char* entry, uint32_t process, unsigned attempt, char (&name)[kEntryNameSize]);

// What each form gives the replacement.
namespace form {

// The number the host gives the running process.
uint32_t ProcessNumber();

// Creates the file `name` for writing, only if no entry of that name stands
// there (never through a link). kNoHandle when it cannot; `*taken` then says
// whether an entry stood in the way.
Handle CreateNew(const char* name, bool* taken);

// Puts the file `from` in the place of the entry `to`, replacing whatever
// stands there: a link is replaced, never followed.
bool MoveOver(const char* from, const char* to);

void Remove(const char* name);

}  // namespace form

}  // namespace host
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
// ==== host/win32_errors.h
// What the host layer's Windows form (host/win32.cpp) keeps apart from the
// system calls, so that it is built and tested on every host: Windows error
// numbers (GetLastError) translated to DOS error codes.

#include <cstdint>


namespace host_win32 {

// The DOS error code for a Windows error number met by `request`. Windows
// numbers its errors as DOS did, so the DOS codes pass as they stand.
uint8_t DosErrorCode(uint32_t windows_error, host::Request request);

// Whether a write refused with `windows_error` was refused for want of
// room: a full disk, a quota, a file-size limit.
bool IsNoRoom(uint32_t windows_error);

}  // namespace host_win32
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
// ==== checker/console.h
// The checker's file and console layer: files opened by name and handed to
// the number reader as bytes (checker/tokens.h), verdict lines on
// standard output, and the one way every failure ends the program (a report,
// the diagnostic file "ERRORINF.$$$", a notice on standard error and the exit
// status).
//
// The layer has no error returns: a refused open, close or write ends the
// program at once, and a failed read counts as the end of the file.

#include <cstddef>
#include <cstdint>


namespace checker {

// ---- Exit statuses and the operations named in failure reports -----------

KORVALE_INLINE_VARIABLE constexpr uint8_t kStatusDone = 0;  // any verdict
// A keyboard break, and the floating-point end.
KORVALE_INLINE_VARIABLE constexpr uint8_t kStatusInterrupted = 3;
// A refused operation ends with 160 plus its number: 160 Close, 163 OpenRead,
// 166 WrBin.
KORVALE_INLINE_VARIABLE constexpr uint8_t kStatusRefusedBase = 160;
KORVALE_INLINE_VARIABLE constexpr uint8_t kOpClose = 0;
KORVALE_INLINE_VARIABLE constexpr uint8_t kOpOpenRead = 3;
KORVALE_INLINE_VARIABLE constexpr uint8_t kOpWrBin = 6;

// A failure point's fixed place, as "ERRORINF.$$$" shows it: a code segment
// counted from the start of the program's image, and an offset in it.
using Location = task::Location;

using Handle = host::Handle;
KORVALE_INLINE_VARIABLE constexpr Handle kStandardOutput = host::kStandardOutput;
KORVALE_INLINE_VARIABLE constexpr Handle kStandardError = host::kStandardError;

// Opens the existing file named by `name` (up to its first NUL, at most 64
// characters) for reading. A refusal ends the program with status 163.
Handle OpenRead(const char* name, size_t length);
// A refusal ends the program with status 160.
void Close(Handle handle);

// The bytes of the file OpenRead gave as `handle`, for the number reader
// (checker/tokens.h). Any other handle reads as a refused read: the end of
// the file.
base::ByteSource& Reader(Handle handle);

// Writes the text of `array` up to its first NUL as one write request.
void WriteText(Handle handle, const char* array, size_t length);
// Writes CR LF as one write request.
void WriteCrLf(Handle handle);
// Writes `count` bytes; a write refused or cut short ends the program with
// status 166, and so does the first write when standard output was not open
// at start.
void WrBin(Handle handle, const uint8_t* bytes, size_t count);

// The normal end of the run, with exit status `status`.
[[noreturn]] void EndRun(uint8_t status);

// The end of a floating-point exception, as a trap ends the run: the line
// "Process Terminated By Floating Point Exception", "ERRORINF.$$$" with
// error number 0003, the notice, exit status 3; only the first end of a run
// runs.
[[noreturn]] void FloatingPointEnd();

// Start-up of the run: the standard handles guarded, a keyboard break and a
// floating-point or arithmetic trap routed to their ends, a write to a closed
// pipe or past the file-size limit made a refused write. `program_path` is
// the path the program was started with, for "ERRORINF.$$$".
void InstallRunTime(const char* program_path);

}  // namespace checker
// ==== checker/tokens.h
// The checker's byte-level work, free of system calls: tokens and numbers
// read by its rules from the shared byte source, and the texts it writes.

#include <cstddef>
#include <cstdint>


namespace checker {

// The checker's separators: TAB, LF, CR, SUB (26) and space; every other
// byte is a token character.
KORVALE_INLINE_VARIABLE constexpr base::Separators kSeparators = base::Separators::kWhiteSpace;

KORVALE_INLINE_VARIABLE constexpr size_t kTokenLimit = 80;

struct Token {
  uint8_t chars[kTokenLimit];
  size_t length;
};

// Skips separators, then takes the run of token characters that follows, at
// most 80 of them. The separator that ends the run is consumed with it; after
// 80 characters nothing more is read. The end of the file and a refused read
// end a token as a separator would.
Token ReadToken(base::ByteSource& in);

// The decimal value of a token, wrapping modulo 2^32: a leading sign is
// skipped; the characters "0" to "F" are digits ("0" to "9" worth 0 to 9, the
// seven from ":" to "@" worth 255, "A" to "F" worth 10 to 15); the first other
// character, a NUL included, ends the number.
uint32_t ParseNum(const Token& token);

uint32_t ReadNum32(base::ByteSource& in);
// The low 16 bits of the number.
uint16_t ReadNum16(base::ByteSource& in);

// The characters of `array` before its first NUL, or all `length` of them.
size_t TextLength(const char* array, size_t length);

KORVALE_INLINE_VARIABLE constexpr size_t kReportLimit = 80;

// A failure report: `text`, `name`, ". Dos Error Code " and `code` in decimal,
// cut to its first 80 characters. Returns its length.
size_t FormatReport(const char* text, const char* name, uint8_t code, char (&line)[kReportLimit]);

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
// ==== jury/validator/report.h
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
// ==== jury/validator/test_input.h
// The form of a test input, as the package's input validator requires it and
// the jury's entries read it: exactly one line "N M" ended by LF (the line end
// of today's package formats), N and M in decimal with no sign and no leading
// zeros, within the task's range (task/task.h). The entries also take the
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

  static void EndOnUnmasked(uint16_t raised) {
    if ((raised & ~kCountControlWord & kAllExceptions) != 0) FloatingPointEnd();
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
// ==== host/replace.cpp


namespace host {

size_t FreshName(const char* entry, uint32_t process, unsigned attempt, char (&name)[kEntryNameSize]) {
  size_t length = 0;
  for (; length < kFreshStemLimit && entry[length] != '\0'; ++length) name[length] = entry[length];
  name[length++] = '.';
  length += base::PutDecimal(process, name + length);
  name[length++] = '.';
  name[length++] = static_cast<char>('0' + attempt);
  name[length] = '\0';
  return length;
}

bool ReplaceFile(const char* entry, const Piece* pieces, size_t count) {
  char temporary[kEntryNameSize];
  Handle file = kNoHandle;
  for (unsigned attempt = 0; attempt < kFreshNameAttempts && file == kNoHandle; ++attempt) {
    FreshName(entry, form::ProcessNumber(), attempt, temporary);
    bool taken = false;
    file = form::CreateNew(temporary, &taken);
    if (file == kNoHandle && !taken) return false;
  }
  if (file == kNoHandle) return false;
  // Whole or not at all: a write cut short is written on from where it
  // stopped, and one that takes nothing fails the file.
  bool whole = true;
  for (size_t i = 0; whole && i < count; ++i) {
    const auto* bytes = static_cast<const uint8_t*>(pieces[i].bytes);
    for (size_t done = 0; whole && done < pieces[i].length;) {
      Refusal ignored;
      const int64_t put = Write(file, bytes + done, pieces[i].length - done, &ignored);
      whole = put > 0;
      done += whole ? static_cast<size_t>(put) : 0;
    }
  }
  Refusal ignored;
  whole = Close(file, &ignored) && whole;
  if (whole && form::MoveOver(temporary, entry)) return true;
  form::Remove(temporary);
  return false;
}

}  // namespace host
// ==== host/win32_errors.cpp

#include <cstddef>

namespace host_win32 {

namespace {

// Windows error numbers (winerror.h) beyond the DOS codes themselves.
constexpr uint32_t kOutOfMemory = 14;
constexpr uint32_t kInvalidDrive = 15;
constexpr uint32_t kBadUnit = 20;
constexpr uint32_t kNotReady = 21;
constexpr uint32_t kCrc = 23;
constexpr uint32_t kSeek = 25;
constexpr uint32_t kNotDosDisk = 26;
constexpr uint32_t kSectorNotFound = 27;
constexpr uint32_t kLockViolation = 33;
constexpr uint32_t kHandleDiskFull = 39;
constexpr uint32_t kBadNetPath = 53;
constexpr uint32_t kDeviceNotThere = 55;
constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kBrokenPipe = 109;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kInvalidName = 123;
constexpr uint32_t kBadPathName = 161;
constexpr uint32_t kBusy = 170;
constexpr uint32_t kNameTooLong = 206;
constexpr uint32_t kFileTooLarge = 223;
constexpr uint32_t kPipeClosing = 232;
constexpr uint32_t kPipeNotConnected = 233;
constexpr uint32_t kNotADirectory = 267;
constexpr uint32_t kPrivilegeNotHeld = 1314;
constexpr uint32_t kNotEnoughQuota = 1816;
constexpr uint32_t kCannotResolveName = 1921;
constexpr uint32_t kQuotaExceeded = 1295;

// A device fault: the fault of the request that met it.
constexpr uint8_t kDeviceFault = 0;

struct Translation {
  uint32_t windows_error;
  uint8_t dos_code;
};

constexpr Translation kTranslations[] = {
    // DOS codes that Windows numbers as DOS did.
    {host::kDosFileNotFound, host::kDosFileNotFound},
    {host::kDosPathNotFound, host::kDosPathNotFound},
    {host::kDosNoHandle, host::kDosNoHandle},
    {host::kDosAccessDenied, host::kDosAccessDenied},
    {host::kDosInvalidHandle, host::kDosInvalidHandle},
    {host::kDosNoMemory, host::kDosNoMemory},
    {host::kDosInvalidAccess, host::kDosInvalidAccess},
    {host::kDosWriteProtect, host::kDosWriteProtect},
    {host::kDosWriteFault, host::kDosWriteFault},
    {host::kDosReadFault, host::kDosReadFault},
    {host::kDosGeneralFailure, host::kDosGeneralFailure},
    {host::kDosSharingViolation, host::kDosSharingViolation},
    // A drive, a share or a directory on the path that is missing or not a
    // directory, a name the file system cannot hold or a link that cannot be
    // followed to its end: the path is not found.
    {kInvalidDrive, host::kDosPathNotFound},
    {kBadNetPath, host::kDosPathNotFound},
    {kInvalidName, host::kDosPathNotFound},
    {kBadPathName, host::kDosPathNotFound},
    {kNameTooLong, host::kDosPathNotFound},
    {kNotADirectory, host::kDosPathNotFound},
    {kCannotResolveName, host::kDosPathNotFound},
    {kPrivilegeNotHeld, host::kDosAccessDenied},
    {kOutOfMemory, host::kDosNoMemory},
    {kNotEnoughQuota, host::kDosNoMemory},
    {kInvalidParameter, host::kDosInvalidAccess},
    // A region locked, or a file or device in use, by another program.
    {kLockViolation, host::kDosSharingViolation},
    {kBusy, host::kDosSharingViolation},
    // A device that fails or is gone, a pipe with no reader, a disk or quota
    // that is full, a file over the file system's size limit.
    {kBadUnit, kDeviceFault},
    {kNotReady, kDeviceFault},
    {kCrc, kDeviceFault},
    {kSeek, kDeviceFault},
    {kNotDosDisk, kDeviceFault},
    {kSectorNotFound, kDeviceFault},
    {kDeviceNotThere, kDeviceFault},
    {kBrokenPipe, kDeviceFault},
    {kPipeClosing, kDeviceFault},
    {kPipeNotConnected, kDeviceFault},
    {kHandleDiskFull, kDeviceFault},
    {kDiskFull, kDeviceFault},
    {kFileTooLarge, kDeviceFault},
    {kQuotaExceeded, kDeviceFault},
};

}  // namespace

uint8_t DosErrorCode(uint32_t windows_error, host::Request request) {
  for (const Translation& t : kTranslations) {
    if (t.windows_error != windows_error) continue;
    return t.dos_code != kDeviceFault ? t.dos_code : host::DeviceFaultCode(request);
  }
  return host::kDosGeneralFailure;
}

bool IsNoRoom(uint32_t windows_error) {
  return windows_error == kHandleDiskFull || windows_error == kDiskFull || windows_error == kFileTooLarge ||
         windows_error == kQuotaExceeded;
}

}  // namespace host_win32
// ==== checker/console.cpp

#include <csignal>


namespace checker {

namespace {

// Each failure point's fixed place in "ERRORINF.$$$". The run-time handlers
// sit in the image's first code segment, the file layer in its third.
constexpr uint16_t kImageSegment = 0x0E1C;
constexpr Location kAtBreak{0x0000, 0x0057};
constexpr Location kAtFloatingPoint{0x0000, 0x00A9};
constexpr Location kAtOpenRead{0x0002, 0x00C4};
constexpr Location kAtClose{0x0002, 0x0131};
constexpr Location kAtWrBin{0x0002, 0x0213};
constexpr Location kAtWrBinUnopened{0x0002, 0x01E8};

constexpr char kErrorFileName[] = "ERRORINF.$$$";
constexpr char kNotice[] = "Runtime Error - ERRORINF.$$$ Created\r\n";
constexpr char kBreakLine[] = "Process Terminated By Ctl C\r\n";
constexpr char kFloatingPointLine[] = "Process Terminated By Floating Point Exception\r\n";
constexpr uint8_t kCrLf[] = {13, 10};

// Names handed to OpenRead are cut to this many characters.
constexpr size_t kNameLimit = 64;

// The files are read through one buffer: the checker reads one file at a time.
// A huge file then costs few system calls, and the bytes still arrive in file
// order. Aligned to a page, so that the host copies into whole pages, and a
// run of separators that fills whole buffers is scanned from their start, a
// cache line's.
constexpr size_t kReadBufferSize = size_t{128} * 1024;
alignas(4096) uint8_t read_buffer[kReadBufferSize];
Handle read_handle = host::kNoHandle;

// Standard output is written in pieces of at most this many bytes, one write
// request each; every verdict line is one piece.
constexpr size_t kChannelSize = 512;

// The DOS code of the layer's last refused request, 0 if none was refused.
uint8_t last_error = 0;
bool output_unopened = false;

// Read by the end hooks, hence sig_atomic_t.
volatile sig_atomic_t ending = 0;
const char* program_path = "";

int64_t FillFromHandle(void* source, uint8_t* bytes, size_t room, uint8_t* code) {
  host::Refusal refusal;
  const int64_t got = host::Read(*static_cast<const Handle*>(source), bytes, room, &refusal);
  if (got < 0) last_error = *code = refusal.code;
  return got;
}

// The reader of the file open at read_handle, set field by field, as C++11
// builds no aggregate with member defaults.
base::ByteSource HandleReader() {
  base::ByteSource in{};
  in.fill = FillFromHandle;
  in.source = &read_handle;
  in.buffer = read_buffer;
  in.capacity = kReadBufferSize;
  return in;
}

base::ByteSource reader = HandleReader();

int64_t RefuseUnopened(void* /*source*/, uint8_t* /*bytes*/, size_t /*room*/, uint8_t* code) {
  last_error = *code = host::kDosInvalidHandle;
  return -1;
}

// The reader of a handle that OpenRead did not give, made afresh at each
// use (Reader).
base::ByteSource UnopenedReader() {
  base::ByteSource in{};
  in.fill = RefuseUnopened;
  return in;
}

base::ByteSource unopened = UnopenedReader();

// A write whose result is ignored: a failure report, a notice, the parts of
// an end that have nowhere left to report a refusal to.
void WriteUnchecked(Handle handle, const void* bytes, size_t length) {
  host::Refusal ignored;
  (void)host::Write(handle, static_cast<const uint8_t*>(bytes), length, &ignored);
}

size_t CStringLength(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Writes the diagnostic file, replacing whatever stands at its entry (one
// spelled in another letter case counts). A break meanwhile waits until the
// file is whole.
void WriteErrorFile(uint8_t e, Location where) {
  char head[] = "0000/0000:0000 0000\r\n";
  base::PutHexWord(static_cast<uint16_t>(kImageSegment + where.segment), head);
  base::PutHexWord(where.segment, head + 5);
  base::PutHexWord(where.offset, head + 10);
  base::PutHexWord(e, head + 15);
  const char tail[] = "\r\n\x1a";
  const host::Piece pieces[] = {
      {head, sizeof head - 1}, {program_path, CStringLength(program_path)}, {tail, sizeof tail - 1}};
  host::HoldEnds();
  char room[host::kEntryNameSize];
  host::ReplaceFile(host::FindEntry(kErrorFileName, room), pieces, 3);
  host::ReleaseEnds();
}

// Ends the program after a failure: the diagnostic file, the notice, then the
// normal end with status `e`. A failure while the program already ends ends
// it at once with its own status.
[[noreturn]] void ErrorStop(uint8_t e, Location where) {
  if (ending != 0) host::Exit(e);
  ending = 1;
  WriteErrorFile(e, where);
  WriteUnchecked(kStandardError, kNotice, sizeof kNotice - 1);
  EndRun(e);
}

// The report goes to standard output directly, its results ignored: a broken
// output has nowhere left to report to.
[[noreturn]] void ReportFailure(uint8_t op, const char* text, const char* name, uint8_t code,
                                Location where) {
  char line[kReportLimit];
  WriteUnchecked(kStandardOutput, line, FormatReport(text, name, code, line));
  WriteUnchecked(kStandardOutput, kCrLf, sizeof kCrLf);
  ErrorStop(static_cast<uint8_t>(kStatusRefusedBase + op), where);
}

[[noreturn]] void EndInterrupted(const char* line, size_t length, Location where) {
  if (ending != 0) host::Exit(kStatusInterrupted);
  WriteUnchecked(kStandardError, line, length);
  ErrorStop(kStatusInterrupted, where);
}

[[noreturn]] void EndOnBreak() { EndInterrupted(kBreakLine, sizeof kBreakLine - 1, kAtBreak); }

// A trap leaves the unit's exception flags set; nothing here touches the
// unit, and nothing returns to the trapping instruction.
[[noreturn]] void EndOnTrap() {
  EndInterrupted(kFloatingPointLine, sizeof kFloatingPointLine - 1, kAtFloatingPoint);
}

}  // namespace

Handle OpenRead(const char* name, size_t length) {
  char text[kNameLimit + 1];
  const size_t count = TextLength(name, length < kNameLimit ? length : kNameLimit);
  for (size_t i = 0; i < count; ++i) text[i] = name[i];
  text[count] = '\0';

  host::Refusal refusal{host::kDosNoHandle, false};  // the one read buffer is taken
  const Handle opened = read_handle < 0 ? host::OpenExisting(text, &refusal) : host::kNoHandle;
  if (opened == host::kNoHandle) {
    last_error = refusal.code;
    ReportFailure(kOpOpenRead, "OpenRead : ", text, refusal.code, kAtOpenRead);
  }
  read_handle = opened;
  reader = HandleReader();
  return opened;
}

void Close(Handle handle) {
  if (handle == read_handle) read_handle = host::kNoHandle;
  host::Refusal refusal;
  if (!host::Close(handle, &refusal)) {
    last_error = refusal.code;
    ReportFailure(kOpClose, "Close : ", "", last_error, kAtClose);
  }
}

base::ByteSource& Reader(Handle handle) {
  if (handle == read_handle) return reader;
  // Made afresh at each call, so that every read of the handle is refused
  // anew, as a read of a handle not open is.
  unopened = UnopenedReader();
  return unopened;
}

void WriteText(Handle handle, const char* array, size_t length) {
  WrBin(handle, reinterpret_cast<const uint8_t*>(array), TextLength(array, length));
}

void WriteCrLf(Handle handle) { WrBin(handle, kCrLf, sizeof kCrLf); }

void WrBin(Handle handle, const uint8_t* bytes, size_t count) {
  if (count == 0) return;
  if (handle == kStandardOutput && output_unopened) {
    last_error = host::kDosInvalidHandle;
    ReportFailure(kOpWrBin, "WrBin : ", "", last_error, kAtWrBinUnopened);
  }
  for (size_t done = 0; done < count;) {
    const size_t piece = count - done < kChannelSize ? count - done : kChannelSize;
    host::Refusal refusal;
    const int64_t put = host::Write(handle, bytes + done, piece, &refusal);
    if (put < 0) last_error = refusal.code;
    // A write cut short is no refusal and shows the last code refused.
    if (put != static_cast<int64_t>(piece)) ReportFailure(kOpWrBin, "WrBin : ", "", last_error, kAtWrBin);
    done += piece;
  }
}

// Every write call hands its bytes to the system before it returns, so
// nothing waits to be written out here; the handlers installed at start end
// with the process.
void EndRun(uint8_t status) {
  ending = 1;
  host::Exit(status);
}

void FloatingPointEnd() {
  // As the trap's hook runs: with the keyboard break held back.
  host::HoldEnds();
  EndOnTrap();
}

void InstallRunTime(const char* path) {
  // First, so that no handle opened below takes the place of a closed one.
  output_unopened = (host::GuardStandardHandles() & (1u << kStandardOutput)) != 0;
  program_path = path != nullptr ? path : "";
  host::InstallEnds(EndOnBreak, EndOnTrap);
}

}  // namespace checker
// ==== checker/tokens.cpp


namespace checker {

namespace {

// The value of a digit character from "0" to "F", or -1 for any other byte.
int32_t DigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= ':' && c <= '@') return 255;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t Append(char (&line)[kReportLimit], size_t length, const char* text) {
  for (; *text != '\0' && length < kReportLimit; ++text) line[length++] = *text;
  return length;
}

}  // namespace

Token ReadToken(base::ByteSource& in) {
  Token token{};
  uint8_t c = 0;
  bool got = base::SkipSeparators(in, kSeparators, &c);
  while (got && !base::IsSeparator(c, kSeparators)) {
    ++in.next;
    token.chars[token.length++] = c;
    if (token.length == kTokenLimit) return token;
    got = base::PeekByte(in, &c);
  }
  if (got) ++in.next;  // the separator that ends the token
  return token;
}

uint32_t ParseNum(const Token& token) {
  size_t i = 0;
  if (token.length > 0 && (token.chars[0] == '+' || token.chars[0] == '-')) i = 1;
  uint32_t value = 0;
  for (; i < token.length; ++i) {
    const int32_t digit = DigitValue(token.chars[i]);
    if (digit < 0) break;  // a NUL included
    value = value * 10u + static_cast<uint32_t>(digit);
  }
  return value;
}

uint32_t ReadNum32(base::ByteSource& in) { return ParseNum(ReadToken(in)); }

uint16_t ReadNum16(base::ByteSource& in) { return static_cast<uint16_t>(ReadNum32(in) & 0xFFFFu); }

size_t TextLength(const char* array, size_t length) {
  size_t count = 0;
  while (count < length && array[count] != '\0') ++count;
  return count;
}

size_t FormatReport(const char* text, const char* name, uint8_t code, char (&line)[kReportLimit]) {
  char digits[4] = {};
  base::PutDecimal(code, digits);
  size_t length = Append(line, 0, text);
  length = Append(line, length, name);
  length = Append(line, length, ". Dos Error Code ");
  return Append(line, length, digits);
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
// ==== jury/validator/test_input.cpp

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
#if !defined(_WIN32)
// ==== host/posix.cpp
// The host layer's POSIX form (Linux): handles are file descriptors, the
// keyboard break is SIGINT and the traps SIGFPE, the error numbers are errno
// values translated by host_posix::DosErrorCode (host/posix_errors.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>


namespace host {

namespace {

// Set once a hook runs: the hook's own signals are held for it already.
volatile sig_atomic_t in_hook = 0;

// ---- Names ------------------------------------------------------------------

// What a scan found for one name.
struct Match {
  bool exact = false;    // an entry spelled exactly so
  bool variant = false;  // one that differs only in letter case, in `name`
  char name[kEntryNameSize] = {};
};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

// Adds to `match` what the `length` bytes of directory records at `records`
// hold for `name`.
void MatchIn(const char* records, size_t length, const char* name, Match& match) {
  for (size_t at = 0; at < length;) {
    const auto* entry = reinterpret_cast<const dirent64*>(records + at);
    at += entry->d_reclen;
    if (!SameIgnoringAsciiCase(entry->d_name, name)) continue;
    if (std::strcmp(entry->d_name, name) == 0) match.exact = true;
    if (match.variant && std::strcmp(entry->d_name, match.name) >= 0) continue;
    const size_t name_length = std::strlen(entry->d_name);
    if (name_length >= kEntryNameSize) continue;
    std::memcpy(match.name, entry->d_name, name_length + 1);
    match.variant = true;
  }
}

constexpr size_t kListingSize = 4096;

// The run's first scan of the current directory, kept when one read took
// it whole (a judge's directory holds a few files): every later lookup of
// the run reads it, with no system call. Set once it is whole.
alignas(dirent64) char listing[kListingSize];
size_t listing_length = 0;
volatile sig_atomic_t listing_kept = 0;

// The entries of the current directory that `name` denotes. Made of system
// calls on a buffer of the scan's own, so that a hook, which may have cut
// the run's own scan short, scans too (and keeps nothing).
Match Scan(const char* name) {
  Match match;
  if (listing_kept != 0) {
    MatchIn(listing, listing_length, name, match);
    return match;
  }
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return match;
  alignas(dirent64) char own[kListingSize];
  char* const buffer = in_hook != 0 ? own : listing;
  size_t reads = 0;  // the reads that gave records
  ssize_t got = 0;
  for (;;) {
    got = getdents64(dir, buffer, kListingSize);
    if (got <= 0) break;
    ++reads;
    listing_length = static_cast<size_t>(got);
    MatchIn(buffer, listing_length, name, match);
  }
  close(dir);
  // Kept when one read gave every record: the next one ended the
  // directory, and the buffer holds them still.
  if (buffer == listing && reads == 1 && got == 0) listing_kept = 1;
  return match;
}

// The entry `name` denotes when no entry is known to be spelled so; see
// FindEntry.
const char* Variant(const char* name, char (&room)[kEntryNameSize]) {
  const Match match = Scan(name);
  if (match.exact || !match.variant) return name;
  std::memcpy(room, match.name, sizeof room);
  return room;
}

// ---- Files ------------------------------------------------------------------

Handle Refused(Refusal* refusal, int host_errno, Request request) {
  refusal->code = host_posix::DosErrorCode(host_errno, request);
  refusal->no_room = host_posix::IsNoRoom(host_errno);
  return kNoHandle;
}

// A read or write, made again while a signal cuts it short before it moves
// a byte; the count moved, or -1 with the refusal.
template <typename Move>
int64_t Repeated(Move move, Refusal* refusal, Request request) {
  ssize_t moved = 0;
  do {
    moved = move();
  } while (moved < 0 && errno == EINTR);
  if (moved < 0) Refused(refusal, errno, request);
  return moved;
}

// ---- Ends -------------------------------------------------------------------

EndHook break_hook = nullptr;
EndHook trap_hook = nullptr;
constexpr int kEndSignals[] = {SIGINT, SIGFPE};

volatile sig_atomic_t hold_depth = 0;
sigset_t before_hold;

void OnBreakSignal(int /*signal*/) {
  in_hook = 1;
  break_hook();
}

void OnTrapSignal(int /*signal*/) {
  in_hook = 1;
  trap_hook();
}

}  // namespace

const char* FindEntry(const char* name, char (&room)[kEntryNameSize]) {
  struct stat st;
  // An entry spelled exactly so wins, whatever it is (a dangling link too).
  if (lstat(name, &st) == 0 || errno != ENOENT) return name;
  return Variant(name, room);
}

// Both opens try the exact spelling first, which costs no scan; only when it
// is missing is an entry of another letter case looked for.
Handle OpenExisting(const char* name, Refusal* refusal) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    char room[kEntryNameSize];
    const char* entry = Variant(name, room);
    fd = entry != name ? open(entry, O_RDONLY | O_CLOEXEC) : -1;
    if (entry == name) errno = ENOENT;
  }
  if (fd < 0) return Refused(refusal, errno, Request::kOpen);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    *refusal = Refusal{kDosAccessDenied, false};
    return kNoHandle;
  }
  return fd;
}

Handle CreateOrTruncate(const char* name, Refusal* refusal) {
  int fd = open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    char room[kEntryNameSize];
    fd = open(Variant(name, room), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  if (fd < 0) return Refused(refusal, errno, Request::kOpen);
  return fd;
}

int64_t Read(Handle handle, uint8_t* bytes, size_t room, Refusal* refusal) {
  return Repeated([&] { return read(handle, bytes, room); }, refusal, Request::kRead);
}

int64_t Write(Handle handle, const uint8_t* bytes, size_t count, Refusal* refusal) {
  return Repeated([&] { return write(handle, bytes, count); }, refusal, Request::kWrite);
}

bool Close(Handle handle, Refusal* refusal) {
  // After EINTR the descriptor is closed all the same (Linux).
  if (close(handle) == 0 || errno == EINTR) return true;
  Refused(refusal, errno, Request::kClose);
  return false;
}

namespace form {

uint32_t ProcessNumber() { return static_cast<uint32_t>(getpid()); }

Handle CreateNew(const char* name, bool* taken) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  *taken = fd < 0 && errno == EEXIST;
  return fd;  // a refused open's -1 is kNoHandle
}

// rename replaces a link itself, never what it points to.
bool MoveOver(const char* from, const char* to) { return rename(from, to) == 0; }

void Remove(const char* name) { unlink(name); }

}  // namespace form

unsigned GuardStandardHandles() {
  // One request asks after all three: a handle that is not open comes back
  // as invalid.
  pollfd standard[3] = {{kStandardInput, 0, 0}, {kStandardOutput, 0, 0}, {kStandardError, 0, 0}};
  if (poll(standard, 3, 0) <= 0) return 0;
  unsigned closed = 0;
  for (const pollfd& handle : standard) {
    if ((handle.revents & POLLNVAL) == 0) continue;
    closed |= 1u << handle.fd;
    // A path-only descriptor refuses every read and write with EBADF; it
    // lands on the lowest free handle, which is this one.
    int stand_in = open("/dev/null", O_PATH | O_CLOEXEC);
    if (stand_in < 0) stand_in = open(".", O_PATH | O_CLOEXEC);
    if (stand_in >= 0 && stand_in != handle.fd) {
      dup2(stand_in, handle.fd);
      close(stand_in);
    }
  }
  return closed;
}

const char* ProgramPath(const char* argv0) {
  // The auxiliary vector gives the string's address as an integer.
  const auto* executed = reinterpret_cast<const char*>(getauxval(AT_EXECFN));  // NOLINT(performance-no-int-to-ptr)
  return executed != nullptr ? executed : argv0;
}

void InstallEnds(EndHook on_break, EndHook on_trap) {
  break_hook = on_break;
  trap_hook = on_trap;
  host_posix::SetSignal(SIGINT, OnBreakSignal, kEndSignals, sizeof kEndSignals / sizeof kEndSignals[0]);
  host_posix::SetSignal(SIGFPE, OnTrapSignal, kEndSignals, sizeof kEndSignals / sizeof kEndSignals[0]);
  host_posix::SetSignal(SIGPIPE, SIG_IGN);
  host_posix::SetSignal(SIGXFSZ, SIG_IGN);
}

void HoldEnds() {
  if (in_hook != 0) return;
  if (hold_depth == 0) {
    sigset_t ends;
    sigemptyset(&ends);
    for (const int signal : kEndSignals) sigaddset(&ends, signal);
    sigprocmask(SIG_BLOCK, &ends, &before_hold);
  }
  hold_depth = hold_depth + 1;
}

void ReleaseEnds() {
  if (in_hook != 0 || hold_depth == 0) return;
  hold_depth = hold_depth - 1;
  if (hold_depth == 0) sigprocmask(SIG_SETMASK, &before_hold, nullptr);
}

void Exit(uint8_t status) { _exit(status); }

}  // namespace host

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
#if !defined(_WIN32)
// ==== host/posix_errors.cpp

#include <cerrno>

namespace host_posix {

uint8_t DosErrorCode(int host_errno, host::Request request) {
  switch (host_errno) {
    case ENOENT:
      return host::kDosFileNotFound;
    // A directory on the path that is missing, not a directory, or a path
    // too long or looping to be followed: the path is not found.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return host::kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return host::kDosNoHandle;
    // Refused by permissions, a directory where a file should be, a
    // read-only file system: access is denied.
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return host::kDosAccessDenied;
    case EBADF:
      return host::kDosInvalidHandle;
    case ENOMEM:
      return host::kDosNoMemory;
    case EINVAL:
      return host::kDosInvalidAccess;
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
      return host::kDosSharingViolation;
    // A device that fails, a pipe with no reader, a file over the host's
    // size limit: the device fault of the request.
    case EIO:
    case EPIPE:
    case EFBIG:
    case ENOSPC:
    case EDQUOT:
    case ENXIO:
      return host::DeviceFaultCode(request);
    default:
      return host::kDosGeneralFailure;
  }
}

bool IsNoRoom(int host_errno) { return host_errno == ENOSPC || host_errno == EDQUOT || host_errno == EFBIG; }

}  // namespace host_posix
#endif  // !defined(_WIN32)
#if defined(_WIN32)
// ==== host/win32.cpp
// The Windows form of the host layer, over the Win32 calls. The layer's
// handles number a small table of Win32 HANDLEs, as DOS numbered a
// program's files: 0, 1 and 2 are the standard handles, the files the
// programs open take the lowest free numbers after them.
//
// A keyboard break arrives through the console control handler, on a thread
// of its own: it waits for any hand-over of the program's thread to end,
// stops that thread, and runs the end hook from there. A trap arrives
// through a vectored exception handler, on the thread that trapped.
#include <windows.h>
// The layer's own ReplaceFile, not the Win32 macro of that name.
#undef ReplaceFile

#include <atomic>


namespace host {

namespace {

// As many handles as DOS gave a program; past them an open is refused with
// code 4.
constexpr Handle kHandleCount = 20;
HANDLE handles[kHandleCount];
// Standard handles that were not open at start: every read and write on
// them is refused with code 6 (invalid handle) until they are closed.
bool stand_in[3];
bool standard_handles_taken = false;

void TakeStandardHandles() {
  if (standard_handles_taken) return;
  standard_handles_taken = true;
  const DWORD which[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (Handle h = 0; h < 3; ++h) {
    const HANDLE got = GetStdHandle(which[h]);
    // A handle value the process was given but that names nothing is not
    // open either.
    SetLastError(NO_ERROR);
    const bool closed = got == nullptr || got == INVALID_HANDLE_VALUE ||
                        (GetFileType(got) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR);
    handles[h] = closed ? nullptr : got;
    stand_in[h] = closed;
  }
}

void Refuse(Refusal* refusal, uint8_t code) {
  refusal->code = code;
  refusal->no_room = false;
}

void RefuseLastError(Refusal* refusal, Request request) {
  const DWORD error = GetLastError();
  refusal->code = host_win32::DosErrorCode(error, request);
  refusal->no_room = host_win32::IsNoRoom(error);
}

// The open Win32 handle behind `handle`, or nullptr with code 6 (a stand-in
// counts as open but refuses with code 6 too).
HANDLE Lookup(Handle handle, Refusal* refusal) {
  TakeStandardHandles();
  if (handle < 0 || handle >= kHandleCount || handles[handle] == nullptr) {
    Refuse(refusal, kDosInvalidHandle);
    return nullptr;
  }
  return handles[handle];
}

Handle FreeHandle() {
  TakeStandardHandles();
  for (Handle h = 0; h < kHandleCount; ++h) {
    if (handles[h] == nullptr && !(h < 3 && stand_in[h])) return h;
  }
  return kNoHandle;
}

// Readers and writers of other programs may share a file the programs open,
// as DOS's compatibility mode let them; a program that holds it alone
// refuses us with a sharing violation.
constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Opens `name` with CreateFileA as `share` and `disposition` say and gives
// it the lowest free handle.
Handle Open(const char* name, DWORD access, DWORD share, DWORD disposition, Refusal* refusal) {
  const Handle handle = FreeHandle();
  if (handle == kNoHandle) {
    Refuse(refusal, kDosNoHandle);
    return kNoHandle;
  }
  const HANDLE file = CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A directory opened without backup semantics is refused with code 5,
    // as DOS refuses to open one.
    RefuseLastError(refusal, Request::kOpen);
    return kNoHandle;
  }
  handles[handle] = file;
  return handle;
}

// ---- Ends ------------------------------------------------------------------

EndHook break_hook = nullptr;
EndHook trap_hook = nullptr;
HANDLE program_thread = nullptr;

// The hold on both events: a lock, taken again by the thread that holds it.
SRWLOCK hold_lock = SRWLOCK_INIT;
std::atomic<DWORD> hold_owner{0};
DWORD hold_depth = 0;

// Stops the program's thread and waits until it has stopped, so that the
// break's end runs with nothing else of the program running.
void StopProgramThread() {
  if (program_thread == nullptr || GetThreadId(program_thread) == GetCurrentThreadId()) return;
  if (SuspendThread(program_thread) == static_cast<DWORD>(-1)) return;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  GetThreadContext(program_thread, &context);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  // Closing the console, logging off and shutting down end the process as
  // Windows ends it.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // Waits out a hand-over under way; an end under way never lets go.
  HoldEnds();
  StopProgramThread();
  break_hook();
  return TRUE;
}

bool IsTrap(DWORD code) {
  switch (code) {
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_STACK_CHECK:
    case STATUS_FLOAT_MULTIPLE_FAULTS:
    case STATUS_FLOAT_MULTIPLE_TRAPS:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
      return true;
    default:
      return false;
  }
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  if (!IsTrap(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  // Nothing returns to the trapping instruction.
  HoldEnds();
  trap_hook();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

// The file system meets names without regard to letter case itself: every
// name denotes its entry as written.
const char* FindEntry(const char* name, char (& /*room*/)[kEntryNameSize]) { return name; }

Handle OpenExisting(const char* name, Refusal* refusal) {
  return Open(name, GENERIC_READ, kShared, OPEN_EXISTING, refusal);
}

Handle CreateOrTruncate(const char* name, Refusal* refusal) {
  return Open(name, GENERIC_WRITE, kShared, CREATE_ALWAYS, refusal);
}

int64_t Read(Handle handle, uint8_t* bytes, size_t room, Refusal* refusal) {
  const HANDLE file = Lookup(handle, refusal);
  if (file == nullptr) return -1;
  const DWORD ask = room < MAXDWORD ? static_cast<DWORD>(room) : MAXDWORD;
  DWORD got = 0;
  if (ReadFile(file, bytes, ask, &got, nullptr)) return got;
  // A pipe whose writer is gone has ended.
  if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) return 0;
  RefuseLastError(refusal, Request::kRead);
  return -1;
}

int64_t Write(Handle handle, const uint8_t* bytes, size_t count, Refusal* refusal) {
  const HANDLE file = Lookup(handle, refusal);
  if (file == nullptr) return -1;
  const DWORD ask = count < MAXDWORD ? static_cast<DWORD>(count) : MAXDWORD;
  DWORD put = 0;
  if (WriteFile(file, bytes, ask, &put, nullptr)) return put;
  RefuseLastError(refusal, Request::kWrite);
  return -1;
}

bool Close(Handle handle, Refusal* refusal) {
  TakeStandardHandles();
  // A stand-in closes like an open handle, and is gone after.
  if (handle >= 0 && handle < 3 && stand_in[handle]) {
    stand_in[handle] = false;
    return true;
  }
  const HANDLE file = Lookup(handle, refusal);
  if (file == nullptr) return false;
  handles[handle] = nullptr;
  if (CloseHandle(file)) return true;
  RefuseLastError(refusal, Request::kClose);
  return false;
}

namespace form {

uint32_t ProcessNumber() { return GetCurrentProcessId(); }

Handle CreateNew(const char* name, bool* taken) {
  // Shared with no other program while it is written.
  SetLastError(NO_ERROR);
  Refusal ignored;
  const Handle handle = Open(name, GENERIC_WRITE, 0, CREATE_NEW, &ignored);
  *taken = handle == kNoHandle && GetLastError() == ERROR_FILE_EXISTS;
  return handle;
}

// A link at `to` is replaced, never followed.
bool MoveOver(const char* from, const char* to) { return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0; }

void Remove(const char* name) { DeleteFileA(name); }

}  // namespace form

unsigned GuardStandardHandles() {
  TakeStandardHandles();
  unsigned closed = 0;
  for (unsigned h = 0; h < 3; ++h) closed |= stand_in[h] ? 1u << h : 0u;
  return closed;
}

const char* ProgramPath(const char* argv0) {
  static char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return argv0 != nullptr ? argv0 : "";
  return path;
}

void InstallEnds(EndHook on_break, EndHook on_trap) {
  break_hook = on_break;
  trap_hook = on_trap;
  // A failing device is reported to the program, never to a user in a
  // dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  program_thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_LIMITED_INFORMATION,
                              FALSE, GetCurrentThreadId());
  AddVectoredExceptionHandler(1, OnException);
  // A process started in a new process group has Ctrl-C switched off;
  // the program takes it back.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void HoldEnds() {
  const DWORD me = GetCurrentThreadId();
  if (hold_owner.load() == me) {
    ++hold_depth;
    return;
  }
  AcquireSRWLockExclusive(&hold_lock);
  hold_owner.store(me);
  hold_depth = 1;
}

void ReleaseEnds() {
  if (hold_owner.load() != GetCurrentThreadId()) return;
  if (--hold_depth != 0) return;
  hold_owner.store(0);
  ReleaseSRWLockExclusive(&hold_lock);
}

void Exit(uint8_t status) {
  // Ends at once, as _exit does: no handler of the run time runs.
  TerminateProcess(GetCurrentProcess(), status);
  ExitProcess(status);
}

}  // namespace host
#endif  // defined(_WIN32)
// ==== jury/validator/answer_validator.cpp
// The answer validator: a jury's answer is the number of pairs on one line
// and, when it is not 0, one pair "a[1] a[2]" on a second, each line ended by
// LF, every number in decimal with no sign and no leading zeros; the number
// is the checker's own count for the test, and the pair a solution of it.
// Called as a package tool calls one: the test input's path, then the
// answer on standard input. Exit status 42 when the answer holds, 43 with
// the reason on standard output when it does not; 1 with the error on
// standard error when the test input or the answer cannot be read or the
// test input is not valid (the input validator's verdict, not this one's),
// or when the bounds report cannot be written (jury/validator/report.h).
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
