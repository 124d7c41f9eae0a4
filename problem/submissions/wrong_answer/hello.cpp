// A wrong answer: text where the count should be, which a reader that takes
// a malformed number for 0 would take for the count 0.
#include <cstdio>

int main() {
  std::puts("Hello world");
  return 0;
}
