#include "task/byte_source.h"

namespace task {

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kCtrlZ = 26;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kWhiteSpace[] = {kLineFeed, kCarriageReturn, kCtrlZ, kSpace};  // and kTab

// The blocks the scan tests whole, each with no early exit, which the
// compiler turns into vector instructions: a long run of separators then
// costs little more than its copy into the buffer.
constexpr size_t kBlock = 128;

// Every byte from 0 to 32 but 26: the largest byte of the block, and whether
// it holds a 26.
inline __attribute__((always_inline)) bool AllControlAndSpace(const uint8_t* block) {
  uint8_t highest = 0;     // the largest byte of the block
  uint8_t nearest = 0xFF;  // 0 when the block holds a 26
  for (size_t j = 0; j < kBlock; ++j) {
    const uint8_t c = block[j];
    highest = c > highest ? c : highest;
    const uint8_t apart = static_cast<uint8_t>(c ^ kCtrlZ);
    nearest = apart < nearest ? apart : nearest;
  }
  return highest <= kSpace && nearest != 0;
}

// The five white-space bytes: per byte the least of its distances (XOR) to
// them, 0 for a separator; over the block the largest of those.
inline __attribute__((always_inline)) bool AllWhiteSpace(const uint8_t* block) {
  uint8_t farthest = 0;
  for (size_t j = 0; j < kBlock; ++j) {
    const uint8_t c = block[j];
    uint8_t apart = static_cast<uint8_t>(c ^ kTab);
    for (const uint8_t separator : kWhiteSpace) {
      const uint8_t other = static_cast<uint8_t>(c ^ separator);
      apart = other < apart ? other : apart;
    }
    farthest = apart > farthest ? apart : farthest;
  }
  return farthest == 0;
}

}  // namespace

bool PeekByte(ByteSource& in, uint8_t* byte) {
  if (in.next == in.filled) {
    if (in.ended) return false;
    const int64_t got = in.fill(in.source, in.buffer, in.capacity, &in.refusal);
    if (got <= 0) {
      in.ended = true;
      return false;
    }
    in.next = 0;
    in.filled = static_cast<size_t>(got);
  }
  *byte = in.buffer[in.next];
  return true;
}

bool IsSeparator(uint8_t byte, Separators rule) {
  if (rule == Separators::kControlAndSpace) return byte <= kSpace && byte != kCtrlZ;
  return byte == kTab || byte == kLineFeed || byte == kCarriageReturn || byte == kCtrlZ || byte == kSpace;
}

// Two copies are built, for processors with AVX2 and for all others, and the
// one that fits is chosen as the program starts; where the executable format
// cannot choose at start (no ifunc outside ELF, as on Windows), one copy for
// all.
#if defined(__ELF__)
#define TASK_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TASK_CLONES
#endif
TASK_CLONES size_t CountSeparators(const uint8_t* bytes, size_t length,
                                                                       Separators rule) {
  size_t i = 0;
  if (rule == Separators::kControlAndSpace) {
    while (length - i >= kBlock && AllControlAndSpace(bytes + i)) i += kBlock;
  } else {
    while (length - i >= kBlock && AllWhiteSpace(bytes + i)) i += kBlock;
  }
  // The byte that stops the run is found one by one.
  while (i < length && IsSeparator(bytes[i], rule)) ++i;
  return i;
}

bool SkipSeparators(ByteSource& in, Separators rule, uint8_t* byte) {
  bool got = PeekByte(in, byte);
  while (got && IsSeparator(*byte, rule)) {
    in.next += CountSeparators(in.buffer + in.next, in.filled - in.next, rule);
    got = PeekByte(in, byte);
  }
  return got;
}

}  // namespace task
