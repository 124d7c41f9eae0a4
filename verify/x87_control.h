// The x87 unit's control word, read and loaded, and the checker's own put in
// force for a while: the tests, the fuzz targets and the verification count
// beside work of their own on their threads, and check that the checker's
// set-up made the word it means to.
#pragma once

#include <cstdint>

#include "checker/count.h"

namespace x87 {

#if KORVALE_HAS_X87
inline uint16_t ControlWord() {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

inline void LoadControlWord(uint16_t control) { asm volatile("fldcw %0" : : "m"(control)); }
#endif

// While it lives the calling thread counts under the checker's control word,
// set up as the checker sets it at start; then the thread's own word is back.
// On a host without an x87 unit there is nothing to set up.
class CountControlWord {
 public:
  CountControlWord() {
#if KORVALE_HAS_X87
    saved_ = ControlWord();
    checker::SetUpFloatingPoint();
    in_force_ = ControlWord() == checker::kCountControlWord;
#endif
  }
  ~CountControlWord() {
#if KORVALE_HAS_X87
    LoadControlWord(saved_);
#endif
  }
  CountControlWord(const CountControlWord&) = delete;
  CountControlWord& operator=(const CountControlWord&) = delete;

  // Whether the set-up made the count's control word.
  bool in_force() const { return in_force_; }

 private:
  uint16_t saved_ = 0;
  bool in_force_ = true;
};

}  // namespace x87
