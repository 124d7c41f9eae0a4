// Host file services shared by both programs: the lookup that lets a name
// written in one letter case find the entry stored in another, the host error
// numbers translated to the DOS error codes the programs report, and guards for
// the standard handles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace task {

// DOS error codes the programs report.
inline constexpr uint8_t kDosFileNotFound = 2;
inline constexpr uint8_t kDosPathNotFound = 3;
inline constexpr uint8_t kDosNoHandle = 4;
inline constexpr uint8_t kDosAccessDenied = 5;
inline constexpr uint8_t kDosInvalidHandle = 6;
inline constexpr uint8_t kDosNoMemory = 8;
inline constexpr uint8_t kDosInvalidAccess = 12;
inline constexpr uint8_t kDosWriteProtect = 19;
inline constexpr uint8_t kDosWriteFault = 29;
inline constexpr uint8_t kDosReadFault = 30;
inline constexpr uint8_t kDosGeneralFailure = 31;
inline constexpr uint8_t kDosSharingViolation = 32;

// Whether the failed request wrote or read: EIO is a write fault or a read fault.
enum class Request { kOpen, kRead, kWrite, kClose };

// The DOS error code for a host error number (errno) met by `request`.
uint8_t DosErrorCode(int host_errno, Request request);

// Room for a directory entry's name and its NUL.
inline constexpr size_t kEntryNameSize = 256;

// The entry of the current directory that `name` denotes: the entry spelled
// exactly so if there is one; failing that, the entry whose name equals `name`
// without regard to ASCII letter case (the smallest in byte order when there
// are several); failing that, `name` itself. The result is `name` or `room`.
const char* FindEntry(const char* name, char (&room)[kEntryNameSize]);

// Opens the existing file `name` (after FindEntry) for reading only. Returns
// the handle, or -1 with the DOS code in *dos_code; a directory is refused
// with code 5, as DOS refuses to open one.
int OpenExisting(const char* name, uint8_t* dos_code);

// Creates `name` (after FindEntry) or cuts it to length 0, for writing.
// Returns the handle, or -1 with the DOS code in *dos_code.
int CreateOrTruncate(const char* name, uint8_t* dos_code);

// Gives each of the handles 0, 1 and 2 that is not open at start a stand-in
// that refuses every read and write as an invalid handle, so that no file
// opened later takes its place. Returns a bit per handle that was closed
// (bit 0 for handle 0, and so on).
unsigned ReserveStandardHandles();

}  // namespace task
