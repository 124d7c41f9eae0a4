// The solver's arithmetic: the coefficients A = F(N-2) and B = F(N-1) by the
// two coefficient loops, the recursive extended Euclidean algorithm, and the
// count of positive solutions of A * a[1] + B * a[2] = M with the one of
// smallest a[1]. Cells are 64 bits wide, so that every product stays exact
// for every N and every M the reader accepts.
#pragma once

#include <cstdint>

#include "solver/text.h"

namespace solver {

struct Coefficients {
  int64_t a;  // F(N-2), 0 for N below 3
  int64_t b;  // F(N-1), 1 for N below 3
};

// The two coefficient loops for I = 3 to N. They stop at index 47: from
// there on F(N) exceeds every M the reader accepts, so no positive pair
// exists and the coefficients of index 47 give the same empty answer while
// staying exact, for any N up to 2147483647.
Coefficients ComputeCoefficients(int32_t n);

// The cells the recursion rewrites: the Bezout coefficients X and Y.
struct GcdCells {
  int64_t x;
  int64_t y;
};

// Returns gcd(a, b) and leaves a * X + b * Y = gcd in `cells`; the caller
// presets X = Y = 1.
int64_t ExtGcd(int64_t a, int64_t b, GcdCells& cells);

enum class CountEnd {
  kCounted,       // count (and, when it is not 0, the pair) found
  kDivisionFault  // a division by zero (N below 3): run-time error 200 at `fault`
};

struct PairCount {
  CountEnd end;
  int64_t count;
  int64_t first;   // a[1] of the pair with the smallest a[1]
  int64_t second;  // its a[2]
  Location fault;
};

// The count: one solution by ExtGcd, the family of all solutions, and the
// range of its parameter with both values at least 1.
// The coefficients ComputeCoefficients gives are consecutive Fibonacci
// numbers, or 0 and 1 for N below 3: their gcd is always 1, so M is always a
// multiple of it and the one division that can fault is the last, by A = 0.
PairCount CountPairs(Coefficients coefficients, int64_t m);

}  // namespace solver
