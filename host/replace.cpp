/*
 * Builds the new contents in a fresh file and moves it over the entry only after every write and
 * the close succeeded, so a failure before the move leaves the old entry as it was.
 */
#include "host/replace.h"

#include "base/digits.h"

namespace host {

// For entry "OUT.TXT", process 1234 and attempt 0 this gives "OUT.TXT.1234.0" and returns 14.
size_t FreshName(const char* entry, uint32_t process, unsigned attempt, char (&name)[kEntryNameSize]) {
  size_t length = 0;
  for (; length < kFreshStemLimit && entry[length] != '\0'; ++length) name[length] = entry[length];
  name[length++] = '.';
  length += base::PutDecimal(process, name + length);
  name[length++] = '.';
  name[length++] = static_cast<char>('0' + attempt);
  name[length] = '\0';
  return length;
}

bool ReplaceFile(const char* entry, const Piece* pieces, size_t count) {
  char temporary[kEntryNameSize];
  Handle file = kNoHandle;
  for (unsigned attempt = 0; attempt < kFreshNameAttempts && file == kNoHandle; ++attempt) {
    FreshName(entry, form::ProcessNumber(), attempt, temporary);
    bool taken = false;
    file = form::CreateNew(temporary, &taken);
    // Only a taken name is worth another attempt; any other refusal ends the replacement.
    if (file == kNoHandle && !taken) return false;
  }
  if (file == kNoHandle) return false;
  // Whole or not at all: a write cut short is written on from where it
  // stopped, and one that takes nothing fails the file.
  bool whole = true;
  // With no pieces the loop is skipped and an empty file replaces the entry.
  for (size_t i = 0; whole && i < count; ++i) {
    const auto* bytes = static_cast<const uint8_t*>(pieces[i].bytes);
    for (size_t done = 0; whole && done < pieces[i].length;) {
      Refusal ignored;
      const int64_t put = Write(file, bytes + done, pieces[i].length - done, &ignored);
      whole = put > 0;
      done += whole ? static_cast<size_t>(put) : 0;
    }
  }
  Refusal ignored;
  // Close comes first in the condition so that the handle is released even after a failed write.
  whole = Close(file, &ignored) && whole;
  if (whole && form::MoveOver(temporary, entry)) return true;
  form::Remove(temporary);
  return false;
}

}  // namespace host
