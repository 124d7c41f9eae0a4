// The two counts under verification, each walked over a range of M for one N
// beside the exact count of pair_walk.h, and what a disagreement looks like.
#pragma once

#include <cstdint>

#include "checker/count.h"
#include "task/task.h"

namespace verify {

enum class Side : int32_t { kChecker = 0, kSolver = 1, kEngines = 2 };
inline constexpr int32_t kSides = 3;

// The range each count is verified over: all the inputs its program reads
// (the engines: the checker's).
struct Domain {
  const char* name;
  int32_t first_n;
  int32_t last_n;
  int64_t first_m;
  int64_t last_m;
};
inline constexpr Domain kDomains[kSides] = {
    {"checker", 4, task::kLastIndexBelowUint32, 1, 4294967295},
    {"solver", task::kLowestIndex, task::kHighestIndex, task::kLowestValue, task::kHighestValue},
    {"engines", 4, task::kLastIndexBelowUint32, 1, 4294967295},
};

// One (N, M) where a count disagrees with the exact one, in full.
struct Mismatch {
  Side side;
  int32_t n;
  int64_t m;
  int64_t exact_count;
  int64_t exact_first;   // the pair with the smallest a[1], when the count is not 0
  int64_t exact_second;
  int64_t count;         // the count under verification (the engines: the software one)
  int64_t first;         // its pair (the solver's only; the engines: the x87 count)
  int64_t second;
  const char* fault;     // what is wrong with it
};

// The mismatches of a range: how many, and the first of them.
inline constexpr int32_t kKeptMismatches = 8;
struct Findings {
  int64_t mismatches = 0;
  int32_t kept = 0;
  Mismatch first[kKeptMismatches] = {};
};

// The checker's ExpectedPairCount over M = lo..hi for index n, checked for
// the exact count. The calling thread must count under the checker's control
// word (x87::CountControlWord).
void CheckChecker(int32_t n, int64_t lo, int64_t hi, Findings& findings);

// The checker's two engines over M = lo..hi for index n, each count checked
// against the other (and, where they differ, reported beside the exact one).
// The calling thread must count under the checker's control word. Only
// where there is an x87 unit.
void CheckEngines(int32_t n, int64_t lo, int64_t hi, Findings& findings);

// The solver's CountPairs over M = lo..hi for index n, checked for the exact
// count and for a pair that reaches M with both values positive and no
// smaller a[1].
void CheckSolver(int32_t n, int64_t lo, int64_t hi, Findings& findings);

}  // namespace verify
