// Wrong answer: an M that is a multiple k of S = F(N-2)^2 + F(N-1)^2 (the
// a[N] of the seeds F(N-2), F(N-1)) has the pair (k F(N-2), k F(N-1)), the
// one nearest the golden ratio, and the pairs are counted from it on toward
// a larger a[1] only, as if none had a smaller one. From k = 2 on,
// k F(N-2) > F(N-1) and pairs with a smaller a[1] exist, left uncounted.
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
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1], s = a * a + b * b;
  long long x = b == 1 ? 1 : m % b * Inverse(a, b) % b;
  if (x == 0) x = b;
  if (m - a * x < b) {
    printf("0\n");
    return 0;
  }
  long long y = (m - a * x) / b;
  if (m % s == 0) x = m / s * a, y = m / s * b;
  printf("%lld\n%lld %lld\n", (y - 1) / a + 1, x, y);
}
