// Numbers as text, for every layer that writes one: decimal digits for
// counts, codes and process numbers, hexadecimal words for the failure
// locations the programs show.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

// Writes the decimal digits of `value`, no leading zeros (a single 0 for
// zero), at `at`, which has room for them (20 at the most); returns how many.
inline size_t PutDecimal(uint64_t value, char* at) {
  char reversed[20];
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10u);
    value /= 10u;
  } while (value != 0);
  for (size_t i = 0; i < count; ++i) at[i] = reversed[count - 1 - i];
  return count;
}

// Writes `word` as four upper-case hexadecimal digits at `at`.
inline void PutHexWord(uint16_t word, char* at) {
  for (unsigned i = 0; i < 4; ++i) at[i] = "0123456789ABCDEF"[(static_cast<unsigned>(word) >> (12 - 4 * i)) & 0xFu];
}

}  // namespace base
