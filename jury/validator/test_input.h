// The form of a test input, as the package's input validator requires it and
// the jury's entries read it: exactly one line "N M" ended by LF (the line end
// of today's package formats), N and M in decimal with no sign and no leading
// zeros, within the task's range (task/task.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace jury {

// Room for more bytes than any valid test input has: an input that fills it
// is too long, and no reader needs to take more of it.
inline constexpr size_t kTestInputRoom = 32;

struct TestInputCheck {
  bool valid;
  uint16_t n;
  uint32_t m;
  // For an input that is not valid, why, as one line without its end.
  char reason[64];
};

// Checks the first `length` bytes of a test input, all of it when `length`
// is below kTestInputRoom.
TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length);

}  // namespace jury
