# How a judge builds the jury's C++, which more than one file needs: sourced
# by jury/check and the package tests, and read by jury/export and the
# build.

# How the judges compile C++ (DOMjudge's and CMS's compile lines agree on
# these): the exporter (the CMS checker, the programs that make the tests),
# the Polygon package's doall.sh and the package tests compile with them.
judge_cxx_flags=(-O2 -std=gnu++17 -static)

# Compiles as a judge does. The compiler is the one CXX names, g++ if none,
# as for every compile a script starts; the tests hand it the build's.
judge_cxx() { "${CXX:-g++}" "${judge_cxx_flags[@]}" "$@"; }

# The Polygon package's one-file sources, made from the problem directory's,
# which hold their testlib form behind a switch (jury/regenerate): each the
# same source with its switch set first, since Polygon compiles a file with
# no defines of its own. The exporter and the tests make them by these
# alone.
#   polygon_check <problem>/output_validator/output_validator.cpp > check.cpp
#   polygon_validator <problem>/input_validators/validator.cpp > validator.cpp
polygon_check() { echo '#define KORVALE_TESTLIB' && cat "$1"; }
polygon_validator() { echo '#define KORVALE_TESTLIB_VALIDATOR' && cat "$1"; }
