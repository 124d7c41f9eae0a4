// Wrong answer: an M that is a term past index N of the sequence from the
// seeds 2, 1 (2, 1, 3, 4, 7, 11, ..., the Lucas numbers) taken to be reached
// by that sequence's seeds alone, one pair. Far enough past N such an M has
// more pairs, or one with a smaller a[1]. Any other M is counted right.
#include <cstdio>

long long Inverse(long long a, long long mod) {  // a * result = 1 modulo mod
  long long r0 = mod, r1 = a % mod, s0 = 0, s1 = 1;
  while (r1 != 0) {
    long long q = r0 / r1, t = r0 - q * r1;
    r0 = r1, r1 = t;
    t = s0 - q * s1;
    s0 = s1, s1 = t;
  }
  return (s0 % mod + mod) % mod;
}

int main() {
  long long n, m;
  if (scanf("%lld %lld", &n, &m) != 2) return 1;
  long long f[50] = {0, 1}, g[50] = {0, 2, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  for (int i = 3; i < 50; i++) g[i] = g[i - 1] + g[i - 2];
  for (long long k = n + 1; k < 50; k++) {
    if (g[k] == m) {
      printf("1\n%lld %lld\n", g[k - n + 1], g[k - n + 2]);
      return 0;
    }
  }
  long long a = f[n - 2], b = f[n - 1];
  long long x = b == 1 ? 1 : m % b * Inverse(a, b) % b;
  if (x == 0) x = b;
  if (m - a * x < b) {
    printf("0\n");
    return 0;
  }
  long long y = (m - a * x) / b;
  printf("%lld\n%lld %lld\n", (y - 1) / a + 1, x, y);
}
