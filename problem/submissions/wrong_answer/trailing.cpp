// A wrong answer: the count 0, then a pair all the same, which a reader that
// stops after a count of 0 would never see.
#include <cstdio>

int main() {
  std::puts("0");
  std::puts("1 1");
  return 0;
}
