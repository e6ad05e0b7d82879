#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures.
#   tools/bench.sh [x64|x86]
set -u
arch=${1:-x64}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/$arch/testbin"
prefix="$root/build/$arch/wine/bench"
trap '"$root/tools/winerun.sh" --prefix "$prefix" --kill' EXIT
shopt -s nullglob
for exe in "$bin"/bench_*.exe "$bin"/*_bench.exe; do
  echo "== $(basename "$exe") ($arch)"
  "$root/tools/winerun.sh" --arch "$arch" --prefix "$prefix" --xvfb --keep --timeout 600 "$exe"
done
