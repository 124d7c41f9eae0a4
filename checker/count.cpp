#include "checker/count.h"

#include <csignal>
#include <cstdlib>

#include "checker/soft_real.h"
#include "task/task.h"

#if KORVALE_HAS_X87
#include <cfloat>
#if LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384
#error "The x87 engine holds its values as long double, which must be the unit's 80-bit extended format."
#endif
#endif

namespace checker {

namespace {

// T[0..46] = F(0)..F(46), exact: F(46) is below 2^31. Index 46 serves the
// last index with a pair, 47.
constexpr uint16_t kTableSize = task::kLastIndexBelowUint32;

// The stored constants, bit for bit in the 80-bit format.
constexpr SoftReal kStoredZero{0, 0};
constexpr SoftReal kStoredOne{kIntegerBit, kExponentBias};
// 1.0E-11: the comparison with it tests an exact non-negative integer
// remainder for 0.
constexpr SoftReal kNearZero{0xAFEBFF0BCB24AAFFu, 0x3FDAu};

// The floors round down: the count's control word with that rounding in
// place of rounding toward zero.
constexpr uint16_t kFloorControlWord = static_cast<uint16_t>((kCountControlWord & ~kRoundingField) | kRoundDown);

// ANDed into a control word, clears the masks of the four exceptions the
// count ends on.
constexpr uint16_t kUnmaskTraps = static_cast<uint16_t>(~(kInvalidOperation | kZeroDivide | kOverflow | kUnderflow));

// ---- The software engine -------------------------------------------------

// The table's sums depend on nothing at run time, and the fast sums are
// constexpr: the compiler makes the table once, with the very operations a
// fill at run time would use, and each call of the software engine reads it.
struct SoftTable {
  SoftReal terms[kTableSize];
};

KORVALE_TABLE_CONSTEXPR SoftTable MakeSoftTable() {
  SoftTable table{};
  table.terms[0] = kStoredZero;
  table.terms[1] = kStoredOne;
  for (uint16_t i = 2; i < kTableSize; ++i) {
    // Exact sums below 2^31 raise nothing (checked below).
    table.terms[i] = SoftAdd(table.terms[i - 1], table.terms[i - 2], kCountControlWord).value;
  }
  return table;
}

#if __cplusplus >= 201402L
constexpr SoftTable kSoftTable = MakeSoftTable();

// Whether each term is F(i), bit for bit as the unit loads the integer.
constexpr bool HoldsFibonacciNumbers(const SoftTable& table) {
  if (!(table.terms[0] == kStoredZero)) return false;
  for (uint16_t i = 1; i < kTableSize; ++i) {
    const uint64_t f = task::Fib(i);
    const int32_t zeros = soft_fast::LeadingZeros(f);
    const SoftReal exact{f << zeros, static_cast<uint16_t>(kExponentBias + 63 - zeros)};
    if (!(table.terms[i] == exact)) return false;
  }
  return true;
}
static_assert(HoldsFibonacciNumbers(kSoftTable), "the software additions make the Fibonacci table exactly");
#else
// Made by the very sums that the builds from C++14 on check while compiling.
const SoftTable kSoftTable = MakeSoftTable();
#endif

// Each result's flags are checked as the unit's trap would: one unmasked
// exception ends the checker.
struct SoftEngine {
  using Real = SoftReal;

  // An unmasked exception ends the count as the unit's trap does, by
  // SIGFPE: the program's own end for it runs (the checker's is
  // checker/console.h's), and the count never knows whose. Where SIGFPE is
  // ignored, a handler returns or the raise fails, the count cannot go on.
  static void EndOnUnmasked(uint16_t raised) {
    if ((raised & ~kCountControlWord & kAllExceptions) != 0) {
      (void)std::raise(SIGFPE);
      std::abort();
    }
  }
  static Real Checked(const SoftResult& result) {
    EndOnUnmasked(result.raised);
    return result.value;
  }
  static const Real* FibTable(Real (&)[kTableSize]) { return kSoftTable.terms; }
  static Real LoadInt64(int64_t value) { return SoftLoadInt64(value); }
  static Real Sub(Real a, Real b) { return Checked(SoftSub(a, b, kCountControlWord)); }
  static Real Mul(Real a, Real b) { return Checked(SoftMul(a, b, kCountControlWord)); }
  static Real Div(Real a, Real b) { return Checked(SoftDiv(a, b, kCountControlWord)); }
  static Real Abs(Real a) { return SoftAbs(a); }
  // Rounding down in place of toward zero.
  static Real Floor(Real a) { return Checked(SoftRoundToInteger(a, kFloorControlWord)); }
  static int64_t StoreInt64(Real a) {
    const SoftInteger stored = SoftStoreInt64(a, kCountControlWord);
    EndOnUnmasked(stored.raised);
    return stored.value;
  }
  static bool Less(Real a, Real b) {
    const SoftComparison comparison = SoftCompare(a, b);
    EndOnUnmasked(comparison.raised);
    return comparison.order == SoftOrder::kLess;
  }
  static Real NearZero() { return kNearZero; }
};

// ---- The x87 engine ------------------------------------------------------

#if KORVALE_HAS_X87
// Every operation on extended reals is one volatile asm statement, so that
// the compiler can neither fold a step nor move it across the control-word
// changes of Floor; values pass between the statements only as exact copies
// of the 80-bit format. Each statement that can trap ends with FWAIT, so
// that an unmasked exception traps within the step that raised it.
struct X87Engine {
  using Real = long double;

  static Real LoadInt64(const int64_t& value) {
    Real result;
    asm volatile("fildll %1" : "=t"(result) : "m"(value));
    return result;
  }

  // The integer value of `x`, stored toward zero (the rounding in force).
  static int64_t StoreInt64(Real x) {
    int64_t value;
    asm volatile("fistpll %0\n\tfwait" : "=m"(value) : "t"(x) : "st");
    return value;
  }

  // One arithmetic instruction with st(0) = a as destination and st(1) = b as
  // source: a - b, a * b, a / b.
#define KORVALE_X87_ARITHMETIC(name, instruction)                                      \
  static Real name(Real a, Real b) {                                                   \
    asm volatile(instruction " %%st(1), %%st\n\tfwait" : "=t"(a) : "0"(a), "u"(b)); \
    return a;                                                                          \
  }
  KORVALE_X87_ARITHMETIC(Sub, "fsub")
  KORVALE_X87_ARITHMETIC(Mul, "fmul")
  KORVALE_X87_ARITHMETIC(Div, "fdiv")
#undef KORVALE_X87_ARITHMETIC

  static Real Abs(Real a) {
    asm volatile("fabs" : "=t"(a) : "0"(a));
    return a;
  }

  static bool Less(Real a, Real b) {
    bool below;
    asm volatile("fcomi %%st(1), %%st\n\tfwait" : "=@ccb"(below) : "t"(a), "u"(b));
    return below;
  }

  // Rounds down to an integral value: FRNDINT under kFloorControlWord,
  // then the control word that was in force again.
  static Real Floor(Real x) {
    uint16_t saved;
    asm volatile(
        "fnstcw %1\n\t"
        "fldcw %2\n\t"
        "frndint\n\t"
        "fldcw %1\n\t"
        "fwait"
        : "=t"(x), "=m"(saved)
        : "m"(kFloorControlWord), "0"(x)
        : "cc");
    return x;
  }

  static Real Load(const SoftReal& stored) {
    Real result;
    asm volatile("fldt %1" : "=t"(result) : "m"(stored));
    return result;
  }

  static Real NearZero() { return Load(kNearZero); }

  static const Real* FibTable(Real (&table)[kTableSize]) {
    table[0] = Load(kStoredZero);
    table[1] = Load(kStoredOne);
    // Each term is the sum of the two before it, both kept on the register
    // stack: a term stored in the 80-bit format and loaded straight back
    // would wait for its store on every step. The sums are exact integers,
    // below 2^31, and cannot trap.
    Real* term = &table[2];
    Real* const end = &table[kTableSize];
    asm volatile(
        "fldt %[first]\n\t"         // T[0]
        "fldt %[second]\n\t"        // T[1], T[0]
        "1:\n\t"
        "fadd %%st, %%st(1)\n\t"    // T[i-1], T[i]
        "fxch %%st(1)\n\t"          // T[i], T[i-1]
        "fld %%st(0)\n\t"
        "fstpt (%[term])\n\t"
        "add %[size], %[term]\n\t"
        "cmp %[end], %[term]\n\t"
        "jne 1b\n\t"
        "fstp %%st(0)\n\t"
        "fstp %%st(0)\n\t"
        "fwait"
        : [term] "+r"(term)
        : [end] "r"(end), [first] "m"(table[0]), [second] "m"(table[1]), [size] "i"(sizeof(Real))
        : "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    return table;
  }
};
#endif

// ---- The closed form, once for both --------------------------------------

template <class Engine>
uint32_t PairCountOn(uint16_t n, uint32_t m) {
  using Real = typename Engine::Real;
  Real room[kTableSize];
  const Real* const table = Engine::FibTable(room);
  const int64_t wide_m = m;
  const Real real_m = Engine::LoadInt64(wide_m);
  if (n < 4) {
    // Zero divide (invalid operation for M = 0): the trap ends the checker.
    // Only with the trap masked, never in the checker, is the count 0.
    static_cast<void>(Engine::Div(real_m, table[0]));
    return 0;
  }
  // From N = 48 on even a[1] = a[2] = 1 gives a[N] = F(N) above every M.
  // For M = 0 the formula's correction would wrap the count to 4294967295.
  if (n > kTableSize || m == 0) return 0;

  const Real p = Engine::Mul(table[n - 3], real_m);
  const Real q = Engine::Mul(table[n - 4], real_m);
  const Real u = Engine::Floor(Engine::Div(p, table[n - 1]));
  const Real v = Engine::Floor(Engine::Div(q, table[n - 2]));
  uint32_t count = static_cast<uint32_t>(static_cast<uint64_t>(Engine::StoreInt64(Engine::Abs(Engine::Sub(u, v)))));

  // When the product of the index's parity divides exactly, the distance of
  // the floors counts one pair too many.
  const Real r = n % 2 == 1 ? Engine::Sub(q, Engine::Mul(table[n - 2], v)) : Engine::Sub(p, Engine::Mul(table[n - 1], u));
  if (Engine::Less(r, Engine::NearZero())) --count;
  return count;
}

}  // namespace

void SetUpFloatingPoint() {
#if KORVALE_HAS_X87
  uint16_t control = 0;
  asm volatile("fninit\n\tfnstcw %0"
               : "=m"(control)
               :
               : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  // From the initial 037F: rounding toward zero, the four exceptions
  // unmasked.
  static_assert(((0x037Fu | kRoundTowardZero) & kUnmaskTraps) == kCountControlWord,
                "the set-up makes the count's control word");
  control = static_cast<uint16_t>((control | kRoundTowardZero) & kUnmaskTraps);
  asm volatile("fldcw %0" : : "m"(control));
#endif
}

uint32_t SoftPairCount(uint16_t n, uint32_t m) { return PairCountOn<SoftEngine>(n, m); }

#if KORVALE_HAS_X87
uint32_t X87PairCount(uint16_t n, uint32_t m) { return PairCountOn<X87Engine>(n, m); }
#endif

uint32_t ExpectedPairCount(uint16_t n, uint32_t m) {
#if KORVALE_HAS_X87 && !defined(KORVALE_SOFT_X87)
  return X87PairCount(n, m);
#else
  return SoftPairCount(n, m);
#endif
}

uint32_t ExpectedCount(uint16_t n, uint32_t m) {
  if (n == 3) return m == 0 ? 0 : m - 1;
  return ExpectedPairCount(n, m);
}

bool ReachesTarget(uint16_t n, uint32_t first, uint32_t second, uint32_t m) {
  uint64_t before = first;
  uint64_t term = second;
  for (uint32_t i = 3; i <= n; ++i) {
    const uint64_t next = task::NextTerm(before, term);
    // The terms only grow: one above M never comes back to it. Stopping
    // here also keeps every term exact, far below 2^64, for any N.
    if (next > m) return false;
    before = term;
    term = next;
  }
  return term == m;
}

}  // namespace checker
