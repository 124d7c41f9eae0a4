// Too slow: every a[2] tried in turn, the larger coefficient's seed, so the
// walk takes M / F(N-1) steps: still 2^31 at N = 3, 2^30 at N = 4 and
// hundreds of millions up to N = 7.
#include <cstdio>

int main() {
  long long n, m;
  scanf("%lld %lld", &n, &m);
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  long long count = 0, last = 0;
  for (long long a2 = 1; b * a2 + a <= m; a2++) {
    if ((m - b * a2) % a == 0) {
      last = a2;
      count++;
    }
  }
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", (m - b * last) / a, last);
}
