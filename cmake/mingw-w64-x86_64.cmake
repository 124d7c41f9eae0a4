# Cross-builds for Windows x86-64 with Debian's MinGW-w64 (g++-mingw-w64-x86-64,
# the posix thread model), every program linked statically: one .exe each, no
# DLL beside it. Tests run under Wine (cmake/wine-run), in a Wine prefix of
# the build directory's own, so that every build starts from a fresh one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KORVALE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVALE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVALE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVALE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVALE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ run time, the thread library and the C library's start-up linked
# in, so that an .exe runs on a Windows that has none of MinGW's DLLs. The
# linker leaves the header's time stamp 0, so that two builds of one commit
# give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run;${CMAKE_BINARY_DIR}/wine")
