#include "host/win32_errors.h"

#include <cstddef>

namespace host_win32 {

namespace {

// Windows error numbers (winerror.h) beyond the DOS codes themselves.
constexpr uint32_t kOutOfMemory = 14;
constexpr uint32_t kInvalidDrive = 15;
constexpr uint32_t kBadUnit = 20;
constexpr uint32_t kNotReady = 21;
constexpr uint32_t kCrc = 23;
constexpr uint32_t kSeek = 25;
constexpr uint32_t kNotDosDisk = 26;
constexpr uint32_t kSectorNotFound = 27;
constexpr uint32_t kLockViolation = 33;
constexpr uint32_t kHandleDiskFull = 39;
constexpr uint32_t kBadNetPath = 53;
constexpr uint32_t kDeviceNotThere = 55;
constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kBrokenPipe = 109;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kInvalidName = 123;
constexpr uint32_t kBadPathName = 161;
constexpr uint32_t kBusy = 170;
constexpr uint32_t kNameTooLong = 206;
constexpr uint32_t kFileTooLarge = 223;
constexpr uint32_t kPipeClosing = 232;
constexpr uint32_t kPipeNotConnected = 233;
constexpr uint32_t kNotADirectory = 267;
constexpr uint32_t kPrivilegeNotHeld = 1314;
constexpr uint32_t kNotEnoughQuota = 1816;
constexpr uint32_t kCannotResolveName = 1921;
constexpr uint32_t kQuotaExceeded = 1295;

// A device fault: the fault of the request that met it.
constexpr uint8_t kDeviceFault = 0;

struct Translation {
  uint32_t windows_error;
  uint8_t dos_code;
};

constexpr Translation kTranslations[] = {
    // DOS codes that Windows numbers as DOS did.
    {host::kDosFileNotFound, host::kDosFileNotFound},
    {host::kDosPathNotFound, host::kDosPathNotFound},
    {host::kDosNoHandle, host::kDosNoHandle},
    {host::kDosAccessDenied, host::kDosAccessDenied},
    {host::kDosInvalidHandle, host::kDosInvalidHandle},
    {host::kDosNoMemory, host::kDosNoMemory},
    {host::kDosInvalidAccess, host::kDosInvalidAccess},
    {host::kDosWriteProtect, host::kDosWriteProtect},
    {host::kDosWriteFault, host::kDosWriteFault},
    {host::kDosReadFault, host::kDosReadFault},
    {host::kDosGeneralFailure, host::kDosGeneralFailure},
    {host::kDosSharingViolation, host::kDosSharingViolation},
    // A drive, a share or a directory on the path that is missing or not a
    // directory, a name the file system cannot hold or a link that cannot be
    // followed to its end: the path is not found.
    {kInvalidDrive, host::kDosPathNotFound},
    {kBadNetPath, host::kDosPathNotFound},
    {kInvalidName, host::kDosPathNotFound},
    {kBadPathName, host::kDosPathNotFound},
    {kNameTooLong, host::kDosPathNotFound},
    {kNotADirectory, host::kDosPathNotFound},
    {kCannotResolveName, host::kDosPathNotFound},
    {kPrivilegeNotHeld, host::kDosAccessDenied},
    {kOutOfMemory, host::kDosNoMemory},
    {kNotEnoughQuota, host::kDosNoMemory},
    {kInvalidParameter, host::kDosInvalidAccess},
    // A region locked, or a file or device in use, by another program.
    {kLockViolation, host::kDosSharingViolation},
    {kBusy, host::kDosSharingViolation},
    // A device that fails or is gone, a pipe with no reader, a disk or quota
    // that is full, a file over the file system's size limit.
    {kBadUnit, kDeviceFault},
    {kNotReady, kDeviceFault},
    {kCrc, kDeviceFault},
    {kSeek, kDeviceFault},
    {kNotDosDisk, kDeviceFault},
    {kSectorNotFound, kDeviceFault},
    {kDeviceNotThere, kDeviceFault},
    {kBrokenPipe, kDeviceFault},
    {kPipeClosing, kDeviceFault},
    {kPipeNotConnected, kDeviceFault},
    {kHandleDiskFull, kDeviceFault},
    {kDiskFull, kDeviceFault},
    {kFileTooLarge, kDeviceFault},
    {kQuotaExceeded, kDeviceFault},
};

}  // namespace

uint8_t DosErrorCode(uint32_t windows_error, host::Request request) {
  for (const Translation& t : kTranslations) {
    if (t.windows_error != windows_error) continue;
    return t.dos_code != kDeviceFault ? t.dos_code : host::DeviceFaultCode(request);
  }
  return host::kDosGeneralFailure;
}

bool IsNoRoom(uint32_t windows_error) {
  return windows_error == kHandleDiskFull || windows_error == kDiskFull || windows_error == kFileTooLarge ||
         windows_error == kQuotaExceeded;
}

}  // namespace host_win32
