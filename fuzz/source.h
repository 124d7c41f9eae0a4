// What the fuzz targets share: the check that stops at a broken property, and
// a byte source for the programs' readers that hands out the fuzzer's bytes a
// few at a time and poisons the part of the buffer it did not fill, so that a
// reader that looks past the bytes it was given is an AddressSanitizer report.
#pragma once

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

// Stops the run at a broken property; libFuzzer keeps the input.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

// The DOS code a failed read of a Source gives.
inline constexpr uint8_t kReadFault = 30;

struct Source {
  const uint8_t* data;
  size_t size;
  size_t chunk;               // the most bytes one fill hands out
  bool fails_at_end = false;  // after the bytes, a failed read (-1), not the end (0)
  size_t at = 0;              // bytes handed out
};

// A fill callback of either program's reader, over a Source.
inline int64_t Fill(void* opaque, uint8_t* bytes, size_t room, uint8_t* code) {
  auto* source = static_cast<Source*>(opaque);
  ASAN_UNPOISON_MEMORY_REGION(bytes, room);
  const size_t n = std::min({room, source->chunk, source->size - source->at});
  if (n != 0) std::memcpy(bytes, source->data + source->at, n);
  source->at += n;
  ASAN_POISON_MEMORY_REGION(bytes + n, room - n);
  if (n == 0 && source->fails_at_end) {
    *code = kReadFault;
    return -1;
  }
  return static_cast<int64_t>(n);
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
