// The Windows form of the jury's host interface (jury/host/host.h), over
// the C run-time's descriptors. The adapters are built for POSIX hosts; this
// form is for the one-file testlib checker that a judge compiles with
// MinGW-w64 (jury/one_file).
//
// A Windows judge ends a run it gives up on by ending the process, which
// leaves nothing to catch: no stop ever comes, and a read waits in the read.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>

#include "jury/host/host.h"

namespace jury {

void SetUpAdapter(int) {
  // A fault ends the adapter at once, with no dialog box for nobody to close.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void WatchStops(int) {}

int StopSignal() { return 0; }

bool WaitReadable(int) { return true; }

ssize_t StoppableRead(int fd, void* bytes, size_t room) {
  return _read(fd, bytes, static_cast<unsigned>(room < INT_MAX ? room : INT_MAX));
}

ssize_t StoppableWrite(int fd, const void* bytes, size_t count) {
  return _write(fd, bytes, static_cast<unsigned>(count < INT_MAX ? count : INT_MAX));
}

// A Windows judge's stack is the thread's reserve, which the adapter's needs
// fit many times over.
bool StackRoomFor(const void*, size_t, uint64_t*) { return true; }

bool OpenStream(const char* path, Stream* stream) {
  // Binary: the bytes as they are, no CR LF turned into LF, no end at
  // Ctrl-Z.
  stream->fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  stream->waits_first = false;
  return stream->fd >= 0;
}

Stream StreamOf(int fd) {
  _setmode(fd, _O_BINARY);
  return Stream{fd, false};
}

ssize_t ReadPiece(const Stream& stream, uint8_t* bytes, size_t room) {
  const unsigned count = room < INT_MAX ? static_cast<unsigned>(room) : unsigned{INT_MAX};
  return _read(stream.fd, bytes, count);
}

int CreateOutputFile(const char* path) {
  // Text mode, as a testlib checker writes its result file on Windows.
  return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "Interrupt";
    case SIGTERM:
      return "Terminated";
    case SIGBREAK:
      return "Break";
  }
  return "Unknown signal";
}

}  // namespace jury
