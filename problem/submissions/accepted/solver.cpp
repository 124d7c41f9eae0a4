// solver/main_stdio.cpp and the project files it reaches, as one translation unit,
// made by jury/one_file from the project's sources: fixes belong there.
#if __cplusplus >= 201703L
#define KORVALE_INLINE_VARIABLE inline
#else
#define KORVALE_INLINE_VARIABLE __attribute__((unused))
#endif
// ==== solver/driver.h
// The solver's driver: from the task to the answer, with a check after every
// statement.

namespace solver {

enum class Streams {
  kFiles,    // the task file "korvale.in" and the answer file "korvale.out"
  kStandard  // the task on standard input, the answer on standard output
};

// Runs the whole solver and ends the process with its exit status.
[[noreturn]] void RunSolver(Streams streams);

}  // namespace solver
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
// ==== solver/scan.h
// The solver's byte-level text work, free of system calls: numbers read by
// its token rules from the shared byte source, and numbers written as
// decimal text.

#include <cstddef>
#include <cstdint>


namespace solver {

// The run-time error of a token that is no number.
KORVALE_INLINE_VARIABLE constexpr int16_t kErrorBadNumber = 106;

// The longest token ReadNumber takes in one read.
KORVALE_INLINE_VARIABLE constexpr size_t kTokenLimit = 32;

// Converts one token as ReadNumber's syntax says: an optional "+" or "-",
// then decimal digits or "$" and hexadecimal digits. Returns false for any
// token that is not a number of the signed 32-bit range.
bool ParseNumber(const uint8_t* token, size_t length, int32_t* value);

// Reads one number from `in`: skips bytes 0 to 32 except 26; at byte 26 or
// the end of the file gives 0 with no error, leaving the 26 unread; otherwise
// takes a token of at most 32 bytes above 32. Sets *code to 106 for a token
// that is no number, or to the DOS code of a refused read; leaves it alone
// otherwise. Gives 0 whenever it sets a code.
int32_t ScanNumber(base::ByteSource& in, int16_t* code);

// Writes the decimal digits of `value`, with "-" in front of a negative one,
// into `text`; returns how many bytes it wrote.
size_t FormatNumber(int64_t value, char (&text)[20]);

}  // namespace solver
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
// ==== solver/text.h
// The solver's text layer over the process's files: the task file as its
// input stream, the answer file as its output stream, the pending-error
// discipline with a check after every statement, and the ends of the program
// (a normal end, a run-time error, a keyboard break, a divide-error trap).

#include <cstdint>


namespace solver {

// Run-time error codes of the solver's own (the host's refusals carry their
// DOS error code, a malformed number kErrorBadNumber) and the exit statuses
// they become.
KORVALE_INLINE_VARIABLE constexpr int16_t kErrorDiskFull = 101;
KORVALE_INLINE_VARIABLE constexpr int16_t kErrorDivision = 200;
KORVALE_INLINE_VARIABLE constexpr uint8_t kStatusDone = 0;
KORVALE_INLINE_VARIABLE constexpr uint8_t kStatusBreak = 255;

// A failure point's fixed place in the run-time error message, the two words
// printed as XXXX:XXXX.
using Location = task::Location;

// Binds the output stream to the answer file, created or cut to length 0.
void CreateOutput(const char* name);
// Binds the input stream to the existing task file, for reading only.
void OpenInput(const char* name);
// Binds the input and output streams to the process's standard input and
// standard output; run-time error messages then go to standard error, and
// the answer's lines end with LF alone, the line end of the judges that
// pipe an answer out (the answer file keeps CR LF).
void BindStandardStreams();

int32_t ReadNumber();
void WriteNumber(int64_t value);
void WriteChar(uint8_t byte);
void WriteLineEnd();

enum class Stream { kInput, kOutput };
// Writes out what is waiting (output) and closes the stream's handle.
void CloseFile(Stream stream);

// Ends the program with a run-time error at `where` if a code is pending.
void CheckIo(Location where);

[[noreturn]] void EndProgram(uint8_t status);
[[noreturn]] void AbortWithError(int16_t code, Location where);

// Start-up: the standard handles guarded; a keyboard break ends the program
// as EndProgram (255), a divide-error trap as run-time error 200; a write to
// a closed pipe or past the file-size limit is refused like any other write.
void InstallRunTime();

}  // namespace solver
// ==== host/host.h
// The host layer: every request the solver and the checker make of the
// operating system, said in the programs' own terms (open this file, write
// these bytes to that handle, on a keyboard break run this and end), so that
// the two programs build unchanged for every host. One form per host
// implements it, chosen when the programs are built (host/CMakeLists.txt):
// host/posix.cpp and host/win32.cpp. The programs reach the host only through
// this interface. The jury has a host interface of its own
// (jury/host/host.h), which knows nothing of this one; its POSIX form
// installs its signals as this layer's does (host/posix_signal.h).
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
// ==== solver/count.h
// The solver's arithmetic: the coefficients A = F(N-2) and B = F(N-1) by the
// two coefficient loops, the recursive extended Euclidean algorithm, and the
// count of positive solutions of A * a[1] + B * a[2] = M with the one of
// smallest a[1]. Cells are 64 bits wide, so that every product stays exact
// for every N and every M the reader accepts.

#include <cstdint>


namespace solver {

struct Coefficients {
  int64_t a;  // F(N-2), 0 for N below 3
  int64_t b;  // F(N-1), 1 for N below 3
};

// The two coefficient loops for I = 3 to N. They stop at index 47: from
// there on F(N) exceeds every M the reader accepts, so no positive pair
// exists and the coefficients of index 47 give the same empty answer while
// staying exact, for any N up to 2147483647.
Coefficients ComputeCoefficients(int32_t n);

// The cells the recursion rewrites: the Bezout coefficients X and Y.
struct GcdCells {
  int64_t x;
  int64_t y;
};

// Returns gcd(a, b) and leaves a * X + b * Y = gcd in `cells`; the caller
// presets X = Y = 1.
int64_t ExtGcd(int64_t a, int64_t b, GcdCells& cells);

enum class CountEnd {
  kCounted,       // count (and, when it is not 0, the pair) found
  kDivisionFault  // a division by zero (N below 3): run-time error 200 at `fault`
};

struct PairCount {
  CountEnd end;
  int64_t count;
  int64_t first;   // a[1] of the pair with the smallest a[1]
  int64_t second;  // its a[2]
  Location fault;
};

// The count: one solution by ExtGcd, the family of all solutions, and the
// range of its parameter with both values at least 1.
// The coefficients ComputeCoefficients gives are consecutive Fibonacci
// numbers, or 0 and 1 for N below 3: their gcd is always 1, so M is always a
// multiple of it and the one division that can fault is the last, by A = 0.
PairCount CountPairs(Coefficients coefficients, int64_t m);

}  // namespace solver
// ==== solver/driver.cpp


namespace solver {

namespace {

// Each check has its own place in the run-time error message.
constexpr Location kAfterCreate{0x0000, 0x0025};
constexpr Location kAfterOpen{0x0000, 0x0043};
constexpr Location kAfterRead{0x0000, 0x006A};
constexpr Location kAfterCountLine{0x0000, 0x021E};
constexpr Location kAfterPairLine{0x0000, 0x0270};
constexpr Location kAfterAnswerClose{0x0000, 0x0129};
constexpr Location kAfterTaskClose{0x0000, 0x013E};

// The answer lines: the count, and the pair when the count is not 0.
void WriteAnswer(const PairCount& found) {
  WriteNumber(found.count);
  WriteLineEnd();
  CheckIo(kAfterCountLine);
  if (found.count != 0) {
    WriteNumber(found.first);
    WriteChar(' ');
    WriteNumber(found.second);
    WriteLineEnd();
    CheckIo(kAfterPairLine);
  }
}

}  // namespace

void RunSolver(Streams streams) {
  InstallRunTime();
  if (streams == Streams::kFiles) {
    // The answer file exists, empty, before the task file is opened.
    CreateOutput(task::kSolverAnswerName);
    CheckIo(kAfterCreate);
    OpenInput(task::kSolverTaskName);
    CheckIo(kAfterOpen);
  } else {
    BindStandardStreams();
  }
  const int32_t n = ReadNumber();
  const int32_t m = ReadNumber();
  CheckIo(kAfterRead);

  const PairCount found = CountPairs(ComputeCoefficients(n), m);
  if (found.end == CountEnd::kDivisionFault) AbortWithError(kErrorDivision, found.fault);
  WriteAnswer(found);

  CloseFile(Stream::kOutput);
  CheckIo(kAfterAnswerClose);
  CloseFile(Stream::kInput);
  CheckIo(kAfterTaskClose);
  EndProgram(kStatusDone);
}

}  // namespace solver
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
// ==== solver/scan.cpp


namespace solver {

namespace {

using base::kCtrlZ;
using base::kSpace;

// Before each decimal digit the value so far must be below 2^28 (its top
// four bits clear): then value * 10 + 9 stays within 32 bits. The test
// refuses nothing of the signed range, since a value of 2^28 or more before
// a digit would end above 2^31.
constexpr uint32_t kDecimalLimit = uint32_t{1} << 28;

bool IsDecimalDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1 for any other byte.
int HexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ParseNumber(const uint8_t* token, size_t length, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < length && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  uint32_t magnitude = 0;
  if (i < length && token[i] == '$') {
    ++i;
    if (i == length) return false;
    for (; i < length; ++i) {
      const int digit = HexDigitValue(token[i]);
      if (digit < 0) return false;
      if ((magnitude >> 28) != 0) return false;  // a 1 bit would leave the 32 bits
      magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
    }
    // The bit pattern is taken as signed with no range test; "-" negates it
    // modulo 2^32.
    if (negative) magnitude = 0u - magnitude;
    *value = static_cast<int32_t>(magnitude);
    return true;
  }
  if (i == length) return false;
  for (; i < length; ++i) {
    if (!IsDecimalDigit(token[i])) return false;
    if (magnitude >= kDecimalLimit) return false;
    magnitude = magnitude * 10u + static_cast<uint32_t>(token[i] - '0');
  }
  if (negative) {
    if (magnitude > 2147483648u) return false;
    *value = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  } else {
    if (magnitude > 2147483647u) return false;
    *value = static_cast<int32_t>(magnitude);
  }
  return true;
}

int32_t ScanNumber(base::ByteSource& in, int16_t* code) {
  uint8_t byte = 0;
  bool got = base::SkipSeparators(in, base::Separators::kControlAndSpace, &byte);
  if ((!got && in.refusal == 0) || (got && byte == kCtrlZ)) return 0;

  uint8_t token[kTokenLimit];
  size_t length = 0;
  while (got && byte > kSpace && length < kTokenLimit) {
    token[length++] = byte;
    ++in.next;
    if (length < kTokenLimit) got = base::PeekByte(in, &byte);
  }
  if (!got && in.refusal != 0) {
    *code = in.refusal;
    return 0;
  }
  int32_t value = 0;
  if (!ParseNumber(token, length, &value)) {
    *code = kErrorBadNumber;
    return 0;
  }
  return value;
}

size_t FormatNumber(int64_t value, char (&text)[20]) {
  const uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t length = 0;
  if (value < 0) text[length++] = '-';
  // A sign and at most 19 digits: no int64_t magnitude exceeds 2^63.
  return length + base::PutDecimal(magnitude, text + length);
}

}  // namespace solver
// ==== solver/text.cpp

#include <csignal>
#include <cstddef>


namespace solver {

namespace {

// The task file is read through a buffer larger than the classic 128 bytes,
// so that a huge file costs few system calls; the bytes still arrive in file
// order, so nothing outside can tell. The buffer is aligned to a page, so
// that the host copies into whole pages, and a run of separators that fills
// whole buffers is scanned from their start, a cache line's.
constexpr size_t kInputBufferSize = size_t{128} * 1024;
// Answer bytes wait in a 128-byte buffer and reach the file when it fills or
// at the close: every answer is shorter, so it is one write at the close.
constexpr size_t kOutputBufferSize = 128;

// The run-time's divide-error hook, which has a place of its own.
constexpr Location kAtDivideTrap{0x0002, 0x0000};

alignas(4096) uint8_t input_buffer[kInputBufferSize];
uint8_t output_buffer[kOutputBufferSize];

// Handles and the count of waiting answer bytes are read by the end hooks,
// hence sig_atomic_t.
volatile sig_atomic_t input_handle = host::kNoHandle;
volatile sig_atomic_t output_handle = host::kNoHandle;
volatile sig_atomic_t output_waiting = 0;
host::Handle message_handle = host::kStandardOutput;
// Whether an answer line ends with CR before its LF.
bool line_end_has_cr = true;

int16_t pending_io_error = 0;

int64_t FillFromHandle(void* /*source*/, uint8_t* bytes, size_t room, uint8_t* code) {
  host::Refusal refusal;
  const int64_t got = host::Read(input_handle, bytes, room, &refusal);
  if (got < 0) *code = refusal.code;
  return got;
}

base::ByteSource input{FillFromHandle, nullptr, input_buffer, kInputBufferSize};

void Store(int16_t code) { pending_io_error = code; }

// Writes the waiting answer bytes; a refusal stores its code, and a disk that
// takes fewer bytes than asked, or none for want of room, stores 101. The
// bytes are dropped either way. The breaks are held meanwhile: the break's
// end writes what is waiting, and bytes written but not yet dropped would
// reach the file twice.
void FlushOutput() {
  host::HoldEnds();
  const size_t waiting = static_cast<size_t>(output_waiting);
  for (size_t done = 0; done < waiting;) {
    host::Refusal refusal;
    const int64_t put = host::Write(output_handle, output_buffer + done, waiting - done, &refusal);
    if (put < 0 && !refusal.no_room) {
      Store(refusal.code);
      break;
    }
    if (put <= 0) {
      Store(kErrorDiskFull);
      break;
    }
    done += static_cast<size_t>(put);
  }
  output_waiting = 0;
  host::ReleaseEnds();
}

void CloseInputHandle() {
  if (input_handle < 0) return;
  host::Refusal refusal;
  if (!host::Close(input_handle, &refusal)) Store(refusal.code);
  input_handle = host::kNoHandle;
  input = base::ByteSource{FillFromHandle, nullptr, input_buffer, kInputBufferSize};
}

void CloseOutputHandle() {
  if (output_handle < 0) return;
  FlushOutput();
  host::Refusal refusal;
  if (!host::Close(output_handle, &refusal)) Store(refusal.no_room ? kErrorDiskFull : int16_t{refusal.code});
  output_handle = host::kNoHandle;
}

// The end sequence every end shares: close both streams, ignoring failures;
// after a run-time error, the message; then the exit status. Nothing else
// ends the program meanwhile.
[[noreturn]] void EndSequence(uint8_t status, bool with_message, Location where) {
  host::HoldEnds();
  CloseInputHandle();
  CloseOutputHandle();
  if (with_message) {
    char line[] = "Runtime error 000 at 0000:0000.\r\n";
    line[14] = static_cast<char>('0' + status / 100);
    line[15] = static_cast<char>('0' + status / 10 % 10);
    line[16] = static_cast<char>('0' + status % 10);
    base::PutHexWord(where.segment, line + 21);
    base::PutHexWord(where.offset, line + 26);
    // The message is the last thing the program does; a refused write has
    // nowhere left to be reported.
    host::Refusal ignored;
    (void)host::Write(message_handle, reinterpret_cast<const uint8_t*>(line), sizeof line - 1, &ignored);
  }
  host::Exit(status);
}

[[noreturn]] void EndOnBreak() { EndSequence(kStatusBreak, false, Location{0, 0}); }

[[noreturn]] void EndOnDivideTrap() { EndSequence(static_cast<uint8_t>(kErrorDivision), true, kAtDivideTrap); }

// A stream takes the handle of a successful open; a refused open stores its
// code and leaves the stream closed.
void Bind(volatile sig_atomic_t& handle, host::Handle opened, const host::Refusal& refusal) {
  if (opened == host::kNoHandle) {
    Store(refusal.code);
  } else {
    handle = opened;
  }
}

}  // namespace

void CreateOutput(const char* name) {
  CloseOutputHandle();
  host::Refusal refusal;
  const host::Handle opened = host::CreateOrTruncate(name, &refusal);
  Bind(output_handle, opened, refusal);
}

void OpenInput(const char* name) {
  CloseInputHandle();
  host::Refusal refusal;
  const host::Handle opened = host::OpenExisting(name, &refusal);
  Bind(input_handle, opened, refusal);
}

void BindStandardStreams() {
  input_handle = host::kStandardInput;
  output_handle = host::kStandardOutput;
  message_handle = host::kStandardError;
  line_end_has_cr = false;
}

int32_t ReadNumber() {
  if (pending_io_error != 0 || input_handle < 0) return 0;
  return ScanNumber(input, &pending_io_error);
}

void WriteChar(uint8_t byte) {
  if (pending_io_error != 0) return;
  output_buffer[output_waiting] = byte;
  output_waiting = output_waiting + 1;
  if (static_cast<size_t>(output_waiting) == kOutputBufferSize) FlushOutput();
}

void WriteNumber(int64_t value) {
  char text[20];
  const size_t length = FormatNumber(value, text);
  for (size_t i = 0; i < length; ++i) WriteChar(static_cast<uint8_t>(text[i]));
}

void WriteLineEnd() {
  if (line_end_has_cr) WriteChar('\r');
  WriteChar('\n');
}

void CloseFile(Stream stream) {
  if (stream == Stream::kInput) {
    CloseInputHandle();
  } else {
    CloseOutputHandle();
  }
}

void CheckIo(Location where) {
  if (pending_io_error != 0) AbortWithError(pending_io_error, where);
}

void EndProgram(uint8_t status) { EndSequence(status, false, Location{0, 0}); }

void AbortWithError(int16_t code, Location where) {
  EndSequence(static_cast<uint8_t>(code & 0xFF), true, where);
}

void InstallRunTime() {
  host::GuardStandardHandles();
  host::InstallEnds(EndOnBreak, EndOnDivideTrap);
}

}  // namespace solver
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
// ==== solver/count.cpp

namespace solver {

namespace {

// The one division of the counting that can fault, by Aq = A = 0 for N
// below 3, has its own place in the run-time error.
constexpr Location kAtHighestT{0x0001, 0x019C};

constexpr int32_t kLoopTop = task::kLastIndexBelowUint32;

// Truncating division with the remainder of the dividend's sign; false for a
// zero divisor or a quotient that does not fit.
bool DivInt64(int64_t dividend, int64_t divisor, int64_t* quotient, int64_t* remainder) {
  if (divisor == 0 || (dividend == INT64_MIN && divisor == -1)) return false;
  *quotient = dividend / divisor;
  *remainder = dividend % divisor;
  return true;
}

// Floor of dividend / divisor for a positive divisor, derived from the
// truncated quotient by the sign of the dividend and whether the remainder
// is zero.
bool FloorDiv(int64_t dividend, int64_t divisor, int64_t* result) {
  int64_t remainder = 0;
  if (!DivInt64(dividend, divisor, result, &remainder)) return false;
  if (remainder != 0 && dividend < 0) --*result;
  return true;
}

// The ceiling likewise, for a divisor that is never 0.
int64_t CeilDiv(int64_t dividend, int64_t divisor) {
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): its one caller divides by Bq = F(N-1), at least 1
  const int64_t quotient = dividend / divisor;
  return dividend % divisor != 0 && dividend > 0 ? quotient + 1 : quotient;
}

}  // namespace

Coefficients ComputeCoefficients(int32_t n) {
  const int32_t top = n < kLoopTop ? n : kLoopTop;
  // Each loop steps a Fibonacci number and the one before it, from index 2:
  // A from F(0) (and F(-1) = 1 before it), B from F(1).
  int64_t a_before = 1;
  int64_t a = 0;
  for (int32_t i = 3; i <= top; ++i) {
    const int64_t last = a;
    a = a + a_before;
    a_before = last;
  }
  int64_t b_before = 0;
  int64_t b = 1;
  for (int32_t i = 3; i <= top; ++i) {
    const int64_t last = b;
    b = b + b_before;
    b_before = last;
  }
  return Coefficients{a, b};
}

int64_t ExtGcd(int64_t a, int64_t b, GcdCells& cells) {
  if (a != 0 && b != 0) {
    // b is not 0, and with a, b >= 0 the quotient always fits.
    const int64_t g = ExtGcd(b, a % b, cells);
    const int64_t y = cells.y;
    const int64_t x = cells.x;
    cells.x = y;
    cells.y = x - (a / b) * y;
    return g;
  }
  if (a != 0) {
    cells.x = 1;
  } else {
    cells.y = 1;
  }
  return a + b;
}

PairCount CountPairs(Coefficients coefficients, int64_t m) {
  GcdCells cells{1, 1};
  const int64_t g = ExtGcd(coefficients.a, coefficients.b, cells);

  // g is 1 (see count.h): K = M div G, Bq and Aq are exact, and none of
  // these divisions can fault.
  const int64_t k = m / g;
  const int64_t x0 = cells.x * k;
  const int64_t y0 = cells.y * k;
  const int64_t bq = coefficients.b / g;
  const int64_t aq = coefficients.a / g;

  // x = x0 + t * Bq >= 1 and y = y0 - t * Aq >= 1; Bq = F(N-1) is at least 1.
  const int64_t lowest = CeilDiv(1 - x0, bq);
  int64_t highest = 0;
  if (!FloorDiv(y0 - 1, aq, &highest)) return PairCount{CountEnd::kDivisionFault, 0, 0, 0, kAtHighestT};

  const int64_t count = highest >= lowest ? highest - lowest + 1 : 0;
  return PairCount{CountEnd::kCounted, count, x0 + lowest * bq, y0 - lowest * aq, Location{0, 0}};
}

}  // namespace solver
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
#include <csignal>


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

// A trap raised as SIGFPE, as the software count raises one, ends as the
// unit's own does.
void OnRaisedTrap(int /*signal*/) {
  HoldEnds();
  trap_hook();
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
  (void)std::signal(SIGFPE, OnRaisedTrap);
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
#if defined(_WIN32)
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
#endif  // defined(_WIN32)
// ==== solver/main_stdio.cpp
// solver_stdio: the solver for judges that pipe the task in and the answer
// out: the task file's bytes on standard input, the answer file's bytes on
// standard output, a run-time error message on standard error.

int main() { solver::RunSolver(solver::Streams::kStandard); }
