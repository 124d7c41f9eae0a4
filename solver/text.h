// The solver's text layer over the process's files: the task file as its
// input stream, the answer file as its output stream, the pending-error
// discipline with a check after every statement, and the ends of the program
// (a normal end, a run-time error, a keyboard break, a divide-error trap).
#pragma once

#include <cstdint>

#include "solver/scan.h"
#include "task/task.h"

namespace solver {

// Run-time error codes of the solver's own (the host's refusals carry their
// DOS error code, a malformed number kErrorBadNumber) and the exit statuses
// they become.
inline constexpr int16_t kErrorDiskFull = 101;
inline constexpr int16_t kErrorDivision = 200;
inline constexpr uint8_t kStatusDone = 0;
inline constexpr uint8_t kStatusBreak = 255;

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
