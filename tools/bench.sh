#!/usr/bin/env bash
# Runs every benchmark of a build the way its test runs it (the same session,
# program-folder copy and virtual board) and prints the figures.
#   tools/bench.sh [x64|x86]
set -u
arch=${1:-x64}
root=$(cd "$(dirname "$0")/.." && pwd)
ctest --test-dir "$root/build/$arch" -L '^bench$' -j 1 -V --timeout 900 |
  sed -n -e 's/^[0-9]*: //p' -e '/tests passed\|tests failed\|Passed\|Failed/p'
exit "${PIPESTATUS[0]}"
