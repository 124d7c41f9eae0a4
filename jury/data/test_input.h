// The form of a test input, as the package's input validator requires it and
// the jury's adapters read it: exactly one line "N M" ended by LF (the line end
// of today's package formats), N and M in decimal with no sign and no leading
// zeros, within the task's range (task/task.h). The adapters also take the
// line ended by CR LF, as a system that converts its tests' line ends leaves
// it; the validator holds the package's own bytes to LF.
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

enum class LineEnd : uint8_t {
  kLineFeed,        // LF only: the package's own form
  kLineFeedOrCrLf,  // LF, or CR LF as a converted copy has it
};

// Checks the first `length` bytes of a test input, all of it when `length`
// is below kTestInputRoom, its line ended as `ends` allows.
TestInputCheck CheckTestInput(const uint8_t* bytes, size_t length, LineEnd ends = LineEnd::kLineFeed);

}  // namespace jury
