#include "base/byte_source.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace base {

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
  switch (rule) {
    case Separators::kControlAndSpace:
      return byte <= kSpace && byte != kCtrlZ;
    case Separators::kWhiteSpace:
      return byte == kTab || byte == kLineFeed || byte == kCarriageReturn || byte == kCtrlZ || byte == kSpace;
    case Separators::kStrictWhiteSpace:
      break;
  }
  return byte == kTab || byte == kLineFeed || byte == kCarriageReturn || byte == kSpace;
}

namespace {

// Each block is tested with no early exit, which the compiler turns into
// vector instructions, and only its end result is looked at: a long run of
// separators then costs little more than its copy into the buffer.
constexpr size_t kBlock = kScanBlock;

// Whether every byte of the block is `first`: one XOR and one OR a vector,
// the cheapest test there is. The halves are ORed apart, so that two chains
// of ORs run side by side.
inline __attribute__((always_inline)) bool AllAre(const uint8_t* block, uint8_t first) {
  constexpr size_t kHalf = kBlock / 2;
  uint8_t low = 0;
  uint8_t high = 0;
  for (size_t j = 0; j < kHalf; ++j) {
    low |= static_cast<uint8_t>(block[j] ^ first);
    high |= static_cast<uint8_t>(block[kHalf + j] ^ first);
  }
  return (low | high) == 0;
}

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

// The white-space bytes in three groups: c | 4 is 13 only for 9 and 13,
// c & kLineFeedMask is 10 only for 10 (and for 26 when the mask clears bit
// 4), and c ^ 32 is 0 only for 32. Per byte the least of the three distances
// (XOR), 0 for a separator; over the block the largest of those.
template <uint8_t kLineFeedMask>
inline __attribute__((always_inline)) bool AllWhiteSpace(const uint8_t* block) {
  uint8_t farthest = 0;
  for (size_t j = 0; j < kBlock; ++j) {
    const uint8_t c = block[j];
    const auto tab_or_return = static_cast<uint8_t>((c | 4u) ^ kCarriageReturn);
    const auto line_feed = static_cast<uint8_t>((c & kLineFeedMask) ^ kLineFeed);
    const auto space = static_cast<uint8_t>(c ^ kSpace);
    uint8_t apart = tab_or_return < line_feed ? tab_or_return : line_feed;
    apart = space < apart ? space : apart;
    farthest = apart > farthest ? apart : farthest;
  }
  return farthest == 0;
}

template <Separators kRule>
inline __attribute__((always_inline)) bool AllOfRule(const uint8_t* block) {
  if (kRule == Separators::kControlAndSpace) return AllControlAndSpace(block);
  if (kRule == Separators::kWhiteSpace) return AllWhiteSpace<0xEF>(block);
  return AllWhiteSpace<0xFF>(block);
}

// What a copy tests whole blocks against: one byte repeated, or the white
// space of a rule; the bytes from 0 to 32 but 26 have a test of their own.
enum class Test { kRepeated, kWhiteSpace, kStrictWhiteSpace };

// The key of a test, as wide as the widest vector: the byte repeated, or
// the white space as a table of 16 bytes (repeated, since PSHUFB looks up
// within each 16 bytes of a vector), for the x86-64 copies below, which
// look up each byte's entry by the low nibble of an index made from it: a
// byte is white space exactly when it equals its entry. The index is the
// byte itself for TAB, LF, CR and space, whose low nibbles differ; with 26
// too, whose low nibble is LF's, it is the rounded-up mean of the byte and 7
// (PAVGB), which parts all five: 8, 9, 10, 17 and 20 for 9, 10, 13, 26 and
// 32. A nibble that no white space has holds 32: a byte equal to it is white
// space all the same. PSHUFB looks up 0 for an index of 128 or more, which
// no byte with such an index equals. The plain copy needs no table.
constexpr size_t kWidest = 64;

struct Key {
  uint8_t bytes[kWidest];
};

constexpr uint8_t kMeanWith = 7;

constexpr uint8_t IndexOf(uint8_t byte, bool by_mean) {
  return by_mean ? static_cast<uint8_t>((byte + kMeanWith + 1) / 2) : byte;
}

constexpr uint8_t kWhite[] = {kTab, kLineFeed, kCarriageReturn, kCtrlZ, kSpace};

constexpr size_t kWhiteCount = sizeof kWhite;

// The white space whose index has the low nibble `nibble`, from kWhite[k]
// on; space where none has. Written as one expression, which a checker
// built as C++11 takes, since the one-file checker is built so.
constexpr uint8_t EntryAt(size_t nibble, bool by_mean, size_t k = 0) {
  return k == kWhiteCount ? kSpace
         : (kWhite[k] != kCtrlZ || by_mean) && IndexOf(kWhite[k], by_mean) % 16 == nibble
             ? kWhite[k]  // 26 only where it counts
             : EntryAt(nibble, by_mean, k + 1);
}

#define KORVALE_NIBBLES(m)                                                                            \
  EntryAt(0, m), EntryAt(1, m), EntryAt(2, m), EntryAt(3, m), EntryAt(4, m), EntryAt(5, m), EntryAt(6, m), \
      EntryAt(7, m), EntryAt(8, m), EntryAt(9, m), EntryAt(10, m), EntryAt(11, m), EntryAt(12, m),          \
      EntryAt(13, m), EntryAt(14, m), EntryAt(15, m)
#define KORVALE_TABLE(m) \
  { { KORVALE_NIBBLES(m), KORVALE_NIBBLES(m), KORVALE_NIBBLES(m), KORVALE_NIBBLES(m) } }
static_assert(kWidest == size_t{4} * 16, "a table is four rows of 16 nibbles");
constexpr Key kWhiteSpaceTable = KORVALE_TABLE(true);
constexpr Key kStrictWhiteSpaceTable = KORVALE_TABLE(false);
#undef KORVALE_TABLE
#undef KORVALE_NIBBLES

// Two white-space bytes of one nibble would leave one of them out.
constexpr bool HoldsEach(bool by_mean, size_t k = 0) {
  return k == kWhiteCount ||
         (((kWhite[k] == kCtrlZ && !by_mean) || EntryAt(IndexOf(kWhite[k], by_mean) % 16, by_mean) == kWhite[k]) &&
          HoldsEach(by_mean, k + 1));
}
static_assert(HoldsEach(true) && HoldsEach(false), "each white-space byte has a nibble of its own");

// Each copy's whole blocks from `i` on: Passing, those that pass the test
// with its key; ControlAndSpace, those of bytes from 0 to 32 but 26.
struct PlainBlocks {
  template <Test kTest>
  static size_t Passing(const uint8_t* bytes, size_t i, size_t length, const Key& key) {
    while (length - i >= kBlock) {
      if (kTest == Test::kRepeated && !AllAre(bytes + i, key.bytes[0])) break;
      if (kTest == Test::kWhiteSpace && !AllOfRule<Separators::kWhiteSpace>(bytes + i)) break;
      if (kTest == Test::kStrictWhiteSpace && !AllOfRule<Separators::kStrictWhiteSpace>(bytes + i)) break;
      i += kBlock;
    }
    return i;
  }

  static size_t ControlAndSpace(const uint8_t* bytes, size_t i, size_t length) {
    while (length - i >= kBlock && AllOfRule<Separators::kControlAndSpace>(bytes + i)) i += kBlock;
    return i;
  }
};

// The scan itself, over each copy's whole blocks, then the bytes of the
// block that stops the run one by one. A run that opens with its first byte
// repeated is tested against that byte while it lasts, the cheapest test
// there is, for a run of spaces or of one line end; then against the rule.
template <class Blocks>
size_t Count(const uint8_t* bytes, size_t length, Separators rule) {
  size_t i = 0;
  if (length >= kBlock && IsSeparator(bytes[0], rule)) {
    Key repeated{};
    for (uint8_t& byte : repeated.bytes) byte = bytes[0];
    i = Blocks::template Passing<Test::kRepeated>(bytes, 0, length, repeated);
  }
  switch (rule) {
    case Separators::kControlAndSpace:
      i = Blocks::ControlAndSpace(bytes, i, length);
      break;
    case Separators::kWhiteSpace:
      i = Blocks::template Passing<Test::kWhiteSpace>(bytes, i, length, kWhiteSpaceTable);
      break;
    case Separators::kStrictWhiteSpace:
      i = Blocks::template Passing<Test::kStrictWhiteSpace>(bytes, i, length, kStrictWhiteSpaceTable);
      break;
  }
  while (i < length && IsSeparator(bytes[i], rule)) ++i;
  return i;
}

using Scan = size_t (*)(const uint8_t* bytes, size_t length, Separators rule);

size_t CountPlain(const uint8_t* bytes, size_t length, Separators rule) {
  return Count<PlainBlocks>(bytes, length, rule);
}

// On x86-64, copies for processors with AVX-512 and with AVX2 too, written
// with the byte shuffle (PSHUFB), which the plain copy cannot count on: it
// looks up 16 entries for every byte of a vector at once, so that testing
// bytes against the whole set of white space costs about what a test
// against one byte does, and any mix of separators is read as fast as a run
// of spaces. Each block is tested once, at its end, with no reduction
// across the vector. The processor is asked which copy fits only when a run
// first spans a whole block: the question (CPUID) is dear in a virtual
// machine, and the few bytes of a judging run's files never need the
// answer. So no target_clones, whose resolver asks at every start.
#if defined(__x86_64__)

// Fails: per vector, the bits of the bytes that fail the test, each byte
// XOR the repeated byte or XOR its entry in the table. They are ORed over
// the block in two chains side by side. The bytes from 0 to 32 but 26 are
// told by the largest byte of the block and the least of each byte XOR 26.
// Fails is always inlined, so that no vector is passed between functions:
// Windows passes one through memory that GCC may not align to its width.
struct Avx512Blocks {
  template <Test kTest>
  __attribute__((target("avx512bw"), always_inline)) static __m512i Fails(const uint8_t* at, __m512i key) {
    const __m512i c = _mm512_loadu_si512(at);
    if (kTest == Test::kRepeated) return _mm512_xor_si512(c, key);
    const __m512i index = kTest == Test::kWhiteSpace ? _mm512_avg_epu8(c, _mm512_set1_epi8(kMeanWith)) : c;
    return _mm512_xor_si512(_mm512_shuffle_epi8(key, index), c);
  }

  template <Test kTest>
  __attribute__((target("avx512bw"))) static size_t Passing(const uint8_t* bytes, size_t i, size_t length,
                                                           const Key& key_bytes) {
    const __m512i key = _mm512_loadu_si512(key_bytes.bytes);
    for (; length - i >= kBlock; i += kBlock) {
      __m512i even = _mm512_setzero_si512();
      __m512i odd = _mm512_setzero_si512();
      for (size_t j = 0; j < kBlock; j += 128) {
        even = _mm512_or_si512(even, Fails<kTest>(bytes + i + j, key));
        odd = _mm512_or_si512(odd, Fails<kTest>(bytes + i + j + 64, key));
      }
      const __m512i fails = _mm512_or_si512(even, odd);
      if (_mm512_test_epi8_mask(fails, fails) != 0) break;
    }
    return i;
  }

  __attribute__((target("avx512bw"))) static size_t ControlAndSpace(const uint8_t* bytes, size_t i, size_t length) {
    const __m512i ctrl_z = _mm512_set1_epi8(kCtrlZ);
    for (; length - i >= kBlock; i += kBlock) {
      __m512i highest = _mm512_setzero_si512();
      __m512i nearest = _mm512_set1_epi8(-1);  // a 0 where the block holds a 26
#pragma GCC unroll 16
      for (size_t j = 0; j < kBlock; j += 64) {
        const __m512i c = _mm512_loadu_si512(bytes + i + j);
        highest = _mm512_max_epu8(highest, c);
        nearest = _mm512_min_epu8(nearest, _mm512_xor_si512(c, ctrl_z));
      }
      const __mmask64 fails = _mm512_cmpgt_epu8_mask(highest, _mm512_set1_epi8(kSpace)) |
                              _mm512_cmpeq_epi8_mask(nearest, _mm512_setzero_si512());
      if (fails != 0) break;
    }
    return i;
  }
};

struct Avx2Blocks {
  template <Test kTest>
  __attribute__((target("avx2"), always_inline)) static __m256i Fails(const uint8_t* at, __m256i key) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    if (kTest == Test::kRepeated) return _mm256_xor_si256(c, key);
    const __m256i index = kTest == Test::kWhiteSpace ? _mm256_avg_epu8(c, _mm256_set1_epi8(kMeanWith)) : c;
    return _mm256_xor_si256(_mm256_shuffle_epi8(key, index), c);
  }

  template <Test kTest>
  __attribute__((target("avx2"))) static size_t Passing(const uint8_t* bytes, size_t i, size_t length,
                                                       const Key& key_bytes) {
    const __m256i key = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key_bytes.bytes));
    for (; length - i >= kBlock; i += kBlock) {
      __m256i even = _mm256_setzero_si256();
      __m256i odd = _mm256_setzero_si256();
      for (size_t j = 0; j < kBlock; j += 64) {
        even = _mm256_or_si256(even, Fails<kTest>(bytes + i + j, key));
        odd = _mm256_or_si256(odd, Fails<kTest>(bytes + i + j + 32, key));
      }
      const __m256i fails = _mm256_or_si256(even, odd);
      if (_mm256_testz_si256(fails, fails) == 0) break;
    }
    return i;
  }

  __attribute__((target("avx2"))) static size_t ControlAndSpace(const uint8_t* bytes, size_t i, size_t length) {
    const __m256i ctrl_z = _mm256_set1_epi8(kCtrlZ);
    for (; length - i >= kBlock; i += kBlock) {
      __m256i highest = _mm256_setzero_si256();
      __m256i nearest = _mm256_set1_epi8(-1);  // a 0 where the block holds a 26
#pragma GCC unroll 32
      for (size_t j = 0; j < kBlock; j += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + j));
        highest = _mm256_max_epu8(highest, c);
        nearest = _mm256_min_epu8(nearest, _mm256_xor_si256(c, ctrl_z));
      }
      // What is left of the largest byte above 32, and the 26s.
      const __m256i fails = _mm256_or_si256(_mm256_subs_epu8(highest, _mm256_set1_epi8(kSpace)),
                                            _mm256_cmpeq_epi8(nearest, _mm256_setzero_si256()));
      if (_mm256_testz_si256(fails, fails) == 0) break;
    }
    return i;
  }
};

size_t CountAvx512(const uint8_t* bytes, size_t length, Separators rule) {
  return Count<Avx512Blocks>(bytes, length, rule);
}

size_t CountAvx2(const uint8_t* bytes, size_t length, Separators rule) {
  return Count<Avx2Blocks>(bytes, length, rule);
}

// Which of the two the processor has, and whether the system saves the
// registers they use (XCR0: 0x6 for AVX, 0xE6 for AVX-512 too).
struct Extensions {
  bool avx2 = false;
  bool avx512 = false;
};

__attribute__((target("xsave"))) Extensions AskProcessor() {
  Extensions has;
  unsigned a = 0;
  unsigned b = 0;
  unsigned c = 0;
  unsigned d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0) return has;
  const uint64_t saved = __builtin_ia32_xgetbv(0);
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return has;
  has.avx512 = (b & bit_AVX512F) != 0 && (b & bit_AVX512BW) != 0 && (saved & 0xE6) == 0xE6;
  has.avx2 = (b & bit_AVX2) != 0 && (saved & 0x6) == 0x6;
  return has;
}

bool Runs(ScanCopy copy) {
  const Extensions has = AskProcessor();
  if (copy == ScanCopy::kAvx512) return has.avx512;
  return copy == ScanCopy::kPlain || has.avx2;
}

Scan CopyOf(ScanCopy copy) {
  if (copy == ScanCopy::kAvx512) return CountAvx512;
  if (copy == ScanCopy::kAvx2) return CountAvx2;
  return CountPlain;
}

// The widest copy the processor runs.
Scan ChooseScan() {
  const Extensions has = AskProcessor();
  if (has.avx512) return CountAvx512;
  return has.avx2 ? CountAvx2 : CountPlain;
}
#else
bool Runs(ScanCopy copy) { return copy == ScanCopy::kPlain; }

Scan CopyOf(ScanCopy /*copy*/) { return CountPlain; }

Scan ChooseScan() { return CountPlain; }
#endif

// The copy in use, chosen at the first run that needs it.
Scan chosen_scan = nullptr;

}  // namespace

size_t CountSeparators(const uint8_t* bytes, size_t length, Separators rule) {
  if (length < kBlock) return CountPlain(bytes, length, rule);
  if (chosen_scan == nullptr) chosen_scan = ChooseScan();
  return chosen_scan(bytes, length, rule);
}

bool CanRun(ScanCopy copy) { return Runs(copy); }

size_t CountSeparatorsWith(ScanCopy copy, const uint8_t* bytes, size_t length, Separators rule) {
  return CopyOf(copy)(bytes, length, rule);
}

bool SkipSeparators(ByteSource& in, Separators rule, uint8_t* byte) {
  bool got = PeekByte(in, byte);
  while (got && IsSeparator(*byte, rule)) {
    in.next += CountSeparators(in.buffer + in.next, in.filled - in.next, rule);
    got = PeekByte(in, byte);
  }
  return got;
}

}  // namespace base
