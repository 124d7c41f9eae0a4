// The separator scan, each copy this processor runs and the one the readers
// get, on two kinds of bytes: the fuzzer's own, and a run made from them of
// up to three whole blocks, a short pattern repeated with one byte put in at
// a chosen place, which random bytes seldom make. Every count must be the
// number of separators before the first other byte, as the rule tells them
// one by one.
#include <cstring>
#include <vector>

#include "fuzz/source.h"
#include "base/byte_source.h"

namespace {

using fuzz::Require;
using base::Separators;

size_t CountOneByOne(const uint8_t* bytes, size_t length, Separators rule) {
  size_t i = 0;
  while (i < length && base::IsSeparator(bytes[i], rule)) ++i;
  return i;
}

void RequireEveryCopyCounts(const uint8_t* bytes, size_t length) {
  for (const Separators rule : {Separators::kControlAndSpace, Separators::kWhiteSpace, Separators::kStrictWhiteSpace}) {
    const size_t expected = CountOneByOne(bytes, length, rule);
    Require(base::CountSeparators(bytes, length, rule) == expected);
    for (const base::ScanCopy copy : {base::ScanCopy::kPlain, base::ScanCopy::kAvx2, base::ScanCopy::kAvx512}) {
      if (base::CanRun(copy)) Require(base::CountSeparatorsWith(copy, bytes, length, rule) == expected);
    }
  }
}

// The run's header: its length (two bytes), the place of the byte put in
// (two bytes) and that byte; the pattern is the rest.
constexpr size_t kHeader = 5;
constexpr size_t kLongestRun = 3 * base::kScanBlock + 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes on their own, in a copy of their exact size, so that a read
  // past them is an AddressSanitizer report.
  const std::vector<uint8_t> own(data, data + size);
  RequireEveryCopyCounts(own.data(), own.size());

  if (size <= kHeader) return 0;
  const size_t length = (data[0] | static_cast<size_t>(data[1]) << 8) % (kLongestRun + 1);
  const size_t place = (data[2] | static_cast<size_t>(data[3]) << 8) % (length + 1);
  std::vector<uint8_t> run(length);
  for (size_t i = 0; i < length; ++i) run[i] = data[kHeader + i % (size - kHeader)];
  if (place < length) run[place] = data[4];
  RequireEveryCopyCounts(run.data(), run.size());
  return 0;
}
