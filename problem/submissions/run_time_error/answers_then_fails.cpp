// A run-time error: the right answer on standard output, then exit status 1.
// A judge must take the failed exit for what it is, whatever the output it
// left behind. The answer: with A = F(N-2) and B = F(N-1), a[N] = M reads
// A * a[1] + B * a[2] = M; the smallest a[2] >= 1 is M / B modulo A, by the
// extended Euclidean algorithm, and each further pair adds A to a[2] and
// takes B from a[1].
#include <cstdio>

namespace {

// The inverse of `value` modulo `modulus` (coprime, modulus >= 1).
long long Inverse(long long value, long long modulus) {
  long long old_r = value % modulus, r = modulus, old_s = 1, s = 0;
  while (r != 0) {
    const long long q = old_r / r;
    const long long next_r = old_r - q * r;
    old_r = r;
    r = next_r;
    const long long next_s = old_s - q * s;
    old_s = s;
    s = next_s;
  }
  return ((old_s % modulus) + modulus) % modulus;
}

}  // namespace

int main() {
  long long n = 0;
  long long m = 0;
  if (std::scanf("%lld %lld", &n, &m) != 2 || n < 3 || n > 46) return 2;
  long long a = 1;  // F(N-2)
  long long b = 1;  // F(N-1)
  for (long long i = 4; i <= n; ++i) {
    const long long next = a + b;
    a = b;
    b = next;
  }
  long long second = (m % a) * Inverse(b, a) % a;
  if (second == 0) second = a;
  const long long first = (m - b * second) / a;
  const long long count = m - b * second >= a ? (first - 1) / b + 1 : 0;
  std::printf("%lld\n", count);
  if (count > 0) std::printf("%lld %lld\n", first, second);
  std::fflush(stdout);
  return 1;
}
