// Wrong answer, a bound one off: the count can go negative. The floor of a
// negative quotient is taken as the truncated one minus 1, which is one too
// low when the division is exact, and nothing holds the count at 0: where the
// family's pair nearest the range is (0, 1) it prints -1.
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

long long floor_div(long long a, long long b) { return a >= 0 ? a / b : a / b - 1; }

int main() {
  long long n, m;
  scanf("%lld %lld", &n, &m);
  if (n == 3) {  // a[1] + a[2] = M
    printf("%lld\n", m - 1);
    if (m > 1) printf("1 %lld\n", m - 1);
    return 0;
  }
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  gcd_ext(a, b);
  long long a1 = (gx * m % b + b) % b;
  if (a1 == 0) a1 = b;
  long long a2 = (m - a * a1) / b;
  long long count = floor_div(a2 - 1, a) + 1;
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", a1, a2);
}
