// Wrong answer: the count as M / (A B) whole steps of the family plus one
// when the remainder M mod (A B) has a positive pair of its own. Where M is a
// multiple of F(N-1) F(N-2) the remainder is 0 and the family's ends, (B, ...)
// and (..., A) short of (0, M / B) and (M / A, 0), lose one pair: the count is
// one too many. N = 3 is worked out apart (M - 1), its B = 1 leaving no
// inverse to take.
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
  if (n == 3) {
    printf("%lld\n", m - 1);
    if (m > 1) printf("1 %lld\n", m - 1);
    return 0;
  }
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  long long step = a * b, r = m % step;
  // The smallest positive a[1] of the remainder and of M, and their a[2].
  long long xr = r % b * Inverse(a, b) % b;
  if (xr == 0) xr = b;
  long long count = m / step + (r - a * xr > 0 ? 1 : 0);
  long long x = m % b * Inverse(a, b) % b;
  if (x == 0) x = b;
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", x, (m - a * x) / b);
}
