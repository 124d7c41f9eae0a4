// Wrong answer: every value in int, so the particular solution x * M and
// y * M (up to F(N-2) * M) wraps around once it passes 2^31.
#include <cstdio>

int gx, gy;

int gcd_ext(int a, int b) {
  if (b == 0) {
    gx = 1;
    gy = 0;
    return a;
  }
  int g = gcd_ext(b, a % b);
  int t = gx - (a / b) * gy;
  gx = gy;
  gy = t;
  return g;
}

int floor_div(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int ceil_div(int a, int b) { return -floor_div(-a, b); }

int main() {
  int n, m;
  scanf("%d %d", &n, &m);
  int f[50] = {0, 1};
  for (int i = 2; i <= 46; i++) f[i] = f[i - 1] + f[i - 2];
  int a = f[n - 2], b = f[n - 1];
  gcd_ext(a, b);
  int x0 = gx * m, y0 = gy * m;
  int lo = ceil_div(1 - x0, b), hi = floor_div(y0 - 1, a);
  int count = hi >= lo ? hi - lo + 1 : 0;
  printf("%d\n", count);
  if (count > 0) printf("%d %d\n", x0 + lo * b, y0 - lo * a);
}
