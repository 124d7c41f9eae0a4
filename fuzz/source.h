// What the fuzz targets share: the check that stops at a broken property, and
// a byte source for the programs' readers that hands out the fuzzer's bytes a
// few at a time and poisons the part of the buffer it did not fill, so that a
// reader that looks past the bytes it was given is an AddressSanitizer report.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/memory_source.h"

namespace fuzz {

// Stops the run at a broken property; libFuzzer keeps the input.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

// The fill of a memory::Source (tests/memory_source.h) for the fuzzed
// readers: the part of the buffer it did not fill is poisoned.
inline int64_t Fill(void* source, uint8_t* bytes, size_t room, uint8_t* code) {
  ASAN_UNPOISON_MEMORY_REGION(bytes, room);
  const int64_t got = memory::Fill(source, bytes, room, code);
  const size_t filled = got > 0 ? static_cast<size_t>(got) : 0;
  ASAN_POISON_MEMORY_REGION(bytes + filled, room - filled);
  return got;
}

// A source over the fuzzer's bytes: after them a failed read, or the end.
inline memory::Source Over(const uint8_t* data, size_t size, size_t chunk, bool fails_at_end) {
  return memory::Source{data, size, chunk, fails_at_end ? size : memory::kNeverFails};
}

// A buffer for a reader, poisoned until a fill hands bytes into it.
class Buffer {
 public:
  explicit Buffer(size_t capacity) : bytes_(capacity) { ASAN_POISON_MEMORY_REGION(bytes_.data(), capacity); }
  ~Buffer() { ASAN_UNPOISON_MEMORY_REGION(bytes_.data(), bytes_.size()); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  uint8_t* data() { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace fuzz
