// The buffered byte source the readers of files take their bytes from: a
// buffer filled by a callback, a look at the next byte, and the scan that
// skips a run of separators a whole block at a time. The separator sets are
// named by their bytes; each reader picks its set, and reads its own tokens
// after them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

// Fills up to `room` bytes at `bytes`: their count, 0 at the end of the
// file, or -1 when the read was refused, with its DOS error code in *code.
using FillBytes = int64_t (*)(void* source, uint8_t* bytes, size_t room, uint8_t* code);

struct ByteSource {
  FillBytes fill;
  void* source;
  uint8_t* buffer;
  size_t capacity;
  size_t next = 0;      // first byte not yet consumed
  size_t filled = 0;    // bytes held in the buffer
  bool ended = false;   // the end of the file, or a refused read, was met
  uint8_t refusal = 0;  // the DOS code of the refused read, 0 if none
};

// The next byte, not consumed: false at the end of the file and after a
// refused read (`refusal` then holds its code), then and for every later
// call.
bool PeekByte(ByteSource& in, uint8_t* byte);

// The bytes the separator sets name.
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kLineFeed = 10;
inline constexpr uint8_t kCarriageReturn = 13;
inline constexpr uint8_t kCtrlZ = 26;
inline constexpr uint8_t kSpace = 32;

enum class Separators {
  kControlAndSpace,  // every byte from 0 to 32 but 26
  kWhiteSpace,       // TAB, LF, CR, 26 and space
  kStrictWhiteSpace  // TAB, LF, CR and space
};

bool IsSeparator(uint8_t byte, Separators rule);

// The scan tests whole blocks of this many bytes at once, then the bytes of
// the block that ends the run one by one.
inline constexpr size_t kScanBlock = 1024;

// How many of the `length` bytes at `bytes` are separators before the first
// other byte.
size_t CountSeparators(const uint8_t* bytes, size_t length, Separators rule);

// The copies of the scan, one for each width of vector a processor may
// have; CountSeparators runs the widest this one has. For the tests, which
// hold every copy the processor can run to the plain one's counts.
enum class ScanCopy { kPlain, kAvx2, kAvx512 };
bool CanRun(ScanCopy copy);
size_t CountSeparatorsWith(ScanCopy copy, const uint8_t* bytes, size_t length, Separators rule);

// Consumes the separators that come next, refilling as it goes, and looks at
// the byte after them as PeekByte does.
bool SkipSeparators(ByteSource& in, Separators rule, uint8_t* byte);

}  // namespace base
