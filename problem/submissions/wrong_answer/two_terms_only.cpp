// A wrong answer: it takes a[N] to be the sum of a[1] and a[2] whatever N is,
// which is right only for N = 3.
#include <cstdint>
#include <cstdio>

int main() {
  int64_t n = 0;
  int64_t m = 0;
  if (std::scanf("%ld %ld", &n, &m) != 2) return 1;
  std::printf("%ld\n", m - 1);
  if (m > 1) std::printf("1 %ld\n", m - 1);
  return 0;
}
