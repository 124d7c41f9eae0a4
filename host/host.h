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
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// A file handle, numbered as the layer numbers them: standard input, output
// and error are 0, 1 and 2, as in DOS.
using Handle = int32_t;
inline constexpr Handle kNoHandle = -1;
inline constexpr Handle kStandardInput = 0;
inline constexpr Handle kStandardOutput = 1;
inline constexpr Handle kStandardError = 2;

// DOS error codes, as the programs report them.
inline constexpr uint8_t kDosFileNotFound = 2;
inline constexpr uint8_t kDosPathNotFound = 3;
inline constexpr uint8_t kDosNoHandle = 4;
inline constexpr uint8_t kDosAccessDenied = 5;
inline constexpr uint8_t kDosInvalidHandle = 6;
inline constexpr uint8_t kDosNoMemory = 8;
inline constexpr uint8_t kDosInvalidAccess = 12;
inline constexpr uint8_t kDosWriteProtect = 19;
inline constexpr uint8_t kDosWriteFault = 29;
inline constexpr uint8_t kDosReadFault = 30;
inline constexpr uint8_t kDosGeneralFailure = 31;
inline constexpr uint8_t kDosSharingViolation = 32;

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
inline constexpr size_t kEntryNameSize = 256;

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
