// The software x87 operations: hard cases against the bit patterns the unit
// gives, on every host; and, on an x86 host, every operation over a grid of
// special and boundary operands and control words against the unit itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "checker/count.h"
#include "checker/soft_real.h"
#include "tests/x87_probe.h"

namespace {

using checker::SoftReal;

// Takes the sign and exponent word first, the reverse of SoftReal's own order, so a literal reads
// as Show prints it. The top bit of the word is the sign and the low 15 bits the exponent, biased
// by 0x3FFF; the value is significand / 2^63 times 2^(exponent - 0x3FFF). So R(0x4000,
// 0xC000000000000000) is 1.5 * 2 = 3.
constexpr SoftReal R(uint16_t sign_exponent, uint64_t significand) { return SoftReal{significand, sign_exponent}; }

// The integer bit, which this format stores rather than implies. A nonzero exponent without it
// marks the unnormals and pseudo forms.
constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr SoftReal kOne = R(0x3FFF, kTop);
constexpr SoftReal kMinusOne = R(0xBFFF, kTop);
constexpr SoftReal kHalf = R(0x3FFE, kTop);
constexpr SoftReal kThree = R(0x4000, 0xC000000000000000u);
constexpr SoftReal kZero = R(0x0000, 0);
constexpr SoftReal kMinusZero = R(0x8000, 0);
constexpr SoftReal kInfinity = R(0x7FFF, kTop);
constexpr SoftReal kIndefinite = R(0xFFFF, 0xC000000000000000u);
constexpr SoftReal kSmallestNormal = R(0x0001, kTop);
constexpr SoftReal kLargest = R(0x7FFE, ~uint64_t{0});

// Control words: every exception masked, with each rounding control and
// 64-bit precision; and the count's own.
constexpr uint16_t kNearest = 0x037F;
// Bits 10 and 11 hold the rounding control: 0x037F plus 0x0400 rounds down, plus 0x0800 up, plus
// 0x0C00 toward zero. The low six bits mask the exceptions, and 0x0300 asks for 64-bit precision.
constexpr uint16_t kDown = 0x077F;
constexpr uint16_t kUp = 0x0B7F;
constexpr uint16_t kTowardZero = 0x0F7F;
// The cases below hold this word to rounding toward zero: 1/3 loses its tail, and 1 - 1 gives +0
// where rounding down gives -0. They also expect it to leave invalid operation, zero divide,
// overflow and underflow unmasked.
constexpr uint16_t kCount = checker::kCountControlWord;

// Both halves are printed at full width, so two strings are equal just when the bits are. That
// tells -0 from +0 and one NaN from another, and a failed check prints the bits.
std::string Show(const SoftReal& x) {
  char text[32];
  // 21 characters always fit.
  (void)std::snprintf(text, sizeof text, "%04X:%016llX", x.sign_exponent, static_cast<unsigned long long>(x.significand));
  return text;
}

enum class Op { kAdd, kSub, kMul, kDiv, kRound };

checker::SoftResult Apply(Op op, SoftReal a, SoftReal b, uint16_t control) {
  switch (op) {
    case Op::kAdd:
      return checker::SoftAdd(a, b, control);
    case Op::kSub:
      return checker::SoftSub(a, b, control);
    case Op::kMul:
      return checker::SoftMul(a, b, control);
    case Op::kDiv:
      return checker::SoftDiv(a, b, control);
    // Serves kRound, which reads a alone; its rows pass kZero as b only to fill the place.
    default:
      return checker::SoftRoundToInteger(a, control);
  }
}

TEST(SoftRealTest, ArithmeticOnItsHardCases) {
  struct Case {
    const char* what;
    Op op;
    SoftReal a, b;
    uint16_t control;
    // For an unmasked invalid operation or zero divide this is a itself, since the destination
    // keeps its value: 1 / 0 under kCount expects 1. An unmasked overflow or underflow does write
    // a result, its exponent moved by 24576 to bring it back into range.
    SoftReal value;
    uint16_t raised;
  };
  // At exponent 0x403E, 63 above the bias, the last significand bit is worth 1, so halves fall
  // exactly between neighbours. Adding 1.5 gives 2^63 + 2.5, midway between significands ending in
  // 2 and 3; nearest picks the even 2, and rounding down gives 2 as well.
  const SoftReal big_odd = R(0x403E, kTop | 1);  // 2^63 + 1
  const SoftReal one_and_half = R(0x3FFF, 0xC000000000000000u);
  // At the ends of the range, kLargest * 2 needs exponent 0x7FFF, stored unmasked as 0x7FFF -
  // 24576 with no bit lost, hence no precision flag. Half of kSmallestNormal has exponent 0,
  // stored unmasked as 24576 = 0x6000. In "denormal rounded up" the product is just above
  // 2^-16446, half the smallest denormal, so it rounds to that denormal and not to zero.
  const Case cases[] = {
      // A tie at the 64th bit: 2^63 + 1 + 1.5 lies halfway.
      {"tie to even", Op::kAdd, big_odd, one_and_half, kNearest, R(0x403E, kTop | 2), checker::kPrecision},
      {"tie down", Op::kAdd, big_odd, one_and_half, kDown, R(0x403E, kTop | 2), checker::kPrecision},
      {"tie toward zero", Op::kAdd, big_odd, kHalf, kTowardZero, big_odd, checker::kPrecision},
      {"tie up", Op::kAdd, big_odd, kHalf, kUp, R(0x403E, kTop | 2), checker::kPrecision},
      {"tie to even stays", Op::kAdd, R(0x403E, kTop), kHalf, kNearest, R(0x403E, kTop), checker::kPrecision},
      {"just above the tie", Op::kAdd, R(0x403E, kTop), R(0x3FFE, kTop | 1), kNearest, R(0x403E, kTop | 1),
       checker::kPrecision},
      {"negative tie down", Op::kSub, R(0xC03E, kTop), kHalf, kDown, R(0xC03E, kTop | 1), checker::kPrecision},
      // Exact results raise nothing.
      {"3 * 3", Op::kMul, kThree, kThree, kCount, R(0x4002, 0x9000000000000000u), 0},
      {"F(45) * (2^32 - 1)", Op::kMul, R(0x401D, 0x874A7F0400000000u), R(0x401E, 0xFFFFFFFF00000000u), kCount,
       R(0x403D, 0x874A7F0378B580FCu), 0},
      {"3 / 3", Op::kDiv, kThree, kThree, kCount, kOne, 0},
      // 1/3 = 0.0101...: the bits past the 64th are more than half.
      {"1/3 nearest", Op::kDiv, kOne, kThree, kNearest, R(0x3FFD, 0xAAAAAAAAAAAAAAABu), checker::kPrecision},
      {"1/3 toward zero", Op::kDiv, kOne, kThree, kCount, R(0x3FFD, 0xAAAAAAAAAAAAAAAAu), checker::kPrecision},
      {"-1/3 down", Op::kDiv, kMinusOne, kThree, kDown, R(0xBFFD, 0xAAAAAAAAAAAAAAABu), checker::kPrecision},
      // Precision control: 24 and 53 bits.
      {"24 bits", Op::kAdd, kOne, R(0x3FFF - 30, kTop), 0x007F, kOne, checker::kPrecision},
      {"53 bits up", Op::kAdd, kOne, R(0x3FFF - 60, kTop), 0x0A7F, R(0x3FFF, kTop | 0x800), checker::kPrecision},
      // The sign of zero.
      {"1 - 1", Op::kSub, kOne, kOne, kCount, kZero, 0},
      {"1 - 1 down", Op::kSub, kOne, kOne, kDown, kMinusZero, 0},
      {"+0 + -0", Op::kAdd, kZero, kMinusZero, kNearest, kZero, 0},
      {"+0 + -0 down", Op::kAdd, kZero, kMinusZero, kDown, kMinusZero, 0},
      {"-0 - +0", Op::kSub, kMinusZero, kZero, kNearest, kMinusZero, 0},
      {"-1 * 0", Op::kMul, kMinusOne, kZero, kCount, kMinusZero, 0},
      // Division by zero and invalid operations, masked.
      {"1 / 0", Op::kDiv, kOne, kZero, kNearest, kInfinity, checker::kZeroDivide},
      {"-1 / +0", Op::kDiv, kMinusOne, kZero, kNearest, R(0xFFFF, kTop), checker::kZeroDivide},
      {"0 / 0", Op::kDiv, kZero, kZero, kNearest, kIndefinite, checker::kInvalidOperation},
      {"inf - inf", Op::kSub, kInfinity, kInfinity, kNearest, kIndefinite, checker::kInvalidOperation},
      {"0 * inf", Op::kMul, kZero, kInfinity, kNearest, kIndefinite, checker::kInvalidOperation},
      {"signaling NaN", Op::kAdd, R(0x7FFF, kTop | 1), kOne, kNearest, R(0x7FFF, 0xC000000000000001u),
       checker::kInvalidOperation},
      {"unnormal", Op::kAdd, R(0x4000, 0x4000000000000000u), kOne, kNearest, kIndefinite, checker::kInvalidOperation},
      // Unmasked (the count's control word): the destination stays.
      {"1 / 0 unmasked", Op::kDiv, kOne, kZero, kCount, kOne, checker::kZeroDivide},
      {"0 / 0 unmasked", Op::kDiv, kZero, kZero, kCount, kZero, checker::kInvalidOperation},
      // Overflow and underflow at the ends of the exponent range.
      {"overflow nearest", Op::kMul, kLargest, R(0x4000, kTop), kNearest, kInfinity,
       checker::kOverflow | checker::kPrecision},
      {"overflow toward zero", Op::kMul, kLargest, R(0x4000, kTop), kTowardZero, kLargest,
       checker::kOverflow | checker::kPrecision},
      {"overflow unmasked", Op::kMul, kLargest, R(0x4000, kTop), kCount, R(0x7FFF - 24576, ~uint64_t{0}),
       checker::kOverflow},
      {"exact denormal", Op::kMul, kSmallestNormal, kHalf, kNearest, R(0x0000, 0x4000000000000000u), 0},
      {"tiny unmasked", Op::kMul, kSmallestNormal, kHalf, kCount, R(0x6000, kTop), checker::kUnderflow},
      {"denormal rounded up", Op::kMul, R(0x0001, kTop | 1), R(0x3FFE - 63, kTop), kNearest, R(0x0000, 1),
       checker::kUnderflow | checker::kPrecision},
      {"denormal operand", Op::kAdd, R(0x0000, 1), kZero, kNearest, R(0x0000, 1), checker::kDenormal},
      // Round to an integer by each rounding control.
      {"2.5 nearest", Op::kRound, R(0x4000, 0xA000000000000000u), kZero, kNearest, R(0x4000, kTop),
       checker::kPrecision},
      {"2.5 up", Op::kRound, R(0x4000, 0xA000000000000000u), kZero, kUp, kThree, checker::kPrecision},
      {"-2.5 down", Op::kRound, R(0xC000, 0xA000000000000000u), kZero, kDown, R(0xC000, 0xC000000000000000u),
       checker::kPrecision},
      {"-2.5 toward zero", Op::kRound, R(0xC000, 0xA000000000000000u), kZero, kTowardZero, R(0xC000, kTop),
       checker::kPrecision},
      {"-0.5 up", Op::kRound, R(0xBFFE, kTop), kZero, kUp, kMinusZero, checker::kPrecision},
      {"3 stays", Op::kRound, kThree, kZero, kDown, kThree, 0},
      {"2^63 + 1 stays", Op::kRound, big_odd, kZero, kDown, big_odd, 0},
  };
  for (const Case& c : cases) {
    const checker::SoftResult result = Apply(c.op, c.a, c.b, c.control);
    EXPECT_EQ(Show(result.value), Show(c.value)) << c.what;
    EXPECT_EQ(result.raised, c.raised) << c.what;
  }
}

TEST(SoftRealTest, LoadStoreAbsAndCompare) {
  struct Load {
    int64_t value;
    SoftReal bits;
  };
  // A 64-bit significand holds any int64_t exactly, so a load takes no control word. INT64_MAX is
  // 63 ones, shifted left once to bring its top bit to bit 63, with exponent 0x3FFF + 62 = 0x403D.
  const Load loads[] = {{0, kZero},
                        {1, kOne},
                        {-1, kMinusOne},
                        {3, kThree},
                        {INT64_MIN, R(0xC03E, kTop)},
                        {INT64_MAX, R(0x403D, ~uint64_t{0} << 1)}};
  for (const Load& l : loads) EXPECT_EQ(Show(checker::SoftLoadInt64(l.value)), Show(l.bits)) << l.value;

  struct Store {
    SoftReal a;
    uint16_t control;
    int64_t value;
    uint16_t raised;
  };
  // INT64_MIN is also what a masked invalid store writes, so -2^63 itself and a value that does
  // not fit differ only in the flag. The range is judged after rounding: 2^63 - 0.5 fits when cut
  // to INT64_MAX, but to nearest it ties to the even 2^63, one too large.
  const Store stores[] = {
      {R(0x403D, ~uint64_t{0}), kTowardZero, INT64_MAX, checker::kPrecision},  // 2^63 - 0.5
      {R(0x403D, ~uint64_t{0}), kNearest, INT64_MIN, checker::kInvalidOperation},       // rounds to 2^63
      {R(0x403E, kTop), kNearest, INT64_MIN, checker::kInvalidOperation},               // 2^63
      {R(0xC03E, kTop), kNearest, INT64_MIN, 0},                               // -2^63 fits
      {R(0x4000, 0xA000000000000000u), kDown, 2, checker::kPrecision},
      {R(0xC000, 0xA000000000000000u), kDown, -3, checker::kPrecision},
      {kInfinity, kNearest, INT64_MIN, checker::kInvalidOperation},
      {R(0x7FFF, 0xC000000000000000u), kNearest, INT64_MIN, checker::kInvalidOperation},
      {R(0x0000, 1), kUp, 1, checker::kPrecision},  // a denormal raises no flag of its own
      {kMinusZero, kCount, 0, 0},
  };
  for (const Store& s : stores) {
    const checker::SoftInteger stored = checker::SoftStoreInt64(s.a, s.control);
    EXPECT_EQ(stored.value, s.value) << Show(s.a);
    EXPECT_EQ(stored.raised, s.raised) << Show(s.a);
    EXPECT_TRUE(stored.stored);
  }
  // With the invalid operation unmasked nothing is written, so stored has to be looked at before
  // value is used.
  EXPECT_FALSE(checker::SoftStoreInt64(kInfinity, kCount).stored);

  // The absolute value clears the sign bit and nothing else: this signaling NaN stays signaling,
  // where an addition would set bit 62 to quiet it.
  EXPECT_EQ(Show(checker::SoftAbs(R(0xFFFF, kTop | 1))), Show(R(0x7FFF, kTop | 1)));
  EXPECT_EQ(Show(checker::SoftAbs(kMinusZero)), Show(kZero));

  struct Compare {
    SoftReal a, b;
    checker::SoftOrder order;
    uint16_t raised;
  };
  const SoftReal near_zero = R(0x3FDA, 0xAFEBFF0BCB24AAFFu);
  // Zeros compare equal whatever their signs, and a denormal raises its flag yet still has an
  // order. Even a quiet NaN raises the invalid operation here, unlike in arithmetic, where among
  // NaNs only a signaling one does.
  const Compare compares[] = {
      {kZero, kMinusZero, checker::SoftOrder::kEqual, 0},
      {kMinusOne, kOne, checker::SoftOrder::kLess, 0},
      {kZero, near_zero, checker::SoftOrder::kLess, 0},
      {kOne, near_zero, checker::SoftOrder::kGreater, 0},
      {R(0x8000, 1), kZero, checker::SoftOrder::kLess, checker::kDenormal},
      {kInfinity, kLargest, checker::SoftOrder::kGreater, 0},
      {kOne, R(0x7FFF, 0xC000000000000000u), checker::SoftOrder::kUnordered, checker::kInvalidOperation},
  };
  for (const Compare& c : compares) {
    const checker::SoftComparison result = checker::SoftCompare(c.a, c.b);
    EXPECT_EQ(result.order, c.order) << Show(c.a) << " " << Show(c.b);
    EXPECT_EQ(result.raised, c.raised) << Show(c.a) << " " << Show(c.b);
  }
}

#if defined(__x86_64__) || defined(__i386__)

// Operands at every class boundary of the format and around the count's
// values.
std::vector<SoftReal> GridOperands() {
  std::vector<SoftReal> values;
  const SoftReal magnitudes[] = {
      kZero,
      R(0x0000, 1),                       // the smallest denormal
      R(0x0000, 0x7FFFFFFFFFFFFFFFu),     // the largest denormal
      R(0x0000, kTop),                    // pseudo-denormal
      R(0x0000, 0xC000000000000000u),     // pseudo-denormal
      kSmallestNormal,
      R(0x0001, ~uint64_t{0}),
      R(0x0040, kTop | 1),                // a product of two of these underflows
      kHalf,
      kOne,
      R(0x3FFF, kTop | 1),
      R(0x3FFF, ~uint64_t{0}),
      kThree,
      R(0x401D, 0x874A7F0400000000u),     // F(45)
      R(0x403E, kTop | 1),
      R(0x403D, ~uint64_t{0}),
      R(0x3FDA, 0xAFEBFF0BCB24AAFFu),     // 1.0E-11
      R(0x7FFD, kTop),
      kLargest,
      kInfinity,
      R(0x7FFF, 0xC000000000000000u),     // quiet NaN
      R(0x7FFF, 0xC000000000000001u),
      R(0x7FFF, kTop | 1),                // signaling NaN
      R(0x7FFF, kTop | 2),
      R(0x7FFF, 0),                       // pseudo-infinity
      R(0x7FFF, 0x4000000000000000u),     // pseudo-NaN
      R(0x4000, 0x4000000000000000u),     // unnormal
      R(0x0001, 0),                       // unnormal zero
  };
  for (const SoftReal& m : magnitudes) {
    values.push_back(m);
    // No magnitude above has bit 15 set, so setting it gives a second, distinct operand, for zeros
    // and NaNs too: 28 entries make 56 operands.
    values.push_back(R(static_cast<uint16_t>(m.sign_exponent | 0x8000u), m.significand));
  }
  return values;
}

std::vector<uint16_t> GridControlWords() {
  std::vector<uint16_t> words;
  for (uint32_t rounding = 0; rounding < 4; ++rounding) {
    // Precision control has two bits: 0, 2 and 3 select 24, 53 and 64 bits, and 1 is reserved, so
    // it is left out.
    for (const uint32_t precision : {0u, 2u, 3u}) {
      // A set bit masks its exception. In order: all masked, none masked, only denormal and
      // precision masked, then all but one masked, the one left out being denormal, underflow and
      // precision in turn.
      for (const uint32_t masks : {0x3Fu, 0x00u, 0x22u, 0x3Du, 0x2Fu, 0x1Fu}) {
        // Bit 6 is reserved and kept set. Rounding 0, precision 3 and masks 0x3F give 0x0040 |
        // 0x0300 | 0x003F = 0x037F, which is kNearest.
        words.push_back(static_cast<uint16_t>(0x0040u | rounding << 10 | precision << 8 | masks));
      }
    }
  }
  return words;
}

TEST(SoftRealTest, MatchesTheUnitOverTheGrid) {
  const std::vector<SoftReal> values = GridOperands();
  const std::vector<uint16_t> words = GridControlWords();
  int64_t failures = 0;
  for (const uint16_t control : words) {
    for (const SoftReal& a : values) {
      for (const SoftReal& b : values) {
        // Entry i here and in ops must be the same operation, as the loop pairs them by index.
        // With 56 operands and 72 control words that makes 56 * 56 * 72 * 4 = 903168 results to
        // compare.
        const probe::Outcome units[] = {probe::Add(a, b, control), probe::Sub(a, b, control),
                                        probe::Mul(a, b, control), probe::Div(a, b, control)};
        const Op ops[] = {Op::kAdd, Op::kSub, Op::kMul, Op::kDiv};
        for (int i = 0; i < 4; ++i) {
          const checker::SoftResult soft = Apply(ops[i], a, b, control);
          if (soft.value == units[i].value && soft.raised == units[i].raised) continue;
          // One mistake can show in thousands of places, so only the first 20 are printed. The
          // rest are still counted, and the check at the end gives the total.
          if (++failures > 20) continue;
          ADD_FAILURE() << "op " << i << " control " << std::hex << control << " a " << Show(a) << " b " << Show(b)
                        << ": soft " << Show(soft.value) << " " << soft.raised << ", unit " << Show(units[i].value)
                        << " " << units[i].raised;
        }
        const checker::SoftComparison compared = checker::SoftCompare(a, b);
        const probe::CompareOutcome unit_compared = probe::Compare(a, b, control);
        EXPECT_EQ(compared.raised, unit_compared.raised) << Show(a) << " " << Show(b);
        // Where the control word unmasks what was raised, processors need
        // not write the flags: the trap that follows is what counts.
        if ((compared.raised & ~control & (checker::kInvalidOperation | checker::kDenormal)) == 0) {
          // Flags share bit positions with their masks, so & ~control keeps what is raised and
          // unmasked. A denormal operand under masks 0x3D, for one, skips this order check but not
          // the flag check above.
          EXPECT_EQ(compared.order, unit_compared.order) << Show(a) << " " << Show(b);
        }
      }
      const checker::SoftResult rounded = checker::SoftRoundToInteger(a, control);
      const probe::Outcome unit_rounded = probe::RoundToInteger(a, kZero, control);
      EXPECT_EQ(Show(rounded.value), Show(unit_rounded.value)) << Show(a) << " " << control;
      EXPECT_EQ(rounded.raised, unit_rounded.raised) << Show(a) << " " << control;
      EXPECT_EQ(Show(checker::SoftAbs(a)), Show(probe::Abs(a, kZero, control).value));
      // Handed to the probe so that a store the unit withholds shows as this pattern coming back.
      // The soft side has no value to compare then, and the check below uses the pattern in its
      // place.
      constexpr int64_t kUntouched = 0x5A5A5A5A5A5A5A5A;
      const checker::SoftInteger stored = checker::SoftStoreInt64(a, control);
      const probe::IntegerOutcome unit_stored = probe::StoreInt64(a, control, kUntouched);
      EXPECT_EQ(stored.raised, unit_stored.raised) << Show(a) << " " << control;
      EXPECT_EQ(stored.stored ? stored.value : kUntouched, unit_stored.value) << Show(a) << " " << control;
    }
  }
  EXPECT_EQ(failures, 0);
}

#endif

}  // namespace
