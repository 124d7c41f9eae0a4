// The solver's text layer: the task file as its input stream, the answer file
// as its output stream, numbers read and written as text, the pending-error
// discipline with a check after every statement, and the two ends of the
// program (a normal end and a run-time error).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "task/task.h"

namespace solver {

// Run-time error codes of the solver's own (the host's refusals carry their
// DOS error code) and the exit statuses they become.
inline constexpr int16_t kErrorDiskFull = 101;
inline constexpr int16_t kErrorBadNumber = 106;
inline constexpr int16_t kErrorDivision = 200;
inline constexpr uint8_t kStatusDone = 0;
inline constexpr uint8_t kStatusBreak = 255;

// A failure point's fixed place in the run-time error message, the two words
// printed as XXXX:XXXX.
using Location = task::Location;

// ---- Byte-level work, free of system calls -------------------------------

// Where an input stream gets its bytes: fills up to `room` bytes at `bytes`
// and returns their count, 0 at the end of the file, or -1 with errno set.
using FillBytes = ssize_t (*)(void* source, uint8_t* bytes, size_t room);

struct InputStream {
  FillBytes fill;
  void* source;
  uint8_t* buffer;
  size_t capacity;
  size_t next = 0;     // first byte not yet consumed
  size_t filled = 0;   // bytes held in the buffer
  bool ended = false;  // the source said end of file
};

// The longest token ReadNumber takes in one read.
inline constexpr size_t kTokenLimit = 32;

// Converts one token as ReadNumber's syntax says: an optional "+" or "-",
// then decimal digits or "$" and hexadecimal digits. Returns false for any
// token that is not a number of the signed 32-bit range.
bool ParseNumber(const uint8_t* token, size_t length, int32_t* value);

// How many of the `length` bytes at `bytes` ReadNumber skips before a token:
// the leading run of bytes 0 to 32 other than 26.
size_t CountBlanks(const uint8_t* bytes, size_t length);

// Reads one number from `in`: skips bytes 0 to 32 except 26; at byte 26 or
// the end of the file gives 0 with no error, leaving the 26 unread; otherwise
// takes a token of at most 32 bytes above 32. Sets *code to 106 for a token
// that is no number, or to the DOS code of a failed read; leaves it alone
// otherwise. Gives 0 whenever it sets a code.
int32_t ScanNumber(InputStream& in, int16_t* code);

// Writes the decimal digits of `value`, with "-" in front of a negative one,
// into `text`; returns how many bytes it wrote.
size_t FormatNumber(int64_t value, char (&text)[20]);

// ---- The layer over the process's files ----------------------------------

// Binds the output stream to the answer file, created or cut to length 0.
void CreateOutput(const char* name);
// Binds the input stream to the existing task file, for reading only.
void OpenInput(const char* name);
// Binds the input and output streams to the process's standard input and
// standard output; run-time error messages then go to standard error.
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

// Start-up: a keyboard break (SIGINT) ends the program as EndProgram (255);
// a write to a closed pipe is refused like any other write (no SIGPIPE).
void InstallRunTime();

}  // namespace solver
