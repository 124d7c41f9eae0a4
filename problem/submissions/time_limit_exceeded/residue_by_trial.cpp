// Exact but too slow: A x = M modulo B (A = F(N-2), B = F(N-1)) solved by
// trying x = 1, 2, 3, ... up to B, the smallest a[1] if any pair exists;
// only then is a[2] >= 1 asked for. Up to F(N-1) steps, over 10^9 at N = 46,
// where the Euclidean algorithm takes fewer than 50.
#include <cstdio>

int main() {
  long long n, m;
  if (scanf("%lld %lld", &n, &m) != 2) return 1;
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  long long x = 1;
  while (x < b && (m - a * x) % b != 0) x++;
  long long y = (m - a * x) / b;
  if (m - a * x < b) {
    printf("0\n");
    return 0;
  }
  printf("%lld\n%lld %lld\n", (y - 1) / a + 1, x, y);
}
