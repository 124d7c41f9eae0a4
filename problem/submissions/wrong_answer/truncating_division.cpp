// Wrong answer, a bound one off: C's division truncates toward zero where the
// floor is due. When the smallest a[1] leaves a[2] at 0 or below (no room for
// a[2]), (a2 - 1) / A rounds up to 0 and the count comes out 1.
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
  // the smallest a[1] >= 1 of the family, and its a[2]
  long long a1 = (gx * m % b + b) % b;
  if (a1 == 0) a1 = b;
  long long a2 = (m - a * a1) / b;
  // a[2], a[2] - A, a[2] - 2A, ... down to 1
  long long count = (a2 - 1) / a + 1;
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", a1, a2);
}
