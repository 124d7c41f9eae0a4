// What the POSIX form of the host layer (task/host.cpp) and the jury's own
// POSIX code share: host error numbers translated to DOS error codes, and
// the installation of a signal's handler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host_posix {

// The request that met an error: EIO is a write fault or a read fault.
enum class Request { kOpen, kRead, kWrite, kClose };

// The DOS error code for a host error number (errno) met by `request`.
uint8_t DosErrorCode(int host_errno, Request request);

// Whether a write refused with `host_errno` was refused for want of room:
// a full disk, a quota, the file-size limit.
bool IsNoRoom(int host_errno);

// Installs `handler` (a function, SIG_IGN or SIG_DFL) for `signal`, with
// the `count` signals of `masked` held back while it runs.
void SetSignal(int signal, void (*handler)(int), const int* masked = nullptr, size_t count = 0);

}  // namespace host_posix
