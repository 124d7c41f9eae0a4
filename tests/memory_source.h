// A byte source over bytes in memory, for the tests and fuzz targets of the
// readers: it hands the bytes out at most `chunk` at a fill, so that tokens
// and separators fall across refills, and refuses every read (a read fault)
// once `fail_at` bytes are out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/host.h"

namespace memory {

inline constexpr size_t kNeverFails = SIZE_MAX;

struct Source {
  const uint8_t* bytes;
  size_t size;
  size_t chunk;                   // the most bytes one fill hands out
  size_t fail_at = kNeverFails;   // bytes handed out before reads are refused
  size_t at = 0;                  // bytes handed out
  int fills = 0;                  // fills asked for
};

// A source over `bytes`, which must outlive it.
inline Source Over(const std::string& bytes, size_t chunk, size_t fail_at = kNeverFails) {
  return Source{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), chunk, fail_at};
}

// The fill callback of a base::ByteSource over a Source.
inline int64_t Fill(void* opaque, uint8_t* out, size_t room, uint8_t* code) {
  auto* source = static_cast<Source*>(opaque);
  ++source->fills;
  if (source->at >= source->fail_at) {
    *code = host::kDosReadFault;
    return -1;
  }
  const size_t n = std::min({room, source->chunk, source->size - source->at, source->fail_at - source->at});
  if (n != 0) std::memcpy(out, source->bytes + source->at, n);
  source->at += n;
  return static_cast<int64_t>(n);
}

}  // namespace memory
