// The Windows form's error numbers as the DOS codes the programs report.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/win32_errors.h"

namespace {

using host::Request;

TEST(Win32Errors, DosCodes) {
  struct Case {
    uint32_t windows_error;
    Request request;
    uint8_t dos_code;
  };
  const Case cases[] = {
      // The DOS codes pass as they stand, whatever the request.
      {2, Request::kOpen, 2},
      {3, Request::kOpen, 3},
      {4, Request::kOpen, 4},
      {5, Request::kOpen, 5},
      {6, Request::kWrite, 6},
      {6, Request::kClose, 6},
      {8, Request::kOpen, 8},
      {12, Request::kOpen, 12},
      {19, Request::kWrite, 19},
      {29, Request::kRead, 29},
      {30, Request::kWrite, 30},
      {31, Request::kOpen, 31},
      {32, Request::kOpen, 32},
      // The rest onto the same codes: a path that cannot be followed,
      {15, Request::kOpen, 3},     // invalid drive
      {123, Request::kOpen, 3},    // invalid name
      {206, Request::kOpen, 3},    // name too long
      {267, Request::kOpen, 3},    // not a directory
      {1921, Request::kOpen, 3},   // a link that cannot be resolved
      {1314, Request::kOpen, 5},   // privilege not held
      {14, Request::kOpen, 8},     // out of memory
      {87, Request::kOpen, 12},    // invalid parameter
      {33, Request::kRead, 32},    // lock violation
      {170, Request::kOpen, 32},   // busy
      // a device fault as the fault of its request,
      {112, Request::kWrite, 29},  // disk full
      {109, Request::kWrite, 29},  // broken pipe
      {232, Request::kWrite, 29},  // pipe being closed
      {23, Request::kRead, 30},    // CRC error
      {21, Request::kRead, 30},    // not ready
      {21, Request::kOpen, 31},
      {21, Request::kClose, 31},
      // and every other number a general failure.
      {0, Request::kOpen, 31},
      {7, Request::kOpen, 31},
      {50, Request::kWrite, 31},
      {183, Request::kOpen, 31},
      {0xFFFFFFFFu, Request::kRead, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host_win32::DosErrorCode(c.windows_error, c.request), c.dos_code)
        << "error " << c.windows_error << " request " << static_cast<int>(c.request);
  }
}

TEST(Win32Errors, NoRoomIsAFullDiskAQuotaOrTheSizeLimit) {
  for (const uint32_t error : {39u, 112u, 223u, 1295u}) EXPECT_TRUE(host_win32::IsNoRoom(error)) << error;
  for (const uint32_t error : {0u, 5u, 29u, 109u, 232u}) EXPECT_FALSE(host_win32::IsNoRoom(error)) << error;
}

}  // namespace
