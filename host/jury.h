// What the jury's entries ask of the host beyond reading their files and
// watching for stops (jury/judging/stream.h, jury/judging/stop.h) and
// their set-up (jury::SetUpEntry, jury/judging/core.h). One form per host:
// host/posix_jury.cpp, which the entries are built with, and
// host/win32_jury.cpp, which also gives the Windows forms of the streams,
// the stops and the set-up, for the one-file checker that a judge may build
// with MinGW-w64 (jury/one_file).
#pragma once

#include <cstddef>
#include <cstdint>

namespace jury {

// False when the host's stack limit leaves fewer than `need` bytes below
// `here`, a local of the caller, with the limit in `*limit`; true where the
// limit is not known or not set.
bool StackRoomFor(const void* here, size_t need, uint64_t* limit);

// Creates the file `path` to write, or cuts it to length 0, never through a
// link where the host has them: its descriptor, or -1 with errno set.
int CreateOutputFile(const char* path);

// The host's name for the signal `signal`.
const char* SignalName(int signal);

}  // namespace jury
