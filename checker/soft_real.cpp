#include "checker/soft_real.h"

namespace checker {

namespace {

constexpr uint64_t kQuietBit = uint64_t{1} << 62;
// The unit's wrap of the exponent when it delivers an overflow or underflow
// to an unmasked handler: 3 * 2^13.
constexpr int32_t kExponentWrap = 24576;
// The default quiet NaN of a masked invalid operation.
constexpr SoftReal kIndefinite{0xC000000000000000u, 0xFFFF};
constexpr int64_t kIntegerIndefinite = INT64_MIN;

// ---- 128-bit words -------------------------------------------------------

#if KORVALE_SOFT_REAL_WIDE
using Wide = SoftWide;
uint64_t High(Wide x) { return static_cast<uint64_t>(x >> 64); }
uint64_t Low(Wide x) { return static_cast<uint64_t>(x); }

// hi:lo = a * b.
void MulWide(uint64_t a, uint64_t b, uint64_t* hi, uint64_t* lo) {
  const Wide product = static_cast<Wide>(a) * b;
  *hi = High(product);
  *lo = Low(product);
}

// The quotient and remainder of hi:lo by d, for hi < d.
uint64_t DivWide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t* remainder) {
  const Wide dividend = static_cast<Wide>(hi) << 64 | lo;
  const uint64_t quotient = static_cast<uint64_t>(dividend / d);
  *remainder = static_cast<uint64_t>(dividend - static_cast<Wide>(quotient) * d);
  return quotient;
}
#else
// 64-bit halves for compilers without a 128-bit integer.
void MulWide(uint64_t a, uint64_t b, uint64_t* hi, uint64_t* lo) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  *lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
  *hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// Bit by bit: the remainder r < d is kept as r and the bit shifted out of it.
uint64_t DivWide(uint64_t hi, uint64_t lo, uint64_t d, uint64_t* remainder) {
  uint64_t r = hi;
  uint64_t quotient = 0;
  for (int i = 0; i < 64; ++i) {
    const bool carry = (r >> 63) != 0;
    r = (r << 1) | (lo >> 63);
    lo <<= 1;
    quotient <<= 1;
    if (carry || r >= d) {
      r -= d;
      quotient |= 1;
    }
  }
  *remainder = r;
  return quotient;
}
#endif

using soft_fast::ExponentOf;
using soft_fast::LeadingZeros;

// hi:lo shifted right by `shift`, the bits shifted out kept as a sticky 1 in
// the lowest bit.
void ShiftRightJam(uint64_t* hi, uint64_t* lo, int32_t shift) {
  if (shift == 0) return;
  if (shift < 64) {
    const bool lost = (*lo << (64 - shift)) != 0;
    *lo = (*lo >> shift) | (*hi << (64 - shift)) | static_cast<uint64_t>(lost);
    *hi >>= shift;
  } else if (shift < 128) {
    const bool lost = *lo != 0 || (shift > 64 && (*hi << (128 - shift)) != 0);
    *lo = (shift == 64 ? *hi : *hi >> (shift - 64)) | static_cast<uint64_t>(lost);
    *hi = 0;
  } else {
    *lo = static_cast<uint64_t>(*hi != 0 || *lo != 0);
    *hi = 0;
  }
}

// ---- Operands ------------------------------------------------------------

enum class Kind : uint8_t { kZero, kDenormal, kNormal, kInfinity, kQuiet, kSignaling, kUnsupported };

// No number to compute with: a NaN, or a format the unit does not support.
bool IsNoNumber(Kind kind) { return kind == Kind::kQuiet || kind == Kind::kSignaling || kind == Kind::kUnsupported; }

// A finite value: zero, denormal or normal.
bool IsFinite(Kind kind) { return kind == Kind::kZero || kind == Kind::kDenormal || kind == Kind::kNormal; }

struct Operand {
  Kind kind;
  bool sign;
  int32_t exponent;      // value = significand * 2^(exponent - kExponentBias - 63)
  uint64_t significand;  // the integer bit set for denormals too, the exponent lowered instead
};

bool SignOf(SoftReal x) { return (x.sign_exponent & kSignBit) != 0; }

Operand Unpack(SoftReal x) {
  Operand operand{Kind::kNormal, SignOf(x), ExponentOf(x), x.significand};
  const bool integer_bit = (x.significand & kIntegerBit) != 0;
  if (operand.exponent == kExponentBits) {
    if (!integer_bit) {
      operand.kind = Kind::kUnsupported;  // pseudo-infinity or pseudo-NaN
    } else if ((x.significand << 1) == 0) {
      operand.kind = Kind::kInfinity;
    } else {
      operand.kind = (x.significand & kQuietBit) != 0 ? Kind::kQuiet : Kind::kSignaling;
    }
  } else if (operand.exponent == 0) {
    if (x.significand == 0) {
      operand.kind = Kind::kZero;
    } else {
      // A denormal (or a pseudo-denormal, integer bit set) weighs as
      // exponent 1.
      operand.kind = Kind::kDenormal;
      const int32_t zeros = LeadingZeros(x.significand);
      operand.significand <<= zeros;
      operand.exponent = 1 - zeros;
    }
  } else if (!integer_bit) {
    operand.kind = Kind::kUnsupported;  // an unnormal
  }
  return operand;
}

bool IsNaN(Kind kind) { return kind == Kind::kQuiet || kind == Kind::kSignaling; }

SoftReal Pack(bool sign, int32_t exponent, uint64_t significand) {
  return SoftReal{significand, static_cast<uint16_t>((sign ? kSignBit : 0) | exponent)};
}

SoftReal Infinity(bool sign) { return Pack(sign, kExponentBits, kIntegerBit); }
SoftReal Zero(bool sign) { return Pack(sign, 0, 0); }
SoftReal Quieted(SoftReal x) { return SoftReal{x.significand | kQuietBit, x.sign_exponent}; }

uint16_t RoundingOf(uint16_t control) { return control & kRoundingField; }

bool Masked(uint16_t control, uint16_t exception) { return (control & exception) != 0; }

// Bits of the significand below the precision control's width: 24, 53 or
// 64 bits kept (the reserved setting keeps 64).
int32_t DroppedBits(uint16_t control) {
  switch ((control >> 8) & 3u) {
    case 0:
      return 40;
    case 2:
      return 11;
    default:
      return 0;
  }
}

// ---- Rounding ------------------------------------------------------------

// Rounds hi:lo (lo holding what lies below hi's last bit) at `dropped` bits
// above hi's last bit, by the rounding control; returns the rounded hi
// (the bits below the precision cleared), sets *carry when it wrapped to 0
// past the top and *inexact when anything was dropped.
uint64_t RoundBits(bool sign, uint64_t hi, uint64_t lo, int32_t dropped, uint16_t rounding, bool* carry,
                   bool* inexact) {
  uint64_t kept = hi;
  bool above_half = false;
  bool half = false;
  if (dropped == 0) {
    half = lo == kIntegerBit;
    above_half = lo > kIntegerBit;
    *inexact = lo != 0;
  } else {
    const uint64_t mask = (uint64_t{1} << dropped) - 1;
    const uint64_t tail = hi & mask;
    const uint64_t midpoint = uint64_t{1} << (dropped - 1);
    kept = hi & ~mask;
    half = tail == midpoint && lo == 0;
    above_half = tail > midpoint || (tail == midpoint && lo != 0);
    *inexact = tail != 0 || lo != 0;
  }
  bool up = false;
  switch (rounding) {
    case kRoundNearest:
      up = above_half || (half && ((kept >> dropped) & 1u) != 0);
      break;
    case kRoundDown:
      up = sign && *inexact;
      break;
    case kRoundUp:
      up = !sign && *inexact;
      break;
    default:
      break;
  }
  const uint64_t rounded = up ? kept + (uint64_t{1} << dropped) : kept;
  *carry = up && rounded < kept;
  return rounded;
}

// Delivers sign * hi:lo * 2^(exponent - kExponentBias - 63), hi's top bit set, as the
// unit delivers an arithmetic result: rounded to the precision control's
// width by the rounding control, with its overflow and underflow responses.
SoftResult RoundPack(bool sign, int32_t exponent, uint64_t hi, uint64_t lo, uint16_t control) {
  const int32_t dropped = DroppedBits(control);
  const uint16_t rounding = RoundingOf(control);
  bool carry = false;
  bool inexact = false;
  uint64_t significand = RoundBits(sign, hi, lo, dropped, rounding, &carry, &inexact);
  int32_t rounded_exponent = exponent;
  if (carry) {
    significand = kIntegerBit;
    ++rounded_exponent;
  }
  const uint16_t precision = inexact ? kPrecision : 0;

  if (rounded_exponent >= kExponentBits) {
    if (!Masked(control, kOverflow)) {
      return SoftResult{Pack(sign, rounded_exponent - kExponentWrap, significand), static_cast<uint16_t>(kOverflow | precision)};
    }
    // The largest finite value of the width, or infinity, by the direction.
    const bool to_largest = rounding == kRoundTowardZero || (rounding == kRoundDown && !sign) ||
                            (rounding == kRoundUp && sign);
    const SoftReal value = to_largest ? Pack(sign, kExponentBits - 1, ~((uint64_t{1} << dropped) - 1)) : Infinity(sign);
    return SoftResult{value, static_cast<uint16_t>(kOverflow | kPrecision)};
  }

  // Tiny: below the smallest normal after rounding to the width with the
  // exponent unbounded.
  if (rounded_exponent < 1) {
    if (!Masked(control, kUnderflow)) {
      return SoftResult{Pack(sign, rounded_exponent + kExponentWrap, significand), static_cast<uint16_t>(kUnderflow | precision)};
    }
    uint64_t tiny_hi = hi;
    uint64_t tiny_lo = lo;
    ShiftRightJam(&tiny_hi, &tiny_lo, 1 - exponent);
    bool tiny_carry = false;
    bool tiny_inexact = false;
    const uint64_t denormal = RoundBits(sign, tiny_hi, tiny_lo, dropped, rounding, &tiny_carry, &tiny_inexact);
    // Rounding up into the integer bit gives the smallest normal.
    const int32_t field = (denormal & kIntegerBit) != 0 ? 1 : 0;
    const uint16_t raised = tiny_inexact ? static_cast<uint16_t>(kUnderflow | kPrecision) : 0;
    return SoftResult{Pack(sign, field, denormal), raised};
  }
  return SoftResult{Pack(sign, rounded_exponent, significand), precision};
}

// An exact value's normalisation before RoundPack: hi:lo not 0.
SoftResult NormalizeRoundPack(bool sign, int32_t exponent, uint64_t hi, uint64_t lo, uint16_t control) {
  if (hi == 0) {
    hi = lo;
    lo = 0;
    exponent -= 64;
  }
  const int32_t zeros = LeadingZeros(hi);
  if (zeros != 0) {
    hi = (hi << zeros) | (lo >> (64 - zeros));
    lo <<= zeros;
    exponent -= zeros;
  }
  return RoundPack(sign, exponent, hi, lo, control);
}

// ---- Operand checks shared by the arithmetic -----------------------------

// The response to an exception the operation found before computing: the
// default value when it is masked, else the destination unchanged.
SoftResult Refuse(SoftReal a, SoftReal masked_value, uint16_t exception, uint16_t control) {
  return SoftResult{Masked(control, exception) ? masked_value : a, exception};
}

// The unit's answer to a NaN or unsupported operand of a two-operand
// operation: an unsupported format is an invalid operation; a signaling NaN
// is one too; the NaN delivered is the quiet one of a signaling and a quiet
// pair, else the one of larger significand (of two with equal significands
// the positive one), made quiet.
SoftResult NaNResult(SoftReal a, const Operand& x, SoftReal b, const Operand& y, uint16_t control) {
  if (x.kind == Kind::kUnsupported || y.kind == Kind::kUnsupported) return Refuse(a, kIndefinite, kInvalidOperation, control);
  SoftReal chosen = a;
  if (!IsNaN(x.kind)) {
    chosen = b;
  } else if (IsNaN(y.kind)) {
    if (x.kind != y.kind) {
      chosen = x.kind == Kind::kQuiet ? a : b;
    } else if ((b.significand << 1) > (a.significand << 1) ||
               ((b.significand << 1) == (a.significand << 1) && !SignOf(b))) {
      chosen = b;
    }
  }
  if (x.kind == Kind::kSignaling || y.kind == Kind::kSignaling) return Refuse(a, Quieted(chosen), kInvalidOperation, control);
  return SoftResult{Quieted(chosen), 0};
}

// Adds the denormal flag of the operands; false when it is unmasked and so
// stops the operation.
bool CheckDenormal(const Operand& x, const Operand& y, uint16_t control, uint16_t* raised) {
  if (x.kind == Kind::kDenormal || y.kind == Kind::kDenormal) {
    *raised |= kDenormal;
    return Masked(control, kDenormal);
  }
  return true;
}

SoftResult WithFlags(SoftResult result, uint16_t raised) {
  result.raised = static_cast<uint16_t>(result.raised | raised);
  return result;
}

}  // namespace

SoftResult SoftAddAny(SoftReal a, SoftReal b, bool negate, uint16_t control) {
  const bool b_sign = SignOf(b) != negate;
  const Operand x = Unpack(a);
  Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return NaNResult(a, x, b, y, control);
  y.sign = b_sign;
  if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) {
    if (x.kind == y.kind && x.sign != y.sign) return Refuse(a, kIndefinite, kInvalidOperation, control);
    uint16_t raised = 0;
    if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
    return SoftResult{Infinity(x.kind == Kind::kInfinity ? x.sign : y.sign), raised};
  }
  uint16_t raised = 0;
  if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
  const bool down = RoundingOf(control) == kRoundDown;
  if (x.kind == Kind::kZero && y.kind == Kind::kZero) {
    return SoftResult{Zero(x.sign == y.sign ? x.sign : down), raised};
  }
  if (y.kind == Kind::kZero) return WithFlags(RoundPack(x.sign, x.exponent, x.significand, 0, control), raised);
  if (x.kind == Kind::kZero) return WithFlags(RoundPack(y.sign, y.exponent, y.significand, 0, control), raised);

  // The larger exponent first; y's significand aligned to it.
  const Operand& big = x.exponent >= y.exponent ? x : y;
  const Operand& small = x.exponent >= y.exponent ? y : x;
  uint64_t small_hi = small.significand;
  uint64_t small_lo = 0;
  ShiftRightJam(&small_hi, &small_lo, big.exponent - small.exponent);
  if (x.sign == y.sign) {
    uint64_t hi = big.significand + small_hi;
    uint64_t lo = small_lo;
    int32_t exponent = big.exponent;
    if (hi < big.significand) {
      // The carry out: one place right, the lost bit kept.
      lo = (lo >> 1) | (hi << 63) | (lo & 1u);
      hi = (hi >> 1) | kIntegerBit;
      ++exponent;
    }
    return WithFlags(RoundPack(x.sign, exponent, hi, lo, control), raised);
  }
  uint64_t hi = big.significand - small_hi;
  uint64_t lo = 0 - small_lo;
  if (small_lo != 0) --hi;
  bool sign = big.sign;
  if (hi > big.significand) {
    // Equal exponents, the second larger: nothing was shifted out.
    hi = 0 - hi;
    sign = small.sign;
  }
  if (hi == 0 && lo == 0) return SoftResult{Zero(down), raised};
  return WithFlags(NormalizeRoundPack(sign, big.exponent, hi, lo, control), raised);
}

SoftReal SoftLoadInt64(int64_t value) {
  if (value == 0) return Zero(false);
  const bool sign = value < 0;
  const uint64_t magnitude = sign ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int32_t zeros = LeadingZeros(magnitude);
  return Pack(sign, kExponentBias + 63 - zeros, magnitude << zeros);
}

SoftResult SoftMulAny(SoftReal a, SoftReal b, uint16_t control) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return NaNResult(a, x, b, y, control);
  const bool sign = x.sign != y.sign;
  if ((x.kind == Kind::kInfinity && y.kind == Kind::kZero) || (x.kind == Kind::kZero && y.kind == Kind::kInfinity)) {
    return Refuse(a, kIndefinite, kInvalidOperation, control);
  }
  uint16_t raised = 0;
  if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
  if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) return SoftResult{Infinity(sign), raised};
  if (x.kind == Kind::kZero || y.kind == Kind::kZero) return SoftResult{Zero(sign), raised};
  uint64_t hi = 0;
  uint64_t lo = 0;
  MulWide(x.significand, y.significand, &hi, &lo);
  int32_t exponent = x.exponent + y.exponent - kExponentBias + 1;
  if ((hi & kIntegerBit) == 0) {
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    --exponent;
  }
  return WithFlags(RoundPack(sign, exponent, hi, lo, control), raised);
}

SoftResult SoftDiv(SoftReal a, SoftReal b, uint16_t control) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return NaNResult(a, x, b, y, control);
  const bool sign = x.sign != y.sign;
  if ((x.kind == Kind::kInfinity && y.kind == Kind::kInfinity) || (x.kind == Kind::kZero && y.kind == Kind::kZero)) {
    return Refuse(a, kIndefinite, kInvalidOperation, control);
  }
  uint16_t raised = 0;
  // A zero divide outranks a denormal dividend, which then raises nothing.
  if (y.kind == Kind::kZero && x.kind != Kind::kInfinity) return Refuse(a, Infinity(sign), kZeroDivide, control);
  if (!CheckDenormal(x, y, control, &raised)) return SoftResult{a, raised};
  if (x.kind == Kind::kInfinity || y.kind == Kind::kZero) return SoftResult{Infinity(sign), raised};
  if (x.kind == Kind::kZero || y.kind == Kind::kInfinity) return SoftResult{Zero(sign), raised};
  // The significands' quotient, scaled to have its top bit set: x's
  // significand halved when it is not below y's.
  int32_t exponent = x.exponent - y.exponent + kExponentBias;
  uint64_t dividend_hi = x.significand;
  uint64_t dividend_lo = 0;
  if (x.significand >= y.significand) {
    dividend_lo = x.significand << 63;
    dividend_hi = x.significand >> 1;
  } else {
    --exponent;
  }
  uint64_t remainder = 0;
  const uint64_t quotient = DivWide(dividend_hi, dividend_lo, y.significand, &remainder);
  // Below the quotient's last bit: half, more or less than half, or nothing.
  uint64_t lo = 0;
  if (remainder != 0) {
    const uint64_t rest = y.significand - remainder;
    lo = remainder == rest ? kIntegerBit : (remainder > rest ? kIntegerBit | 1u : 1u);
  }
  return WithFlags(RoundPack(sign, exponent, quotient, lo, control), raised);
}

SoftResult SoftRoundToInteger(SoftReal a, uint16_t control) {
  const Operand x = Unpack(a);
  if (x.kind == Kind::kUnsupported) return Refuse(a, kIndefinite, kInvalidOperation, control);
  if (x.kind == Kind::kSignaling) return Refuse(a, Quieted(a), kInvalidOperation, control);
  if (x.kind == Kind::kQuiet || x.kind == Kind::kInfinity || x.kind == Kind::kZero) return SoftResult{a, 0};
  uint16_t raised = 0;
  if (!CheckDenormal(x, x, control, &raised)) return SoftResult{a, raised};
  if (x.exponent >= kExponentBias + 63) return SoftResult{a, raised};
  // The integer part, and the fraction below it scaled by 2^64 (anything
  // lost in the scaling kept in its last bit).
  uint64_t integer = 0;
  uint64_t fraction = 0;
  if (x.exponent >= kExponentBias) {
    const int32_t fraction_bits = kExponentBias + 63 - x.exponent;
    integer = x.significand >> fraction_bits;
    fraction = x.significand << (64 - fraction_bits);
  } else {
    const int32_t shift = kExponentBias - 1 - x.exponent;
    if (shift == 0) {
      fraction = x.significand;
    } else if (shift < 64) {
      fraction = (x.significand >> shift) | static_cast<uint64_t>((x.significand << (64 - shift)) != 0);
    } else {
      fraction = 1;
    }
  }
  // The integer is below 2^63, so rounding it up cannot wrap.
  bool carry = false;
  bool inexact = false;
  const uint64_t rounded = RoundBits(x.sign, integer, fraction, 0, RoundingOf(control), &carry, &inexact);
  if (inexact) raised |= kPrecision;
  if (rounded == 0) return SoftResult{Zero(x.sign), raised};
  const int32_t zeros = LeadingZeros(rounded);
  return SoftResult{Pack(x.sign, kExponentBias + 63 - zeros, rounded << zeros), raised};
}

SoftInteger SoftStoreInt64(SoftReal a, uint16_t control) {
  const Operand x = Unpack(a);
  const SoftInteger invalid{kIntegerIndefinite, kInvalidOperation, Masked(control, kInvalidOperation)};
  if (!IsFinite(x.kind)) return invalid;
  if (x.kind == Kind::kZero) return SoftInteger{0, 0, true};
  // A denormal operand raises no flag of its own here.
  const SoftResult integral = SoftRoundToInteger(a, control | kDenormal);
  const uint16_t raised = static_cast<uint16_t>(integral.raised & kPrecision);
  const Operand y = Unpack(integral.value);
  if (y.kind == Kind::kZero) return SoftInteger{0, raised, true};
  // Out of range, the store is invalid only, however it was rounded.
  if (y.exponent > kExponentBias + 63) return invalid;
  const uint64_t magnitude = y.significand >> (kExponentBias + 63 - y.exponent);
  if (y.exponent == kExponentBias + 63) {
    // Only -2^63 fits.
    if (!(y.sign && magnitude == kIntegerBit)) return invalid;
    return SoftInteger{INT64_MIN, raised, true};
  }
  const int64_t value = static_cast<int64_t>(magnitude);
  return SoftInteger{y.sign ? -value : value, raised, true};
}

SoftComparison SoftCompare(SoftReal a, SoftReal b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (IsNoNumber(x.kind) || IsNoNumber(y.kind)) return SoftComparison{SoftOrder::kUnordered, kInvalidOperation};
  uint16_t raised = 0;
  if (x.kind == Kind::kDenormal || y.kind == Kind::kDenormal) raised |= kDenormal;
  if (x.kind == Kind::kZero && y.kind == Kind::kZero) return SoftComparison{SoftOrder::kEqual, raised};
  // Order by sign, then by exponent and significand of the magnitudes
  // (infinity has the largest exponent, zero the smallest).
  auto magnitude_key = [](const Operand& o, int32_t* exponent, uint64_t* significand) {
    *exponent = o.kind == Kind::kZero ? INT32_MIN : (o.kind == Kind::kInfinity ? INT32_MAX : o.exponent);
    *significand = o.kind == Kind::kZero || o.kind == Kind::kInfinity ? 0 : o.significand;
  };
  int32_t ex = 0, ey = 0;
  uint64_t sx = 0, sy = 0;
  magnitude_key(x, &ex, &sx);
  magnitude_key(y, &ey, &sy);
  const bool x_negative = x.sign && x.kind != Kind::kZero;
  const bool y_negative = y.sign && y.kind != Kind::kZero;
  if (x_negative != y_negative) return SoftComparison{x_negative ? SoftOrder::kLess : SoftOrder::kGreater, raised};
  if (ex == ey && sx == sy) return SoftComparison{SoftOrder::kEqual, raised};
  const bool larger = ex != ey ? ex > ey : sx > sy;
  return SoftComparison{larger != x_negative ? SoftOrder::kGreater : SoftOrder::kLess, raised};
}

}  // namespace checker
