// What the jury's adapters ask of the host they run on: their set-up, the
// stop signals a judging system ends a run with, the streams they read, the
// files they create, their stack and the names of signals. One form per
// host beside this header: posix.cpp, which the adapters are built with, and
// win32.cpp, for the one-file testlib checker that a judge may build with
// MinGW-w64 (jury/one_file); the build, and jury/judge.sh for the one-file
// sources, choose between them.
//
// The stop signals are SIGTERM, SIGINT, SIGHUP and SIGQUIT. From the
// adapter's start they are held back, and let in only while it waits: for a
// file to have something to read, so that one is never lost between a look
// for it and the wait that follows (it is found when the adapter next looks,
// and the judgement ends as stopped), or in a read or write that may wait on
// a pipe, where the adapter could not look again: one that comes there ends
// the adapter at once with its judge error status. Either way no core file
// is left. A Windows judge ends a run it gives up on by ending the process:
// there no stop ever comes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace jury {

// What an adapter does first, whatever it inherited: the stop signals
// watched (WatchStops); no core file, whatever ends the process; the files
// it creates with exactly the modes it gives them, whatever the umask; and a
// write to a pipe with no reader, or past the host's file-size limit,
// refused like any other write instead of ending the process, so that every
// failure is reported. A stop that ends the adapter at once ends it with
// `judge_error_status`, the system's status for a judge error.
void SetUpAdapter(int judge_error_status);

// ---- Stops ------------------------------------------------------------------

// Holds the stop signals back and gives each a handler that notes it,
// whatever the adapter inherited: their dispositions and the signal mask. A
// stop that ends the adapter at once ends it with `judge_error_status`.
void WatchStops(int judge_error_status);

// The stop signal that has come, or 0.
int StopSignal();

// Waits until `fd` has something to read (or its end, or an error), the stop
// signals let in meanwhile; false when a stop signal came or the wait
// failed (errno then set).
bool WaitReadable(int fd);

// read(2) and write(2) that may wait, on a pipe or a FIFO in blocking mode,
// with the stop signals let in: a stop meanwhile ends the adapter at once.
// After a stop was noted (its judgement being told), a write that would
// wait is refused with EAGAIN instead, since no second stop may come.
ssize_t StoppableRead(int fd, void* bytes, size_t room);
ssize_t StoppableWrite(int fd, const void* bytes, size_t count);

// ---- Streams ----------------------------------------------------------------

// The files an adapter reads (the test input, the jury's answer, the
// contestant's output), read as streams: a FIFO or a pipe is read as its
// bytes come, a FIFO with no writer as an empty file, and a stop signal ends
// any wait for more.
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

// ---- The rest ---------------------------------------------------------------

// Creates the file `path` to write, or cuts it to length 0, never through a
// link where the host has them: its descriptor, or -1 with errno set.
int CreateOutputFile(const char* path);

// False when the host's stack limit leaves fewer than `need` bytes below
// `here`, a local of the caller, with the limit in `*limit`; true where the
// limit is not known or not set.
bool StackRoomFor(const void* here, size_t need, uint64_t* limit);

// The host's name for the signal `signal`.
const char* SignalName(int signal);

}  // namespace jury
