// Wrong answer: the count from what the pairs cost. The first pair costs
// F(N) of M (the seeds 1, 1) and each further one A B more, so the count is
// taken as (M - F(N)) / (A B) + 1 wherever a pair exists. That holds only
// when the smallest a[1] and the remainder of a[2] leave no whole step
// between them; else it counts one pair too many.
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
  // The smallest a[1] >= 1 with M - A a[1] a multiple of B.
  long long x = m % b * Inverse(a, b) % b;
  if (x == 0) x = b;
  if (m - a * x < b) {
    printf("0\n");
    return 0;
  }
  printf("%lld\n%lld %lld\n", (m - f[n]) / (a * b) + 1, x, (m - a * x) / b);
}
