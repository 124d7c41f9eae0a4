// An exact integer count of the pairs (a[1], a[2]), both at least 1, with
// A * a[1] + B * a[2] = M for A = F(N-2) and B = F(N-1), made without the
// extended Euclidean algorithm and without floating point, and cheap enough
// to walk every M of a range: one step costs a few additions and compares.
//
// For N >= 3, A and B are coprime, so the solutions have a[1] in one residue
// class modulo B. Its smallest positive member r (1..B) is M * A^-1 mod B;
// every solution is a[1] = r + t * B, a[2] = (M - A * r) / B - t * A for
// t >= 0, and a[2] stays positive while t * A * B <= D with the slack
// D = M - A * r - B. So the count is floor(D / (A * B)) + 1 when D >= 0 and 0
// otherwise. When M grows by 1, r grows by A^-1 mod B (less B when it passes
// B), D changes by one of two fixed amounts, and the floor and remainder of
// D / (A * B) follow with at most one carry.
#pragma once

#include <cstdint>

#include "task/task.h"

namespace verify {

// The indices the walk is exact for, the checker's whole range: every value
// stays within twice A * B = F(45) * F(46) < 2.1e18 of 0, so no product or
// sum leaves 64 bits while M < 2^32. (At N = 48 the slack of a small M is
// below -A * B and its floor times A * B would not fit.)
inline constexpr int32_t kWalkFirstIndex = 3;
inline constexpr int32_t kWalkLastIndex = task::kLastIndexBelowUint32;
inline constexpr int64_t kWalkLastValue = 4294967295;

// Constants of one index N.
struct WalkIndex {
  int64_t a;        // F(N-2)
  int64_t b;        // F(N-1)
  int64_t ab;       // A * B
  int64_t inverse;  // A^-1 mod B, in 0..B-1 (0 for B = 1)
  int64_t stay;     // change of D when r does not pass B: 1 - A * inverse
  int64_t wrap;     // change of D when it does: stay + A * B
};

// The walk at one M: D = quotient * A * B + remainder, 0 <= remainder < A * B.
struct Walk {
  int64_t m;
  int64_t first;  // r, the smallest positive a[1] of the residue class, 1..B
  int64_t quotient;
  int64_t remainder;
};

// The constants of index n, kWalkFirstIndex <= n <= kWalkLastIndex.
WalkIndex PrepareIndex(int32_t n);

// The walk at m, 0 <= m <= kWalkLastValue, computed outright.
Walk StartWalk(const WalkIndex& index, int64_t m);

// The number of pairs at the walk's M.
inline int64_t WalkCount(const Walk& walk) { return walk.quotient >= 0 ? walk.quotient + 1 : 0; }

// a[2] of the pair with a[1] = walk.first (not positive when there is no pair).
inline int64_t WalkSecond(const WalkIndex& index, const Walk& walk) {
  return (walk.m - index.a * walk.first) / index.b;
}

// Moves the walk from M to M + 1, without a division and without a branch
// that depends on the data.
inline void StepWalk(const WalkIndex& index, Walk& walk) {
  ++walk.m;
  const int64_t first = walk.first + index.inverse;
  const bool passes = first > index.b;
  walk.first = passes ? first - index.b : first;
  int64_t remainder = walk.remainder + (passes ? index.wrap : index.stay);
  // A step taken changes D by at most A * B, so one carry either way suffices.
  const bool below = remainder < 0;
  const bool above = remainder >= index.ab;
  remainder += below ? index.ab : 0;
  remainder -= above ? index.ab : 0;
  walk.quotient += static_cast<int64_t>(above) - static_cast<int64_t>(below);
  walk.remainder = remainder;
}

}  // namespace verify
