# Cross-builds for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, every
# program and test linked statically, and runs what was built under
# qemu-user: the tests, and the programs the end-to-end tests start.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers and libraries of the target only; programs of the build host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static: the emulator then needs no target libraries at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(KORVALE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVALE_QEMU_AARCH64})

# GCC 12 for aarch64 vectorises task::PutDecimal's copy and then warns that
# 16 bytes may not fit a caller's 4-byte buffer for a uint8_t's digits, which
# take 3 at most: that one warning is off here.
set(CMAKE_CXX_FLAGS_INIT -Wno-stringop-overflow)
