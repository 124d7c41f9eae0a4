// Wrong answer: for N = 3, a[1] + a[2] = M, the pairs counted as mirrored
// couples, (a, M - a) and (M - a, a) for a < M / 2, twice (M - 1) / 2. For an
// even M the pair (M / 2, M / 2), its own mirror, is left out and the count
// is one too few. The other N are right.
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
  long long a = f[n - 2], b = f[n - 1];
  if (n == 3) {
    long long count = 2 * ((m - 1) / 2);
    printf("%lld\n", count);
    if (count > 0) printf("1 %lld\n", m - 1);
    return 0;
  }
  long long x = m % b * Inverse(a, b) % b;
  if (x == 0) x = b;
  if (m - a * x < b) {
    printf("0\n");
    return 0;
  }
  long long y = (m - a * x) / b;
  printf("%lld\n%lld %lld\n", (y - 1) / a + 1, x, y);
}
