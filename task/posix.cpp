#include "task/posix.h"

#include <signal.h>

#include <cerrno>

#include "task/host.h"

namespace host_posix {

uint8_t DosErrorCode(int host_errno, Request request) {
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
      if (request == Request::kRead) return host::kDosReadFault;
      if (request == Request::kWrite) return host::kDosWriteFault;
      return host::kDosGeneralFailure;
    default:
      return host::kDosGeneralFailure;
  }
}

bool IsNoRoom(int host_errno) { return host_errno == ENOSPC || host_errno == EDQUOT || host_errno == EFBIG; }

void SetSignal(int signal, void (*handler)(int), const int* masked, size_t count) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < count; ++i) sigaddset(&action.sa_mask, masked[i]);
  sigaction(signal, &action, nullptr);
}

}  // namespace host_posix
