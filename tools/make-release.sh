#!/usr/bin/env bash
# Builds the Windows installer of the x86 suite from out/x86 with NSIS.
#   tools/make-release.sh [OUTFILE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Tacmon VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
out=${1:-$root/out/release/VGAClokra-$version-setup.exe}
[ -f "$root/out/x86/Tacmon.exe" ] || { echo "make-release: build x86 first (make build-x86)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
makensis -V2 -DOUT="$root/out/x86" -DVERSION="$version" -DOUTFILE="$out" "$root/tools/installer/clokra.nsi"
echo "installer: $out"
