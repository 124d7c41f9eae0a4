// The software x87 operations against the x87 unit: for fuzzed operands and
// a fuzzed control word, each operation's result bits and raised exception
// flags must be the unit's, whether the exceptions are masked or not.
// Operands come raw or shaped towards the hard places: exponents at the
// ends of the range and around 1, integers like the count's, significands
// with few bits set, and pairs close to each other (cancellation, ties).
#include <cstddef>
#include <cstdint>

#include "checker/soft_real.h"
#include "fuzz/source.h"
#include "tests/x87_probe.h"

namespace {

using checker::SoftReal;
using fuzz::Require;

// Bytes taken in order; missing ones count as 0.
struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint64_t Take(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t{at < size ? data[at++] : uint8_t{0}} << (8 * i);
    return value;
  }
};

constexpr uint16_t kEdgeExponents[] = {0, 1, 2, 0x3FFE, 0x3FFF, 0x4000, 0x403D, 0x403E, 0x403F, 0x7FFD, 0x7FFE, 0x7FFF};

SoftReal Shape(Bytes& bytes, const SoftReal& other) {
  const uint8_t shape = static_cast<uint8_t>(bytes.Take(1));
  uint64_t significand = bytes.Take(8);
  uint16_t sign_exponent = static_cast<uint16_t>(bytes.Take(2));
  const uint16_t sign = sign_exponent & 0x8000u;
  switch (shape % 8) {
    case 0:  // raw bits
      break;
    case 1:  // an exponent at an edge, the significand normal
      sign_exponent = static_cast<uint16_t>(sign | kEdgeExponents[(sign_exponent & 0x7FFFu) % 12]);
      significand |= (shape & 0x80u) != 0 ? 0 : uint64_t{1} << 63;
      break;
    case 2:  // an integer, as the count loads them
      return checker::SoftLoadInt64(static_cast<int64_t>(significand >> ((shape >> 3) % 64)));
    case 3:  // few significand bits, exponent around 1
      significand = (uint64_t{1} << 63) | (significand & (significand >> 7) & (significand >> 13));
      sign_exponent = static_cast<uint16_t>(sign | (0x3FFF - 80 + (sign_exponent & 0x7FFFu) % 160));
      break;
    case 4:  // near the other operand: its exponent give or take 2, its significand nudged
      sign_exponent = static_cast<uint16_t>((other.sign_exponent & 0x7FFFu) + (shape >> 3) % 5 - 2);
      sign_exponent = static_cast<uint16_t>(sign | (sign_exponent & 0x7FFFu));
      significand = other.significand + (significand % 7) - 3;
      break;
    case 5:  // denormals and pseudo-denormals
      sign_exponent = sign;
      significand >>= (shape >> 3) % 64;
      break;
    case 6:  // small exponent: results that underflow
      sign_exponent = static_cast<uint16_t>(sign | (sign_exponent & 0x7FFFu) % 200);
      significand |= uint64_t{1} << 63;
      break;
    default:  // large exponent: results that overflow
      sign_exponent = static_cast<uint16_t>(sign | (0x7FFE - (sign_exponent & 0x7FFFu) % 200));
      significand |= uint64_t{1} << 63;
      break;
  }
  return SoftReal{significand, sign_exponent};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes{data, size};
  const uint8_t operation = static_cast<uint8_t>(bytes.Take(1));
  const uint16_t control = static_cast<uint16_t>(bytes.Take(2));
  const SoftReal a = Shape(bytes, SoftReal{0x8000000000000000u, 0x3FFF});
  const SoftReal b = Shape(bytes, a);

  switch (operation % 9) {
    case 0: case 1: case 2: case 3: {
      checker::SoftResult soft{};
      probe::Outcome unit{};
      switch (operation % 9) {
        case 0: soft = checker::SoftAdd(a, b, control); unit = probe::Add(a, b, control); break;
        case 1: soft = checker::SoftSub(a, b, control); unit = probe::Sub(a, b, control); break;
        case 2: soft = checker::SoftMul(a, b, control); unit = probe::Mul(a, b, control); break;
        default: soft = checker::SoftDiv(a, b, control); unit = probe::Div(a, b, control); break;
      }
      Require(soft.raised == unit.raised);
      Require(soft.value == unit.value);
      break;
    }
    case 4: {
      const checker::SoftResult soft = checker::SoftRoundToInteger(a, control);
      const probe::Outcome unit = probe::RoundToInteger(a, b, control);
      Require(soft.raised == unit.raised);
      Require(soft.value == unit.value);
      break;
    }
    case 5: {
      const probe::Outcome unit = probe::Abs(a, b, control);
      Require(unit.raised == 0);
      Require(checker::SoftAbs(a) == unit.value);
      break;
    }
    case 6: case 7: {
      constexpr int64_t kUntouched = 0x5A5A5A5A5A5A5A5A;
      const checker::SoftInteger soft = checker::SoftStoreInt64(a, control);
      const probe::IntegerOutcome unit = probe::StoreInt64(a, control, kUntouched);
      Require(soft.raised == unit.raised);
      Require(soft.stored ? unit.value == soft.value : unit.value == kUntouched);
      break;
    }
    default: {
      const checker::SoftComparison soft = checker::SoftCompare(a, b);
      const probe::CompareOutcome unit = probe::Compare(a, b, control);
      Require(soft.raised == unit.raised);
      // Where the control word unmasks what was raised, processors need not
      // write the flags: the trap that follows is what counts.
      const uint16_t unmasked = static_cast<uint16_t>(soft.raised & ~control & (checker::kInvalidOperation | checker::kDenormal));
      if (unmasked == 0) Require(soft.order == unit.order);
      break;
    }
  }
  return 0;
}
