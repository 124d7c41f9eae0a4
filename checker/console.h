// The checker's file and console layer: files opened by name and handed to
// the number reader as bytes (checker/tokens.h), verdict lines on
// standard output, and the one way every failure ends the program (a report,
// the diagnostic file "ERRORINF.$$$", a notice on standard error and the exit
// status).
//
// The layer has no error returns: a refused open, close or write ends the
// program at once, and a failed read counts as the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_source.h"
#include "host/host.h"
#include "task/task.h"

namespace checker {

// ---- Exit statuses and the operations named in failure reports -----------

inline constexpr uint8_t kStatusDone = 0;  // any verdict
// A keyboard break, and the floating-point end.
inline constexpr uint8_t kStatusInterrupted = 3;
// A refused operation ends with 160 plus its number: 160 Close, 163 OpenRead,
// 166 WrBin.
inline constexpr uint8_t kStatusRefusedBase = 160;
inline constexpr uint8_t kOpClose = 0;
inline constexpr uint8_t kOpOpenRead = 3;
inline constexpr uint8_t kOpWrBin = 6;

// A failure point's fixed place, as "ERRORINF.$$$" shows it: a code segment
// counted from the start of the program's image, and an offset in it.
using Location = task::Location;

using Handle = host::Handle;
inline constexpr Handle kStandardOutput = host::kStandardOutput;
inline constexpr Handle kStandardError = host::kStandardError;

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

// Start-up of the run: the standard handles guarded, a keyboard break and a
// floating-point or arithmetic trap (also the software count's SIGFPE,
// checker/count.h) routed to their ends, a write to a closed
// pipe or past the file-size limit made a refused write. `program_path` is
// the path the program was started with, for "ERRORINF.$$$".
void InstallRunTime(const char* program_path);

}  // namespace checker
