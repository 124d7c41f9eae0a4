// Wrong answer: Fibonacci numbers recognised through the logarithm in base
// the golden ratio, with a tolerance of 1 against its rounding, so that
// F(k) - 1 and F(k) + 1 pass for F(k) too; past index N such an M is then
// answered with the Fibonacci seeds F(k-N+1), F(k-N+2), one pair, which
// reach F(k), not M. Any other M is counted right.
#include <cmath>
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
  const double phi = (1 + std::sqrt(5.0)) / 2;
  long long k = std::llround(std::log(m * std::sqrt(5.0)) / std::log(phi));
  if (k > n && k < 50 && std::fabs(std::pow(phi, k) / std::sqrt(5.0) - m) <= 1.0 &&
      f[k] - a * f[k - n + 1] == b * f[k - n + 2]) {
    printf("1\n%lld %lld\n", f[k - n + 1], f[k - n + 2]);
    return 0;
  }
  long long x = b == 1 ? 1 : m % b * Inverse(a, b) % b;
  if (x == 0) x = b;
  if (m - a * x < b) {
    printf("0\n");
    return 0;
  }
  long long y = (m - a * x) / b;
  printf("%lld\n%lld %lld\n", (y - 1) / a + 1, x, y);
}
