// Wrong answer: past N = 30, where no M of the range has two pairs and
// M / F(N) is below 2^31 / F(30), the one pair is looked for with a[1] within
// a factor 4 of M / F(N), on the guess that a[2] / a[1] stays near the golden
// ratio, as in the sequence's later terms. A pair whose a[2] is many times its
// a[1] lies outside the window, and the answer is 0 pairs. Up to N = 30 it
// finds the smallest a[1] by trying 1 to F(N-1).
#include <cstdio>

int main() {
  long long n, m;
  if (scanf("%lld %lld", &n, &m) != 2) return 1;
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  long long lo = 1, hi = b;
  if (n > 30) {
    lo = m / f[n] / 4;
    if (lo < 1) lo = 1;
    hi = m / f[n] * 4 + 1;
  }
  long long x = lo;
  while (x <= hi && (m - a * x <= 0 || (m - a * x) % b != 0)) x++;
  if (x > hi || m - a * x < b) {
    printf("0\n");
    return 0;
  }
  long long y = (m - a * x) / b;
  printf("%lld\n%lld %lld\n", (y - 1) / a + 1, x, y);
}
