// The x87 unit itself, one instruction at a time under a given control word,
// for comparison with the software operations: each probe loads the operands
// as they are (80-bit loads raise nothing), runs the instruction, reads the
// exception flags with a non-waiting store of the status word, clears them
// so that no trap is delivered, takes the result and resets the unit to the
// control word it found.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <cstdint>

#include "checker/soft_real.h"

namespace probe {

using checker::SoftReal;

struct Outcome {
  SoftReal value;
  uint16_t raised;
};

// st(0) = a, st(1) = b; INSTRUCTION leaves its result in st(0).
#define KORVALE_PROBE_X87_BINARY(name, instruction)                                            \
  inline Outcome name(SoftReal a, SoftReal b, uint16_t control) {                              \
    Outcome outcome{};                                                                         \
    uint16_t saved = 0;                                                                        \
    uint16_t status = 0;                                                                       \
    asm volatile(                                                                              \
        "fnstcw %[saved]\n\t"                                                                  \
        "fnclex\n\t"                                                                           \
        "fldcw %[control]\n\t"                                                                 \
        "fldt %[b]\n\t"                                                                        \
        "fldt %[a]\n\t" instruction "\n\t"                                                     \
        "fnstsw %[status]\n\t"                                                                 \
        "fnclex\n\t"                                                                           \
        "fstpt %[result]\n\t"                                                                  \
        "fninit\n\t"                                                                           \
        "fldcw %[saved]"                                                                       \
        : [saved] "=m"(saved), [status] "=m"(status), [result] "=m"(outcome.value)             \
        : [control] "m"(control), [a] "m"(a), [b] "m"(b)                                       \
        : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");      \
    outcome.raised = static_cast<uint16_t>(status & checker::kAllExceptions);                  \
    return outcome;                                                                            \
  }
KORVALE_PROBE_X87_BINARY(Add, "fadd %%st(1), %%st")
KORVALE_PROBE_X87_BINARY(Sub, "fsub %%st(1), %%st")
KORVALE_PROBE_X87_BINARY(Mul, "fmul %%st(1), %%st")
KORVALE_PROBE_X87_BINARY(Div, "fdiv %%st(1), %%st")
KORVALE_PROBE_X87_BINARY(RoundToInteger, "frndint")
KORVALE_PROBE_X87_BINARY(Abs, "fabs")
#undef KORVALE_PROBE_X87_BINARY

struct IntegerOutcome {
  int64_t value;  // `untouched` when nothing was stored
  uint16_t raised;
};

inline IntegerOutcome StoreInt64(SoftReal a, uint16_t control, int64_t untouched) {
  IntegerOutcome outcome{untouched, 0};
  uint16_t saved = 0;
  uint16_t status = 0;
  asm volatile(
      "fnstcw %[saved]\n\t"
      "fnclex\n\t"
      "fldcw %[control]\n\t"
      "fldt %[a]\n\t"
      "fistpll %[value]\n\t"
      "fnstsw %[status]\n\t"
      "fninit\n\t"
      "fldcw %[saved]"
      : [saved] "=m"(saved), [status] "=m"(status), [value] "+m"(outcome.value)
      : [control] "m"(control), [a] "m"(a)
      : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  outcome.raised = static_cast<uint16_t>(status & checker::kAllExceptions);
  return outcome;
}

struct CompareOutcome {
  checker::SoftOrder order;
  uint16_t raised;
};

// FCOMI st(0) = a with st(1) = b: ZF, PF, CF 000 greater, 001 less, 100
// equal, 111 unordered.
inline CompareOutcome Compare(SoftReal a, SoftReal b, uint16_t control) {
  uint16_t saved = 0;
  uint16_t status = 0;
  uint8_t zero = 0, parity = 0, carry = 0;
  asm volatile(
      "fnstcw %[saved]\n\t"
      "fnclex\n\t"
      "fldcw %[control]\n\t"
      "fldt %[b]\n\t"
      "fldt %[a]\n\t"
      "fcomi %%st(1), %%st\n\t"
      "setz %[zero]\n\t"
      "setp %[parity]\n\t"
      "setc %[carry]\n\t"
      "fnstsw %[status]\n\t"
      "fninit\n\t"
      "fldcw %[saved]"
      : [saved] "=m"(saved), [status] "=m"(status), [zero] "=m"(zero), [parity] "=m"(parity), [carry] "=m"(carry)
      : [control] "m"(control), [a] "m"(a), [b] "m"(b)
      : "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  checker::SoftOrder order = checker::SoftOrder::kGreater;
  if (parity != 0) {
    order = checker::SoftOrder::kUnordered;
  } else if (zero != 0) {
    order = checker::SoftOrder::kEqual;
  } else if (carry != 0) {
    order = checker::SoftOrder::kLess;
  }
  return CompareOutcome{order, static_cast<uint16_t>(status & checker::kAllExceptions)};
}

}  // namespace probe

#endif
