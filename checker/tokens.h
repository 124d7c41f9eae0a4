// The checker's byte-level work, free of system calls: tokens and numbers
// read by its rules from the shared byte source, and the texts it writes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/byte_source.h"

namespace checker {

// The checker's separators: TAB, LF, CR, SUB (26) and space; every other
// byte is a token character.
inline constexpr base::Separators kSeparators = base::Separators::kWhiteSpace;

inline constexpr size_t kTokenLimit = 80;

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

inline constexpr size_t kReportLimit = 80;

// A failure report: `text`, `name`, ". Dos Error Code " and `code` in decimal,
// cut to its first 80 characters. Returns its length.
size_t FormatReport(const char* text, const char* name, uint8_t code, char (&line)[kReportLimit]);

}  // namespace checker
