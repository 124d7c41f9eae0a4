// The expected number of pairs, by a closed form over a table of Fibonacci
// numbers evaluated on the x87 unit in 80-bit extended precision: two floored
// quotients, their distance, and a correction of one when a divisibility test
// comes out exact.
#pragma once

#include <cstdint>

namespace checker {

// Initialises the x87 unit and sets its control word to 0F62: rounding toward
// zero, 64-bit precision, invalid operation, zero divide, overflow and
// underflow unmasked (they trap, SIGFPE), denormal operand and precision
// masked. ExpectedPairCount relies on it.
void SetUpFloatingPoint();

// The number of pairs (a[1], a[2]) of positive integers that make a[N] = M,
// for N other than 3 (the driver's rule): the closed form for N from 4 to 47,
// 0 from 48 on (F(48) exceeds every M) and for M = 0. For N below 3 the
// formula divides by F(0) = 0, which traps and so ends the checker; N = 3,
// whose formula would reach before the table, is treated alike.
uint32_t ExpectedPairCount(uint16_t n, uint32_t m);

}  // namespace checker
