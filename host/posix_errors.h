// What the host layer's POSIX form (host/posix.cpp) keeps apart from the
// system calls, so that it is tested on its own: host error numbers (errno)
// translated to DOS error codes.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace host_posix {

// The DOS error code for a host error number met by `request`.
uint8_t DosErrorCode(int host_errno, host::Request request);

// Whether a write refused with `host_errno` was refused for want of room:
// a full disk, a quota, the file-size limit.
bool IsNoRoom(int host_errno);

}  // namespace host_posix
