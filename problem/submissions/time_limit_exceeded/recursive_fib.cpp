// Exact but too slow: F(N-2), F(N-1) and F(N) each by the plain recursion
// F(i) = F(i-1) + F(i-2), some F(i) calls apiece: billions at N = 45 and 46.
#include <cstdio>

long long Fib(int i) { return i < 3 ? (i > 0 ? 1 : 0) : Fib(i - 1) + Fib(i - 2); }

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
  int n;
  long long m;
  if (scanf("%d %lld", &n, &m) != 2) return 1;
  long long a = Fib(n - 2), b = Fib(n - 1);
  if (m < Fib(n)) {  // below the least a[N], that of the seeds 1, 1
    printf("0\n");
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
