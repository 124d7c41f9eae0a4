// The signals with which a judging system ends a run it gives up on:
// SIGTERM, SIGINT, SIGHUP and SIGQUIT. From the entry's start they are held
// back, and let in only while it waits for a file to have something to read,
// so that one is never lost between a look for it and the wait that follows;
// one that came while held back is found when the entry next looks. Either
// way the judgement ends as stopped, with no core file.
#pragma once

namespace jury {

// Holds the stop signals back and gives each a handler that notes it,
// whatever the entry inherited: their dispositions and the signal mask.
void WatchStops();

// The stop signal that has come, or 0.
int StopSignal();

// Waits until `fd` has something to read (or its end, or an error), the stop
// signals let in meanwhile; false when a stop signal came or the wait
// failed (errno then set).
bool WaitReadable(int fd);

}  // namespace jury
