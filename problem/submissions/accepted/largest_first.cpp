// An accepted answer that prints, of all the pairs, the one with the largest
// a[1]: any pair is an answer. With A = F(N-2) and B = F(N-1), a[N] = M
// reads A * a[1] + B * a[2] = M, so the largest a[1] goes with the smallest
// a[2] >= 1 for which M - B * a[2] is a positive multiple of A: a[2] is M
// times the inverse of B modulo A, taken in 1..A. Cassini's identity,
// F(k+1) * F(k-1) - F(k)^2 = (-1)^k, gives that inverse at once: it is
// (-1)^N * F(N-3) modulo A.
#include <cstdint>
#include <cstdio>

int main() {
  long long n = 0;
  long long m = 0;
  if (std::scanf("%lld %lld", &n, &m) != 2 || n < 3 || n > 46) return 1;
  int64_t fib[47] = {0, 1};
  for (int i = 2; i < 47; ++i) fib[i] = fib[i - 1] + fib[i - 2];
  const int64_t a = fib[n - 2];
  const int64_t b = fib[n - 1];
  const int64_t inverse = (n % 2 == 0 ? fib[n - 3] : a - fib[n - 3]) % a;
  int64_t second = (m % a) * inverse % a;
  if (second == 0) second = a;
  const int64_t rest = m - a - b * second;  // A * (a[1] - 1) for the smallest a[2]
  const int64_t count = rest >= 0 ? rest / (a * b) + 1 : 0;
  std::printf("%lld\n", static_cast<long long>(count));
  if (count > 0) std::printf("%lld %lld\n", static_cast<long long>((m - b * second) / a), static_cast<long long>(second));
  return 0;
}
