# The facts of the jury packages that more than one file needs, sourced by
# jury/package and tests/package_test.

# How the judges compile C++ (DOMjudge's and CMS's compile lines agree on
# these): the output validator's build script, the CMS checker and the
# package test compile with them.
judge_cxx_flags=(-O2 -std=gnu++17 -static)

# The task's limits, written into each package in the form its system reads.
time_limit_seconds=1
memory_limit_mib=256
