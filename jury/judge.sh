# How a judge builds the jury's C++, which more than one file needs: sourced
# by jury/one_file, jury/check and the package tests, and read by
# jury/export and the build.

# How the judges compile C++ (DOMjudge's and CMS's compile lines agree on
# these): the exporter (the CMS checker, the programs that make the tests),
# the Polygon package's doall.sh and the package tests compile with them.
judge_cxx_flags=(-O2 -std=gnu++17 -static)

# The sources a judge compiles for the project header `header` (a path from
# the source root $root): the .cpp beside it, and for the host layer's
# interface, which has a form per host, the POSIX one, since judges run
# POSIX.
judge_units() {
  local header=$1
  [ ! -f "$root/${header%.h}.cpp" ] || echo "${header%.h}.cpp"
  [ "$header" != host/host.h ] || echo host/posix.cpp
}
