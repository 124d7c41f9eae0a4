#include "jury/judging/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "jury/judging/stop.h"

namespace jury {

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

}  // namespace jury
