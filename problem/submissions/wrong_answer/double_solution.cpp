// Wrong answer: the particular solution x * M, y * M and the range of the
// family's parameter worked out in double precision. Past 2^53 (F(N-2) * M
// at N around 36 and up) the products are rounded and the pair printed is
// not a solution.
#include <cmath>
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
  long long n, m;
  scanf("%lld %lld", &n, &m);
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  gcd_ext(a, b);
  double x0 = (double)gx * m, y0 = (double)gy * m;
  double lo = std::ceil((1 - x0) / b), hi = std::floor((y0 - 1) / a);
  long long count = hi >= lo ? (long long)(hi - lo) + 1 : 0;
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", (long long)(x0 + lo * b), (long long)(y0 - lo * a));
}
