// A wrong answer: the right method (one solution by the extended Euclidean
// algorithm, then the range of the family's parameter that keeps both terms
// positive) and the right count, but the pair is printed as a[2], a[1].
#include <cstdint>
#include <cstdio>

namespace {

int64_t x = 0;
int64_t y = 0;

// Leaves a * x + b * y = gcd(a, b).
int64_t Gcd(int64_t a, int64_t b) {
  if (b == 0) {
    x = 1;
    y = 0;
    return a;
  }
  const int64_t g = Gcd(b, a % b);
  const int64_t next_y = x - (a / b) * y;
  x = y;
  y = next_y;
  return g;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

int main() {
  int64_t n = 0;
  int64_t m = 0;
  if (std::scanf("%ld %ld", &n, &m) != 2) return 1;
  int64_t a = 0;  // F(N-2)
  int64_t b = 1;  // F(N-1)
  for (int64_t i = 3; i <= n; ++i) {
    const int64_t next = a + b;
    a = b;
    b = next;
  }
  Gcd(a, b);  // consecutive Fibonacci numbers: the gcd is 1
  const int64_t x0 = x * m;
  const int64_t y0 = y * m;
  // a[1] = x0 + t * b >= 1 and a[2] = y0 - t * a >= 1.
  const int64_t lowest = -FloorDiv(x0 - 1, b);
  const int64_t highest = FloorDiv(y0 - 1, a);
  const int64_t count = highest >= lowest ? highest - lowest + 1 : 0;
  std::printf("%ld\n", count);
  if (count > 0) std::printf("%ld %ld\n", y0 - lowest * a, x0 + lowest * b);
  return 0;
}
