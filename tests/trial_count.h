// Counting the pairs of A * a[1] + B * a[2] = M, A = F(N-2), B = F(N-1), by
// trying every a[2]: the plainest count there is, for checking the others.
#pragma once

#include <cstdint>

#include "task/task.h"

namespace trial {

struct Trial {
  int64_t count = 0;
  int64_t first = 0;  // the pair with the smallest a[1], when count is not 0
  int64_t second = 0;
};

// Every a[2] from 1 up (B >= A, so there are fewer of them than of a[1]), the
// a[1] it needs found by division; the last one found has the largest a[2]
// and so the smallest a[1].
inline Trial CountByTrial(int32_t n, int64_t m) {
  const int64_t a = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 2)));
  const int64_t b = static_cast<int64_t>(task::Fib(static_cast<uint32_t>(n - 1)));
  Trial found;
  for (int64_t y = 1; b * y + a <= m; ++y) {
    if ((m - b * y) % a != 0) continue;
    ++found.count;
    found.first = (m - b * y) / a;
    found.second = y;
  }
  return found;
}

}  // namespace trial
