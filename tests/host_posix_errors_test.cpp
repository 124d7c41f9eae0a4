// The POSIX form's host error numbers as the DOS codes that doc/programs.md
// fixes for the programs' users: each case there by the errno values a Linux
// host gives for it. The other codes are the form's own choice and show
// nowhere a user is told of.
#include <gtest/gtest.h>

#include <cerrno>

#include "host/host.h"
#include "host/posix_errors.h"

namespace {

using host::Request;

TEST(PosixErrors, TheCodesTheProgramsDocumentationFixes) {
  struct Case {
    const char* documented;
    int host_errno;
    Request request;
    uint8_t code;
  };
  const Case cases[] = {
      {"2: the task file is missing", ENOENT, Request::kOpen, 2},
      {"3: a path is not found", ENOTDIR, Request::kOpen, 3},
      {"4: no file handle is free", EMFILE, Request::kOpen, 4},
      {"4: no file handle is free, in the whole system", ENFILE, Request::kOpen, 4},
      {"5: access is denied", EACCES, Request::kOpen, 5},
      {"5: access is denied by a read-only file system", EROFS, Request::kOpen, 5},
      {"5: a directory stands in place of the file, met at the open", EISDIR, Request::kOpen, 5},
      {"5: a directory stands in place of the file, met at the read", EISDIR, Request::kRead, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(host_posix::DosErrorCode(c.host_errno, c.request), c.code) << c.documented;
}

// The solver's 101: the disk is full, or the file-size limit is reached;
// any other refused write is not.
TEST(PosixErrors, NoRoomIsAFullDiskOrTheFileSizeLimit) {
  for (const int no_room : {ENOSPC, EDQUOT, EFBIG}) EXPECT_TRUE(host_posix::IsNoRoom(no_room)) << no_room;
  for (const int other : {EIO, EPIPE, EBADF, 0}) EXPECT_FALSE(host_posix::IsNoRoom(other)) << other;
}

}  // namespace
