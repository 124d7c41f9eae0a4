// An accepted answer that prints, of all the pairs, the one with the largest
// a[1]: any pair is an answer. With A = F(N-2) and B = F(N-1), a[N] = M
// reads A * a[1] + B * a[2] = M, so the largest a[1] goes with the smallest
// a[2] >= 1 for which M - B * a[2] is a positive multiple of A: a[2] is
// M times the inverse of B modulo A, taken in 1..A.
#include <cstdint>
#include <cstdio>

int main() {
  long long n = 0;
  long long m = 0;
  if (std::scanf("%lld %lld", &n, &m) != 2) return 1;
  int64_t a = 0;
  int64_t b = 1;
  for (long long i = 2; i < n; ++i) {
    b += a;
    a = b - a;
  }
  // The inverse of B modulo A by the extended Euclidean algorithm, kept to
  // the coefficient of B (consecutive Fibonacci numbers are coprime).
  int64_t inverse = 1;
  if (a > 1) {
    int64_t r0 = a;
    int64_t r1 = b % a;
    int64_t s0 = 0;
    int64_t s1 = 1;
    while (r1 != 0) {
      const int64_t q = r0 / r1;
      const int64_t r2 = r0 - q * r1;
      const int64_t s2 = s0 - q * s1;
      r0 = r1;
      r1 = r2;
      s0 = s1;
      s1 = s2;
    }
    inverse = (s0 % a + a) % a;
  }
  int64_t second = (m % a) * inverse % a;
  if (second == 0) second = a;
  const int64_t rest = m - a - b * second;  // A * (a[1] - 1) for the smallest a[2]
  const int64_t count = rest >= 0 ? rest / (a * b) + 1 : 0;
  std::printf("%lld\n", static_cast<long long>(count));
  if (count > 0) std::printf("%lld %lld\n", static_cast<long long>((m - b * second) / a), static_cast<long long>(second));
  return 0;
}
