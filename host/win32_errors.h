// What the host layer's Windows form (host/win32.cpp) keeps apart from the
// system calls, so that it is built and tested on every host: Windows error
// numbers (GetLastError) translated to DOS error codes.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace host_win32 {

// The DOS error code for a Windows error number met by `request`. Windows
// numbers its errors as DOS did, so the DOS codes pass as they stand.
uint8_t DosErrorCode(uint32_t windows_error, host::Request request);

// Whether a write refused with `windows_error` was refused for want of
// room: a full disk, a quota, a file-size limit.
bool IsNoRoom(uint32_t windows_error);

}  // namespace host_win32
