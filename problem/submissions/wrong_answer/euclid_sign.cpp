// Wrong answer: the extended Euclidean algorithm's coefficient taken without
// its sign. The coefficient x of A in A x + B y = 1 alternates in sign with N
// (Cassini's identity), and the code takes |x| for the inverse of A modulo B,
// so for half the N the smallest a[1] is worked out as -M / A modulo B: no
// solution at all, and the count and the pair follow from it.
#include <cstdio>
#include <cstdlib>

long long gx, gy;
long long Gcd(long long a, long long b) {
  if (b == 0) {
    gx = 1, gy = 0;
    return a;
  }
  long long g = Gcd(b, a % b), t = gx - a / b * gy;
  gx = gy, gy = t;
  return g;
}

int main() {
  long long n, m;
  if (scanf("%lld %lld", &n, &m) != 2) return 1;
  long long f[50] = {0, 1};
  for (int i = 2; i < 50; i++) f[i] = f[i - 1] + f[i - 2];
  long long a = f[n - 2], b = f[n - 1];
  Gcd(a, b);
  long long x = m % b * (llabs(gx) % b) % b;
  if (x == 0) x = b;
  long long y = (m - a * x) / b;
  if (y < 1) {
    printf("0\n");
    return 0;
  }
  printf("%lld\n%lld %lld\n", (y - 1) / a + 1, x, y);
}
