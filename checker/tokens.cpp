/*
 * Takes tokens from a byte source, turns them into numbers, and builds failure report lines in a
 * fixed buffer. A number is read by consuming a whole token and then parsing it, so characters
 * after its last digit are dropped with it. The reading position lives in the source, and nothing
 * is kept here between calls.
 */
#include "checker/tokens.h"

#include "base/digits.h"

namespace checker {

namespace {

// The value of a digit character from "0" to "F", or -1 for any other byte.
int32_t DigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= ':' && c <= '@') return 255;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes no NUL, so the returned length alone marks where the text ends.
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
    // Returning before the next peek leaves the byte after the 80th unread, so a longer run
    // continues as the next token.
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
    // Digits above 9 carry into the higher places: "1A" gives 1 * 10 + 10 = 20, and "1:" gives
    // 265.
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
