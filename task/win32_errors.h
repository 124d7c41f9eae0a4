// What the Windows form of the host layer (task/win32.cpp) keeps apart from
// the system calls, so that it is built and tested on every host: Windows
// error numbers (GetLastError) translated to DOS error codes.
#pragma once

#include <cstdint>

namespace win32 {

// The request that met an error: a device fault is a write fault or a read
// fault.
enum class Request { kOpen, kRead, kWrite, kClose };

// The DOS error code for a Windows error number met by `request`. Windows
// numbers its errors as DOS did, so the DOS codes pass as they stand.
uint8_t DosErrorCode(uint32_t windows_error, Request request);

// Whether a write refused with `windows_error` was refused for want of
// room: a full disk, a quota, a file-size limit.
bool IsNoRoom(uint32_t windows_error);

}  // namespace win32
