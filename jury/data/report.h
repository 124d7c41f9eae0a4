// How the package's validators report. The one way out but a file that
// holds: its words in one write, then its status. And the bounds report: a
// package tool passes
// "--constraints_file <path>" to learn the bounds a validator holds a file to:
// for a file it takes, the validator writes there one line per field,
//   <place> <name> <hit low> <hit high> <value> <value> <low> <high>
// and the tool merges the lines of every test. The validators read no other
// argument, so that a judge's own flags are ignored.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/digits.h"

namespace jury {

// `text`, `detail` and a line end in one write to `fd`, then `status`.
[[noreturn]] inline void Finish(int status, int fd, const char* text, const char* detail) {
  char line[160];
  size_t length = 0;
  for (const char* part : {text, detail}) {
    for (; *part != '\0' && length + 1 < sizeof line; ++part) line[length++] = *part;
  }
  line[length++] = '\n';
  const ssize_t ignored = write(fd, line, length);
  (void)ignored;
  _exit(status);
}

// The path after "--constraints_file" among the arguments, or nullptr.
inline const char* BoundsPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--constraints_file") == 0) return argv[i + 1];
  }
  return nullptr;
}

struct Bound {
  const char* name;
  uint64_t value;
  uint64_t low;
  uint64_t high;
};

// Room for one line of the report: its place and name, at most 24 bytes
// each, and four numbers of at most 20 digits.
inline constexpr size_t kBoundLineRoom = 2 * 24 + 8 + 4 * 21;

// Writes the report of `count` bounds to `path`; false when it cannot be
// written, which is a failure of the validator, not a refusal of the file.
inline bool ReportBounds(const char* path, const char* validator, const Bound* bounds, size_t count) {
  char report[4 * kBoundLineRoom];
  size_t length = 0;
  const auto put = [&](const char* text) {
    while (*text != '\0') report[length++] = *text++;
  };
  for (size_t i = 0; i < count && i < 4; ++i) {
    const Bound& b = bounds[i];
    put(validator);
    put(":");
    put(b.name);
    put(" ");
    put(b.name);
    put(b.value == b.low ? " 1" : " 0");
    put(b.value == b.high ? " 1" : " 0");
    const uint64_t numbers[] = {b.value, b.value, b.low, b.high};
    for (const uint64_t number : numbers) {
      put(" ");
      length += base::PutDecimal(number, report + length);
    }
    put("\n");
  }
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, report, length) == static_cast<ssize_t>(length);
  return close(fd) == 0 && written;
}

}  // namespace jury
