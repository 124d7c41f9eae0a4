// The signals with which a judging system ends a run it gives up on:
// SIGTERM, SIGINT, SIGHUP and SIGQUIT. From the entry's start they are held
// back, and let in only while it waits: for a file to have something to
// read, so that one is never lost between a look for it and the wait that
// follows (it is found when the entry next looks, and the judgement ends as
// stopped), or in a read or write that may wait on a pipe, where the entry
// could not look again: one that comes there ends the entry at once with its
// judge error status. Either way no core file is left.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace jury {

// Holds the stop signals back and gives each a handler that notes it,
// whatever the entry inherited: their dispositions and the signal mask. A
// stop that ends the entry at once ends it with `judge_error_status`.
void WatchStops(int judge_error_status);

// The stop signal that has come, or 0.
int StopSignal();

// Waits until `fd` has something to read (or its end, or an error), the stop
// signals let in meanwhile; false when a stop signal came or the wait
// failed (errno then set).
bool WaitReadable(int fd);

// read(2) and write(2) that may wait, on a pipe or a FIFO in blocking mode,
// with the stop signals let in: a stop meanwhile ends the entry at once.
// After a stop was noted (its judgement being told), a write that would
// wait is refused with EAGAIN instead, since no second stop may come.
ssize_t StoppableRead(int fd, void* bytes, size_t room);
ssize_t StoppableWrite(int fd, const void* bytes, size_t count);

}  // namespace jury
