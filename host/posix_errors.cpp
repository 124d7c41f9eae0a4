#include "host/posix_errors.h"

#include <cerrno>

namespace host_posix {

uint8_t DosErrorCode(int host_errno, host::Request request) {
  switch (host_errno) {
    case ENOENT:
      return host::kDosFileNotFound;
    // A directory on the path that is missing, not a directory, or a path
    // too long or looping to be followed: the path is not found.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return host::kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return host::kDosNoHandle;
    // Refused by permissions, a directory where a file should be, a
    // read-only file system: access is denied.
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return host::kDosAccessDenied;
    case EBADF:
      return host::kDosInvalidHandle;
    case ENOMEM:
      return host::kDosNoMemory;
    case EINVAL:
      return host::kDosInvalidAccess;
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
      return host::kDosSharingViolation;
    // A device that fails, a pipe with no reader, a file over the host's
    // size limit: the device fault of the request.
    case EIO:
    case EPIPE:
    case EFBIG:
    case ENOSPC:
    case EDQUOT:
    case ENXIO:
      return host::DeviceFaultCode(request);
    default:
      return host::kDosGeneralFailure;
  }
}

bool IsNoRoom(int host_errno) { return host_errno == ENOSPC || host_errno == EDQUOT || host_errno == EFBIG; }

}  // namespace host_posix
