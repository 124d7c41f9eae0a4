// The POSIX form's host error numbers as the DOS codes the programs report.
#include <gtest/gtest.h>

#include <cerrno>

#include "host/host.h"
#include "host/posix_errors.h"

namespace {

using host::Request;

// Checks two separate answers about one errno: the DOS code, which also depends on the request,
// and whether the write ran out of room, which takes the errno alone.
TEST(PosixErrors, DosCodes) {
  struct Case {
    int host_errno;
    Request request;
    uint8_t code;
  };
  // EIO has three rows because its code changes with the request: a read, a write and a close each
  // give a different one. Errno 0 is listed too, so a call without a real error number still gets
  // a general failure.
  const Case cases[] = {
      {ENOENT, Request::kOpen, host::kDosFileNotFound},
      {ENOTDIR, Request::kOpen, host::kDosPathNotFound},
      {ENAMETOOLONG, Request::kOpen, host::kDosPathNotFound},
      {ELOOP, Request::kOpen, host::kDosPathNotFound},
      {EMFILE, Request::kOpen, host::kDosNoHandle},
      {ENFILE, Request::kOpen, host::kDosNoHandle},
      {EACCES, Request::kOpen, host::kDosAccessDenied},
      {EPERM, Request::kOpen, host::kDosAccessDenied},
      {EISDIR, Request::kRead, host::kDosAccessDenied},
      {EROFS, Request::kOpen, host::kDosAccessDenied},
      {EBADF, Request::kWrite, host::kDosInvalidHandle},
      {ENOMEM, Request::kOpen, host::kDosNoMemory},
      {EINVAL, Request::kRead, host::kDosInvalidAccess},
      {ETXTBSY, Request::kOpen, host::kDosSharingViolation},
      {EBUSY, Request::kOpen, host::kDosSharingViolation},
      {EAGAIN, Request::kRead, host::kDosSharingViolation},
      // The device faults: of the request that met them.
      {EIO, Request::kRead, host::kDosReadFault},
      {EIO, Request::kWrite, host::kDosWriteFault},
      {EIO, Request::kClose, host::kDosGeneralFailure},
      {EPIPE, Request::kWrite, host::kDosWriteFault},
      {EFBIG, Request::kWrite, host::kDosWriteFault},
      {ENOSPC, Request::kWrite, host::kDosWriteFault},
      {EDQUOT, Request::kClose, host::kDosGeneralFailure},
      {ENXIO, Request::kOpen, host::kDosGeneralFailure},
      {EOVERFLOW, Request::kRead, host::kDosGeneralFailure},
      {0, Request::kOpen, host::kDosGeneralFailure},
  };
  for (const Case& c : cases) {
    // A mismatch does not stop the loop, so the message names the row by its errno and request.
    EXPECT_EQ(host_posix::DosErrorCode(c.host_errno, c.request), c.code)
        << "errno " << c.host_errno << " request " << static_cast<int>(c.request);
  }
  // EDQUOT counts as no room although its row above, on a close, gives only a general failure.
  for (const int no_room : {ENOSPC, EDQUOT, EFBIG}) EXPECT_TRUE(host_posix::IsNoRoom(no_room)) << no_room;
  // EPIPE shares the write fault code with ENOSPC, so the DOS code alone cannot tell a full disk
  // from a broken pipe.
  for (const int other : {EIO, EPIPE, EBADF, 0}) EXPECT_FALSE(host_posix::IsNoRoom(other)) << other;
}

}  // namespace
