// A wrong answer: the count 0 written with a sign, "-0", which a reader that
// skips signs would take for 0.
#include <cstdio>

int main() {
  std::puts("-0");
  return 0;
}
