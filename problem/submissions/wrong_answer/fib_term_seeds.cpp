// Wrong answer: an M that is a Fibonacci number F(k) past index N taken to
// be reached by the Fibonacci seeds F(k-N+1), F(k-N+2) alone, one pair. From
// F(2N-3) = F(N-2)^2 + F(N-1)^2 on, such an M has more pairs (and from
// F(2N-1) on, one with a smaller a[1]). Any other M is counted right.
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
  for (long long k = n + 1; k < 50; k++) {
    if (f[k] == m) {
      printf("1\n%lld %lld\n", f[k - n + 1], f[k - n + 2]);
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
