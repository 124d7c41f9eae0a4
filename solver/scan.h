// The solver's byte-level text work, free of system calls: numbers read by
// its token rules from the shared byte source, and numbers written as
// decimal text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_source.h"

namespace solver {

// The run-time error of a token that is no number.
inline constexpr int16_t kErrorBadNumber = 106;

// The longest token ReadNumber takes in one read.
inline constexpr size_t kTokenLimit = 32;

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
