// Wrong answer: the special cases N = 3 (M - 1 pairs) and N = 4 ((M - 1) / 2
// pairs) worked out in int, the latter as (M + 1) / 2 - 1: at the top of the
// range, M = 2147483647, M + 1 wraps around.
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
  int n, m;
  scanf("%d %d", &n, &m);
  if (n == 3) {  // a[1] + a[2] = M
    printf("%d\n", m - 1);
    if (m > 1) printf("1 %d\n", m - 1);
    return 0;
  }
  if (n == 4) {  // a[1] + 2 a[2] = M: a[2] from 1 up to (M - 1) / 2
    int count = (m + 1) / 2 - 1;
    printf("%d\n", count);
    if (count > 0) printf("%d 1\n", m - 2);
    return 0;
  }
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  gcd_ext(a, b);
  long long x0 = gx * m, y0 = gy * m;
  long long lo = ceil_div(1 - x0, b), hi = floor_div(y0 - 1, a);
  long long count = hi >= lo ? hi - lo + 1 : 0;
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", x0 + lo * b, y0 - lo * a);
}
