#include "checker/count.h"

#include <cfloat>

#if !(defined(__x86_64__) || defined(__i386__)) || LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#error "The expected count runs on the x87 unit: long double must be its 80-bit extended format."
#endif

namespace checker {

namespace {

// An x87 extended real: 64-bit significand, 15-bit exponent, sign.
using Extended = long double;

// Every operation on extended reals below is one volatile asm statement, so
// that the compiler can neither fold a step nor move it across the
// control-word changes of Floor; values pass between the statements only as
// exact copies of the 80-bit format. Each statement that can trap ends with
// FWAIT, so that an unmasked exception traps within the step that raised it.

Extended LoadInt64(const int64_t& value) {
  Extended result;
  asm volatile("fildll %1" : "=t"(result) : "m"(value));
  return result;
}

// The integer value of `x`, stored toward zero (the rounding in force).
int64_t StoreInt64(Extended x) {
  int64_t value;
  asm volatile("fistpll %0\n\tfwait" : "=m"(value) : "t"(x) : "st");
  return value;
}

// One arithmetic instruction with st(0) = a as destination and st(1) = b as
// source: a + b, a - b, a * b, a / b.
#define CHECKER_X87_ARITHMETIC(name, instruction)                                      \
  Extended name(Extended a, Extended b) {                                              \
    asm volatile(instruction " %%st(1), %%st\n\tfwait" : "=t"(a) : "0"(a), "u"(b)); \
    return a;                                                                          \
  }
CHECKER_X87_ARITHMETIC(Add, "fadd")
CHECKER_X87_ARITHMETIC(Sub, "fsub")
CHECKER_X87_ARITHMETIC(Mul, "fmul")
CHECKER_X87_ARITHMETIC(Div, "fdiv")
#undef CHECKER_X87_ARITHMETIC

Extended Abs(Extended a) {
  asm volatile("fabs" : "=t"(a) : "0"(a));
  return a;
}

bool Less(Extended a, Extended b) {
  bool below;
  asm volatile("fcomi %%st(1), %%st\n\tfwait" : "=@ccb"(below) : "t"(a), "u"(b));
  return below;
}

// Rounds down to an integral value: the control word's bit 11 is cleared
// (rounding toward zero becomes rounding down) for FRNDINT and set again.
// Rounding toward zero must be in force on entry, and is on return.
Extended Floor(Extended x) {
  uint16_t saved;
  uint16_t changed;
  asm volatile(
      "fnstcw %1\n\t"
      "movw %1, %%ax\n\t"
      "andw $0xF7FF, %%ax\n\t"
      "movw %%ax, %2\n\t"
      "fldcw %2\n\t"
      "frndint\n\t"
      "orw $0x0800, %%ax\n\t"
      "movw %%ax, %2\n\t"
      "fldcw %2\n\t"
      "fwait"
      : "=t"(x), "=m"(saved), "=m"(changed)
      : "0"(x)
      : "ax", "cc");
  return x;
}

// The stored constants, bit for bit in the 80-bit format.
struct ExtendedBits {
  uint64_t significand;
  uint16_t sign_exponent;
};
constexpr ExtendedBits kStoredZero{0, 0};
constexpr ExtendedBits kStoredOne{0x8000000000000000u, 0x3FFFu};
// 1.0E-11: the comparison with it tests an exact non-negative integer
// remainder for 0.
constexpr ExtendedBits kNearZero{0xAFEBFF0BCB24AAFFu, 0x3FDAu};

Extended Load(const ExtendedBits& stored) {
  Extended result;
  asm volatile("fldt %1" : "=t"(result) : "m"(stored));
  return result;
}

Extended NearZero() { return Load(kNearZero); }

// T[0..46] = F(0)..F(46), exact: F(46) is below 2^31. Index 46 serves N = 47.
constexpr uint16_t kTableSize = 47;
Extended fib_table[kTableSize];

void FibTable() {
  fib_table[0] = Load(kStoredZero);
  fib_table[1] = Load(kStoredOne);
  for (uint16_t i = 2; i < kTableSize; ++i) fib_table[i] = Add(fib_table[i - 1], fib_table[i - 2]);
}

}  // namespace

void SetUpFloatingPoint() {
  uint16_t control = 0;
  asm volatile("fninit\n\tfnstcw %0"
               : "=m"(control)
               :
               : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  control = static_cast<uint16_t>((control | 0x0C00u) & 0xFFE2u);
  asm volatile("fldcw %0" : : "m"(control));
}

uint32_t ExpectedPairCount(uint16_t n, uint32_t m) {
  FibTable();
  const int64_t wide_m = m;
  const Extended real_m = LoadInt64(wide_m);
  if (n < 4) {
    // Zero divide (invalid operation for M = 0): the trap ends the checker.
    // Only with the trap masked, never in the checker, is the count 0.
    static_cast<void>(Div(real_m, fib_table[0]));
    return 0;
  }
  // From N = 48 on even a[1] = a[2] = 1 gives a[N] = F(N) above every M.
  // For M = 0 the formula's correction would wrap the count to 4294967295.
  if (n > kTableSize || m == 0) return 0;

  const Extended p = Mul(fib_table[n - 3], real_m);
  const Extended q = Mul(fib_table[n - 4], real_m);
  const Extended u = Floor(Div(p, fib_table[n - 1]));
  const Extended v = Floor(Div(q, fib_table[n - 2]));
  uint32_t count = static_cast<uint32_t>(static_cast<uint64_t>(StoreInt64(Abs(Sub(u, v)))));

  // When the product of the index's parity divides exactly, the distance of
  // the floors counts one pair too many.
  const Extended r = n % 2 == 1 ? Sub(q, Mul(fib_table[n - 2], v)) : Sub(p, Mul(fib_table[n - 1], u));
  if (Less(r, NearZero())) --count;
  return count;
}

}  // namespace checker
