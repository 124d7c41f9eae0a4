// Wrong answer: the smallest a[1] worked out modulo B = F(N-1) in unsigned
// 32-bit arithmetic. Once B exceeds 65536 (N = 26 and up), (M mod B) times
// the inverse of A modulo B can pass 2^32, and wraps around.
#include <cstdio>

long long gx, gy;

long long gcd_ext(long long a, long long b) {
  if (b == 0) {
    gx = 1;
    gy = 0;
    return a;
  }
  long long g = gcd_ext(b, a % b);
  long long t = gx - (a / b) * gy;
  gx = gy;
  gy = t;
  return g;
}

int main() {
  unsigned n, m;
  scanf("%u %u", &n, &m);
  unsigned f[50] = {0, 1};
  for (int i = 2; i <= 46; i++) f[i] = f[i - 1] + f[i - 2];
  unsigned a = f[n - 2], b = f[n - 1];
  gcd_ext(a, b);
  unsigned inverse = (unsigned)((gx % b + b) % b);  // A * inverse = 1 modulo B
  unsigned a1 = m % b * inverse % b;
  if (a1 == 0) a1 = b;
  long long rest = (long long)m - (long long)a * a1;  // B * a[2] for the smallest a[1]
  long long count = rest >= b ? (rest / b - 1) / a + 1 : 0;
  printf("%lld\n", count);
  if (count > 0) printf("%u %lld\n", a1, rest / b);
}
