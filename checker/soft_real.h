// The x87 unit's operations on 80-bit extended reals, done with integers
// only, bit for bit as the unit does them: the value it leaves and the
// exception flags it raises under a given control word, masked or not. The
// checker's count runs on them where no x87 unit is at hand.
//
// A value is sign, 15-bit biased exponent and 64-bit significand with its
// explicit integer bit. An operation takes the control word in force and
// returns its result beside the flags raised (the status word's low six
// bits). Where the unit leaves its destination unchanged (an unmasked
// invalid operation, zero divide or denormal operand), the result is the
// destination operand as it was.
#pragma once

#include <cstdint>

namespace checker {

struct SoftReal {
  uint64_t significand;
  uint16_t sign_exponent;
};

// The fields of the format: the sign bit and the biased exponent's bits of
// sign_exponent (all set for infinities and NaNs), the exponent's bias, and
// the significand's explicit integer bit.
inline constexpr uint16_t kSignBit = 0x8000;
inline constexpr uint16_t kExponentBits = 0x7FFF;
inline constexpr int32_t kExponentBias = 16383;
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

// Products of two significands in 128 bits where the compiler has them; a
// build may ask for 64-bit halves only, as a compiler without them builds
// it (KORVALE_SOFT_REAL_HALVES).
#if defined(__SIZEOF_INT128__) && !defined(KORVALE_SOFT_REAL_HALVES)
#define KORVALE_SOFT_REAL_WIDE 1
__extension__ typedef unsigned __int128 SoftWide;  // a GNU extension, hence the marker
#else
#define KORVALE_SOFT_REAL_WIDE 0
#endif

constexpr bool operator==(const SoftReal& x, const SoftReal& y) {
  return x.significand == y.significand && x.sign_exponent == y.sign_exponent;
}

// Exception flags, in the status word's bits, and masks in the control
// word's bits at the same places.
inline constexpr uint16_t kInvalidOperation = 0x01;
inline constexpr uint16_t kDenormal = 0x02;
inline constexpr uint16_t kZeroDivide = 0x04;
inline constexpr uint16_t kOverflow = 0x08;
inline constexpr uint16_t kUnderflow = 0x10;
inline constexpr uint16_t kPrecision = 0x20;
inline constexpr uint16_t kAllExceptions = 0x3F;

// The control word's rounding field (bits 10 and 11).
inline constexpr uint16_t kRoundingField = 0x0C00;
inline constexpr uint16_t kRoundNearest = 0x0000;
inline constexpr uint16_t kRoundDown = 0x0400;
inline constexpr uint16_t kRoundUp = 0x0800;
inline constexpr uint16_t kRoundTowardZero = 0x0C00;

struct SoftResult {
  SoftReal value;
  uint16_t raised;
};

struct SoftInteger {
  int64_t value;  // the integer indefinite 0x8000000000000000 on a masked invalid operation
  uint16_t raised;
  bool stored;    // false: an unmasked invalid operation leaves the destination unwritten
};

// The outcome of a comparison, as FCOMI leaves it in ZF, PF and CF.
enum class SoftOrder : uint8_t { kLess, kEqual, kGreater, kUnordered };

struct SoftComparison {
  SoftOrder order;
  uint16_t raised;
};

SoftReal SoftLoadInt64(int64_t value);                                        // FILD m64: exact
SoftResult SoftDiv(SoftReal a, SoftReal b, uint16_t control);                 // FDIV: a / b
SoftResult SoftRoundToInteger(SoftReal a, uint16_t control);                  // FRNDINT
SoftInteger SoftStoreInt64(SoftReal a, uint16_t control);                     // FISTP m64
// FCOMI a with b. The control word changes nothing of it: where it unmasks
// an exception the comparison raises, the trap that follows decides what
// comes next, not the order.
SoftComparison SoftCompare(SoftReal a, SoftReal b);

inline SoftReal SoftAbs(SoftReal a) {                                         // FABS: raises nothing
  return SoftReal{a.significand, static_cast<uint16_t>(a.sign_exponent & kExponentBits)};
}

// a + b, with b's sign flipped when `negate` (FSUB), and a * b, for
// operands of every kind.
SoftResult SoftAddAny(SoftReal a, SoftReal b, bool negate, uint16_t control);
SoftResult SoftMulAny(SoftReal a, SoftReal b, uint16_t control);

// Sums, differences and products of normal operands that come out exact in
// 64 bits, as every one the count makes does, are taken here without the
// general path; anything else goes to it. The sums are constexpr, so that a
// table of them can be made while compiling, where the language lets a
// constexpr function hold statements (C++14 on); the checker compiled as
// C++11, as a judge may compile it, makes the table at start-up instead.
#if __cplusplus >= 201402L
#define KORVALE_TABLE_CONSTEXPR constexpr
#else
#define KORVALE_TABLE_CONSTEXPR inline
#endif

namespace soft_fast {

constexpr int32_t ExponentOf(SoftReal x) { return x.sign_exponent & kExponentBits; }

// A normal value: biased exponent 1 to one below all set, and the integer
// bit set.
constexpr bool IsNormal(SoftReal x) {
  return ExponentOf(x) >= 1 && ExponentOf(x) < kExponentBits && (x.significand & kIntegerBit) != 0;
}

// Whether the precision control keeps all 64 bits (11, and the reserved 01).
constexpr bool FullPrecision(uint16_t control) { return (control & 0x0100u) != 0; }

constexpr int32_t LeadingZeros(uint64_t x) { return __builtin_clzll(x); }  // x not 0

// The exact a + (+-b), when it is a normal value; false when rounding,
// a zero, a tiny or an overflowing result would need the general path.
KORVALE_TABLE_CONSTEXPR bool ExactSum(SoftReal a, SoftReal b, bool negate, uint16_t control, SoftReal* sum) {
  if (!FullPrecision(control)) return false;
  const uint16_t b_sign_exponent = static_cast<uint16_t>(negate ? b.sign_exponent ^ kSignBit : b.sign_exponent);
  // A normal value plus a zero of either sign is the value.
  if (IsNormal(a) && b.significand == 0 && ExponentOf(b) == 0) {
    *sum = a;
    return true;
  }
  if (IsNormal(b) && a.significand == 0 && ExponentOf(a) == 0) {
    *sum = SoftReal{b.significand, b_sign_exponent};
    return true;
  }
  if (!IsNormal(a) || !IsNormal(b)) return false;
  const int32_t ea = ExponentOf(a);
  const int32_t eb = ExponentOf(b);
  const bool a_big = ea >= eb;
  const int32_t exponent = a_big ? ea : eb;
  const int32_t distance = a_big ? ea - eb : eb - ea;
  if (distance >= 64) return false;
  const uint64_t big = a_big ? a.significand : b.significand;
  const uint64_t small = a_big ? b.significand : a.significand;
  const uint16_t big_sign = static_cast<uint16_t>((a_big ? a.sign_exponent : b_sign_exponent) & kSignBit);
  const uint64_t aligned = small >> distance;
  if (distance != 0 && (small << (64 - distance)) != 0) return false;
  if (((a.sign_exponent ^ b_sign_exponent) & kSignBit) == 0) {
    const uint64_t total = big + aligned;
    if (total >= big) {
      *sum = SoftReal{total, static_cast<uint16_t>(big_sign | exponent)};
      return true;
    }
    // The carry: one place right, which must lose nothing.
    if ((total & 1u) != 0 || exponent + 1 >= kExponentBits) return false;
    *sum = SoftReal{(total >> 1) | kIntegerBit, static_cast<uint16_t>(big_sign | (exponent + 1))};
    return true;
  }
  // Unlike signs: equal exponents may give a negative or zero difference.
  if (aligned >= big) return false;
  const uint64_t difference = big - aligned;
  const int32_t zeros = LeadingZeros(difference);
  if (exponent - zeros < 1) return false;
  *sum = SoftReal{difference << zeros, static_cast<uint16_t>(big_sign | (exponent - zeros))};
  return true;
}

// The exact a * b, when it is a normal value.
inline bool ExactProduct(SoftReal a, SoftReal b, uint16_t control, SoftReal* product) {
  if (!IsNormal(a) || !IsNormal(b) || !FullPrecision(control)) return false;
#if KORVALE_SOFT_REAL_WIDE
  const SoftWide wide = static_cast<SoftWide>(a.significand) * b.significand;
  uint64_t hi = static_cast<uint64_t>(wide >> 64);
  const uint64_t lo = static_cast<uint64_t>(wide);
  int32_t exponent = ExponentOf(a) + ExponentOf(b) - kExponentBias + 1;
  if ((hi & kIntegerBit) == 0) {
    if ((lo << 1) != 0) return false;
    hi = (hi << 1) | (lo >> 63);
    --exponent;
  } else if (lo != 0) {
    return false;
  }
  if (exponent < 1 || exponent >= kExponentBits) return false;
  *product = SoftReal{hi, static_cast<uint16_t>(((a.sign_exponent ^ b.sign_exponent) & kSignBit) | static_cast<uint32_t>(exponent))};
  return true;
#else
  static_cast<void>(a);
  static_cast<void>(b);
  static_cast<void>(control);
  static_cast<void>(product);
  return false;
#endif
}

}  // namespace soft_fast

KORVALE_TABLE_CONSTEXPR SoftResult SoftAdd(SoftReal a, SoftReal b, uint16_t control) {  // FADD: a + b
  SoftResult result{};
  if (soft_fast::ExactSum(a, b, false, control, &result.value)) return result;
  return SoftAddAny(a, b, false, control);
}

KORVALE_TABLE_CONSTEXPR SoftResult SoftSub(SoftReal a, SoftReal b, uint16_t control) {  // FSUB: a - b
  SoftResult result{};
  if (soft_fast::ExactSum(a, b, true, control, &result.value)) return result;
  return SoftAddAny(a, b, true, control);
}

inline SoftResult SoftMul(SoftReal a, SoftReal b, uint16_t control) {  // FMUL: a * b
  SoftResult result{};
  if (soft_fast::ExactProduct(a, b, control, &result.value)) return result;
  return SoftMulAny(a, b, control);
}

}  // namespace checker
