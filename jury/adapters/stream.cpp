#include "jury/adapters/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "jury/adapters/stop.h"

namespace jury {

namespace {

// A read as large as `cat` makes, so that a huge output takes as few reads.
// Static, not on the stack: the entry judges under a judge's smallest stack
// limits. One gate reads at a time.
constexpr size_t kPieceRoom = size_t{128} * 1024;
alignas(4096) uint8_t piece[kPieceRoom];

}  // namespace

bool OpenStream(const char* path, Stream* stream) {
  // Non-blocking: an open of a FIFO does not wait for its writer, and a
  // read finds the end of one that has none. Every read that would wait
  // waits in WaitReadable instead.
  stream->fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  stream->waits_first = false;
  return stream->fd >= 0;
}

Stream StreamOf(int fd) {
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return Stream{fd, !regular && flags >= 0 && (flags & O_NONBLOCK) == 0};
}

ssize_t ReadPiece(const Stream& stream, uint8_t* bytes, size_t room) {
  for (;;) {
    if (StopSignal() != 0 || (stream.waits_first && !WaitReadable(stream.fd))) return -1;
    // A stream in blocking mode may wait in the read all the same, when
    // another reader took what the wait found.
    const ssize_t got = stream.waits_first ? StoppableRead(stream.fd, bytes, room) : read(stream.fd, bytes, room);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !WaitReadable(stream.fd)) return -1;
  }
}

bool ReadUpTo(const Stream& stream, uint8_t* bytes, size_t room, size_t* length) {
  *length = 0;
  while (*length < room) {
    const ssize_t got = ReadPiece(stream, bytes + *length, room - *length);
    if (got < 0) return false;
    if (got == 0) break;
    *length += static_cast<size_t>(got);
  }
  return true;
}

bool PassGate(const Stream& stream, Gate& gate) {
  while (gate.state == GateState::kReading) {
    const ssize_t got = ReadPiece(stream, piece, sizeof piece);
    if (got < 0) return false;
    if (got == 0) {
      GateEnd(gate);
    } else {
      GateFeed(gate, piece, static_cast<size_t>(got));
    }
  }
  return true;
}

}  // namespace jury
