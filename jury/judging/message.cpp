/*
 * Builds a message through a cursor into the caller's buffer; all text passes through the counted
 * Append, which keeps it within the room and NUL-terminated.
 */
#include "jury/judging/message.h"

#include <cstring>

#include "base/digits.h"

namespace jury {

void Append(Message& m, const char* text, size_t count) {
  constexpr size_t kLast = kMessageRoom - 1;
  size_t i = 0;
  for (; i < count && m.length < kLast; ++i) m.text[m.length++] = text[i];
  // Length stays 239 once full, so a later append only rewrites these dots at 236 to 238.
  if (i < count) std::memcpy(m.text + kLast - 3, "...", 3);
  m.text[m.length] = '\0';
}

void Append(Message& m, const char* text) { Append(m, text, std::strlen(text)); }

void AppendNumber(Message& m, uint64_t value) {
  // Fits the largest value, 18446744073709551615, without a NUL.
  char digits[20];
  const size_t count = base::PutDecimal(value, digits);
  Append(m, digits, count);
}

void AppendBytes(Message& m, const char* bytes, size_t count) {
  // Held until another byte follows: "a\r\n\nb" becomes "a / b", and trailing line ends add
  // nothing.
  bool pending_break = false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t c = static_cast<uint8_t>(bytes[i]);
    if (c == '\r' || c == '\n') {
      pending_break = true;
      continue;
    }
    if (pending_break) Append(m, " / ");
    pending_break = false;
    const char shown = (c >= 32 && c <= 126) ? static_cast<char>(c) : '?';
    Append(m, &shown, 1);
  }
}

}  // namespace jury
