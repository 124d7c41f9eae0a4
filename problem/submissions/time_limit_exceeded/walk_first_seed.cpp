// Too slow: every a[1] tried in turn, a[2] following from it. The walk takes
// M / F(N-2) steps, up to 2^31 at N = 3 and 4.
#include <cstdio>

int main() {
  long long n, m;
  scanf("%lld %lld", &n, &m);
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  long long count = 0, first = 0;
  for (long long a1 = 1; a * a1 + b <= m; a1++) {
    if ((m - a * a1) % b == 0) {
      if (count == 0) first = a1;
      count++;
    }
  }
  printf("%lld\n", count);
  if (count > 0) printf("%lld %lld\n", first, (m - a * first) / b);
}
