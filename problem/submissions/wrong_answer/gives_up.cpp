// Wrong answer: it gives up past N = 44, taking F(45) and F(46) for more than
// 2147483647 (they are 1134903170 and 1836311903), and prints 0 there.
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

long long floor_div(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
long long ceil_div(long long a, long long b) { return -floor_div(-a, b); }

int main() {
  long long n, m;
  scanf("%lld %lld", &n, &m);
  if (n > 44) {
    printf("0\n");
    return 0;
  }
  long long f[45] = {0, 1};
  for (int i = 2; i < 45; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  gcd_ext(a, b);
  long long x0 = gx * m, y0 = gy * m;
  long long lo = ceil_div(1 - x0, b), hi = floor_div(y0 - 1, a);
  long long count = hi >= lo ? hi - lo + 1 : 0;
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", x0 + lo * b, y0 - lo * a);
}
