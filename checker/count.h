// The expected number of pairs: for N = 3 a rule of its own, for every other
// N a closed form over a table of Fibonacci numbers evaluated in the x87
// unit's 80-bit extended precision (two floored quotients, their distance,
// and a correction of one when a divisibility test comes out exact); and the
// replay that checks an answer's pair.
//
// The closed form runs on one of two engines that compute the same bits: the
// x87 unit's own instructions (x86 hosts) or the software operations of
// soft_real.h (every host). ExpectedPairCount uses the x87 unit where there
// is one, unless the build asks for the software engine
// (KORVALE_SOFT_X87). An unmasked exception ends the count by SIGFPE on
// either engine: the unit's trap, or the software engine's raise.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define KORVALE_HAS_X87 1
#else
#define KORVALE_HAS_X87 0
#endif

namespace checker {

// The control word the closed form runs under: rounding toward zero, 64-bit
// precision, invalid operation, zero divide, overflow and underflow unmasked
// (each ends the count by SIGFPE), denormal operand and precision masked.
inline constexpr uint16_t kCountControlWord = 0x0F62;

// Sets an x87 unit up for the x87 engine: initialised, then its control word
// made kCountControlWord. Nothing to do on a host without one.
void SetUpFloatingPoint();

// The true number of pairs: for N = 3 every split of M into two positive
// parts, M - 1 (0 for M = 0); for other N, ExpectedPairCount.
uint32_t ExpectedCount(uint16_t n, uint32_t m);

// The number of pairs (a[1], a[2]) of positive integers that make a[N] = M,
// for N other than 3: the closed form for N from 4 to 47, 0 from 48 on
// (F(48) exceeds every M) and for M = 0. For N below 3 the formula divides
// by F(0) = 0: a zero divide (an invalid operation for M = 0) that ends the
// checker as a floating-point trap does; N = 3, whose formula would reach
// before the table, is treated alike. Reentrant: each call has its own
// table. The x87 engine needs SetUpFloatingPoint on the calling thread.
uint32_t ExpectedPairCount(uint16_t n, uint32_t m);

// The closed form on each engine.
uint32_t SoftPairCount(uint16_t n, uint32_t m);
#if KORVALE_HAS_X87
uint32_t X87PairCount(uint16_t n, uint32_t m);
#endif

// Whether the sequence from a[1] = first, a[2] = second, both at least 1,
// reaches M at index N (N at least 2), its terms taken as exact integers.
bool ReachesTarget(uint16_t n, uint32_t first, uint32_t second, uint32_t m);

}  // namespace checker
