#!/bin/sh
# Makes this package's tests again from its own files, as they were made:
# compiles the generators of files/ and the main solution with the judges'
# flags, writes each generated test tests/NN with the command problem.xml
# gives it (the hand-made ones are kept as they are), refuses any test the
# validator refuses, and answers each in tests/NN.a with the main solution,
# with LF line ends. Prints each test and its command.
set -eu
cd "$(dirname "$0")"
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in files/*.cpp solutions/@MAIN@; do
  case $source in files/check.cpp) continue ;; esac
  ${CXX:-g++} @FLAGS@ -o "$work/$(basename "$source" .cpp)" "$source"
done
mkdir -p tests
number=0
# One line per test of problem.xml: its method, then its command if any.
sed -n 's/.*<test \(.*\)\/>.*/\1/p' problem.xml | grep 'method=' | while IFS= read -r test; do
  number=$((number + 1))
  file=tests/$(printf %02d "$number")
  command=$(printf '%s\n' "$test" | sed -n 's/.*cmd="\([^"]*\)".*/\1/p')
  if [ -n "$command" ]; then
    # shellcheck disable=SC2086 # the command's words are the generator and its arguments
    set -- $command
    generator=$1
    shift
    "$work/$generator" "$@" >"$file"
  fi
  "$work/validator" <"$file" >"$work/reason" ||
    { echo "doall.sh: the validator refuses $file: $(cat "$work/reason")" >&2; exit 1; }
  "$work/@MAIN_NAME@" <"$file" >"$work/answer" || { echo "doall.sh: the main solution fails on $file" >&2; exit 1; }
  tr -d '\r' <"$work/answer" >"$file.a"
  echo "$file ${command:-manual}"
done
