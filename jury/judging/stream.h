// The files an entry reads (the test input, the jury's answer, the
// contestant's output), read as streams: a FIFO or a pipe is read as its
// bytes come, a FIFO with no writer as an empty file, and a stop signal ends
// any wait for more (jury/judging/stop.h).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "jury/judging/gate.h"

namespace jury {

struct Stream {
  int fd;
  // A file whose reads may wait, open in blocking mode: each read waits
  // first until the file has something to read, the stop signals let in.
  bool waits_first;
};

// Opens `path` to read without waiting for a writer; false with errno set.
bool OpenStream(const char* path, Stream* stream);

// The stream of the open file `fd`, as another program opened it.
Stream StreamOf(int fd);

// Reads up to `room` bytes into `bytes`: their count, 0 at the end of the
// file, -1 when the read failed (errno set) or a stop signal came.
ssize_t ReadPiece(const Stream& stream, uint8_t* bytes, size_t room);

// The reads above have a form per host (jury/judging/stream.cpp for POSIX,
// host/win32_jury.cpp); the two below, over them, are the same on every
// host (jury/judging/core.cpp).

// Reads the stream into `bytes` until its end or until the `room` bytes are
// full, in *length; false as ReadPiece fails.
bool ReadUpTo(const Stream& stream, uint8_t* bytes, size_t room, size_t* length);

// Reads the stream through `gate` until the gate decides, in constant memory
// and with nothing of it kept; false as ReadPiece fails.
bool PassGate(const Stream& stream, Gate& gate);

}  // namespace jury
