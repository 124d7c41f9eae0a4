#include "task/byte_source.h"

#if defined(__x86_64__) && defined(__GLIBC__)
#include <sys/platform/x86.h>
#endif

namespace task {

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kCtrlZ = 26;
constexpr uint8_t kSpace = 32;

// Each block is tested with no early exit, which the compiler turns into
// vector instructions, and only its end result is looked at: a long run of
// separators then costs little more than its copy into the buffer.
constexpr size_t kBlock = kScanBlock;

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

// The five white-space bytes, in three pairs of at most two: c | 4 is 13
// only for 9 and 13, c & 0xEF is 10 only for 10 and 26, and c ^ 32 is 0 only
// for 32. Per byte the least of the three distances (XOR), 0 for a
// separator; over the block the largest of those.
inline __attribute__((always_inline)) bool AllWhiteSpace(const uint8_t* block) {
  uint8_t farthest = 0;
  for (size_t j = 0; j < kBlock; ++j) {
    const uint8_t c = block[j];
    const auto tab_or_return = static_cast<uint8_t>((c | 4u) ^ kCarriageReturn);
    const auto line_feed_or_ctrl_z = static_cast<uint8_t>((c & 0xEFu) ^ kLineFeed);
    const auto space = static_cast<uint8_t>(c ^ kSpace);
    uint8_t apart = tab_or_return < line_feed_or_ctrl_z ? tab_or_return : line_feed_or_ctrl_z;
    apart = space < apart ? space : apart;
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

namespace {

// The scan itself, built into each copy below.
inline __attribute__((always_inline)) size_t Count(const uint8_t* bytes, size_t length, Separators rule) {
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

using Scan = size_t (*)(const uint8_t* bytes, size_t length, Separators rule);

size_t CountPlain(const uint8_t* bytes, size_t length, Separators rule) { return Count(bytes, length, rule); }

// On x86-64 under the GNU C library, copies for processors with AVX-512 and
// with AVX2 too: the wider the vectors, the less a run of separators costs
// beside its copy into the buffer. The copy is chosen from what the C
// library learnt of the processor before the program began, at no cost of
// its own: asking the processor again (as target_clones does) costs a start
// more than the scan could ever save on the files of a judging run.
#if defined(__x86_64__) && defined(__GLIBC__)
__attribute__((target("avx512bw"))) size_t CountAvx512(const uint8_t* bytes, size_t length, Separators rule) {
  return Count(bytes, length, rule);
}

__attribute__((target("avx2"))) size_t CountAvx2(const uint8_t* bytes, size_t length, Separators rule) {
  return Count(bytes, length, rule);
}

Scan ChooseScan() {
  if (CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW)) return CountAvx512;
  if (CPU_FEATURE_ACTIVE(AVX2)) return CountAvx2;
  return CountPlain;
}
#else
Scan ChooseScan() { return CountPlain; }
#endif

const Scan chosen_scan = ChooseScan();

}  // namespace

size_t CountSeparators(const uint8_t* bytes, size_t length, Separators rule) {
  return chosen_scan(bytes, length, rule);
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
