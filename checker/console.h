// The checker's file and console layer: files opened by name and read as
// numbers separated by white space, verdict lines on standard output, and the
// one way every failure ends the program (a report, the diagnostic file
// "ERRORINF.$$$", a notice on standard error and the exit status).
//
// The layer has no error returns: a refused open, close or write ends the
// program at once, and a failed read counts as the end of the file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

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

using Handle = int32_t;
inline constexpr Handle kStandardOutput = 1;
inline constexpr Handle kStandardError = 2;

// ---- Byte-level work, free of system calls -------------------------------

// TAB, LF, CR, SUB (26) and space; every other byte is a token character.
bool IsSeparator(uint8_t byte);

// How many of the `length` bytes at `bytes` are separators before the first
// token character.
size_t CountSeparators(const uint8_t* bytes, size_t length);

// Where a reader gets its bytes: fills up to `room` bytes at `bytes` and
// returns their count, 0 at the end of the file, or -1 when the read fails.
using FillBytes = ssize_t (*)(void* source, uint8_t* bytes, size_t room);

struct Reader {
  FillBytes fill;
  void* source;
  uint8_t* buffer;
  size_t capacity;
  size_t next = 0;     // first byte not yet consumed
  size_t filled = 0;   // bytes held in the buffer
  bool ended = false;  // the end of the file, or a failed read, was met
};

// The next byte of the file; false at the end of the file and after a failed
// read, then and for every later call.
bool ReadChar(Reader& in, uint8_t* byte);

inline constexpr size_t kTokenLimit = 80;

struct Token {
  uint8_t chars[kTokenLimit];
  size_t length;
};

// Skips separators, then takes the run of token characters that follows, at
// most 80 of them. The separator that ends the run is consumed with it; after
// 80 characters nothing more is read.
Token ReadToken(Reader& in);

// The decimal value of a token, wrapping modulo 2^32: a leading sign is
// skipped; the characters "0" to "F" are digits ("0" to "9" worth 0 to 9, the
// seven from ":" to "@" worth 255, "A" to "F" worth 10 to 15); the first other
// character, a NUL included, ends the number.
uint32_t ParseNum(const Token& token);

uint32_t ReadNum32(Reader& in);
// The low 16 bits of the number.
uint16_t ReadNum16(Reader& in);

// The characters of `array` before its first NUL, or all `length` of them.
size_t TextLength(const char* array, size_t length);

inline constexpr size_t kReportLimit = 80;

// A failure report: `text`, `name`, ". Dos Error Code " and `code` in decimal,
// cut to its first 80 characters. Returns its length.
size_t FormatReport(const char* text, const char* name, uint8_t code, char (&line)[kReportLimit]);

// ---- The layer over the process's files ----------------------------------

// Opens the existing file named by `name` (up to its first NUL, at most 64
// characters) for reading. A refusal ends the program with status 163.
Handle OpenRead(const char* name, size_t length);
// A refusal ends the program with status 160.
void Close(Handle handle);

uint32_t ReadNum32(Handle handle);
uint16_t ReadNum16(Handle handle);

// Writes the text of `array` up to its first NUL as one write request.
void WriteText(Handle handle, const char* array, size_t length);
// Writes CR LF as one write request.
void WriteCrLf(Handle handle);
// Writes `count` bytes; a write refused or cut short ends the program with
// status 166, and so does the first write when standard output was not open
// at start.
void WrBin(Handle handle, const uint8_t* bytes, size_t count);

// Ends the run as a floating-point trap does: status 3, its line on standard
// error and ERRORINF.$$$.
[[noreturn]] void FloatingPointEnd();

// The normal end of the run, with exit status `status`.
[[noreturn]] void EndRun(uint8_t status);

// Start-up of the run: the standard handles guarded, a keyboard break (SIGINT)
// and a floating-point or arithmetic trap (SIGFPE) routed to their ends, a
// write to a closed pipe made a refused write. `program_path` is the path the
// program was started with, for "ERRORINF.$$$".
void InstallRunTime(const char* program_path);

}  // namespace checker
