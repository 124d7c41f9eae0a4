// Messages the jury adapters show: one line of printable ASCII cut to a fixed
// room, so that every judging system can show it as it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jury {

// Room for a message and its NUL.
inline constexpr size_t kMessageRoom = 240;

// A message under construction in `text`, which has kMessageRoom bytes: text
// is appended up to the room, and a message that does not fit ends in "...".
struct Message {
  char* text;
  size_t length;
};

void Append(Message& m, const char* text, size_t count);
void Append(Message& m, const char* text);
void AppendNumber(Message& m, uint64_t value);

// Appends what a stream held as one line: each run of line ends becomes
// " / ", any other byte outside printable ASCII becomes "?".
void AppendBytes(Message& m, const char* bytes, size_t count);

}  // namespace jury
