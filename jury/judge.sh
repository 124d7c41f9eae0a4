# How a judge builds the jury's C++, which more than one file needs: sourced
# by jury/one_file, jury/check and the package tests, and read by
# jury/export and the build.

# How the judges compile C++ (DOMjudge's and CMS's compile lines agree on
# these): the exporter (the CMS checker, the programs that make the tests),
# the Polygon package's doall.sh and the package tests compile with them.
judge_cxx_flags=(-O2 -std=gnu++17 -static)

# Compiles as a judge does. The compiler is the one CXX names, g++ if none,
# as for every compile a script starts; the tests hand it the build's.
judge_cxx() { "${CXX:-g++}" "${judge_cxx_flags[@]}" "$@"; }

# The sources a judge compiles for the project header `header` (a path from
# the source root $root): the .cpp beside it, and for the host layers'
# interfaces, which have a form per host, the POSIX one, since judges run
# POSIX.
judge_units() {
  local header=$1
  [ ! -f "$root/${header%.h}.cpp" ] || echo "${header%.h}.cpp"
  [ "$header" != host/host.h ] || echo host/posix.cpp
  [ "$header" != host/jury.h ] || echo host/posix_jury.cpp
}

# The Windows forms of the same, for a single source file that a judge may
# compile for Windows too (jury/one_file).
windows_units() {
  case $1 in
    host/host.h) echo host/win32.cpp ;;
    host/jury.h) echo host/win32_jury.cpp ;;
  esac
}

# The host whose form the source `unit` is ("posix" or "windows"), or
# nothing for a source that every host compiles.
form_host() {
  case $1 in
    host/posix.cpp | host/posix_errors.cpp | host/posix_jury.cpp | jury/judging/stop.cpp | jury/judging/stream.cpp)
      echo posix ;;
    host/win32.cpp | host/win32_jury.cpp) echo windows ;;
  esac
}
