#!/usr/bin/env bash
# Builds the Windows installer of the x86 suite with NSIS.
#   tools/make-release.sh [OUTFILE]
# The installer is made from a fresh staging copy of the x86 build, never from
# out/x86 itself: running the programs there (make run, screenshots, tests)
# rewrites the user's files (save.ini, Error.log, HDTV.cfg, MAPI32.ini). The
# staging copy takes the programs and generated files from the build, the
# shipped settings from the source tree, and no file a program writes.
#   RELEASE_FROM   the program folder to take the build from (default out/x86)
#   RELEASE_STAGE  the staging folder (default build/release/stage)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Tacmon VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
out=${1:-$root/out/release/VGAClokra-$version-setup.exe}
from=${RELEASE_FROM:-$root/out/x86}
stage=${RELEASE_STAGE:-$root/build/release/stage}
[ -f "$from/Tacmon.exe" ] || { echo "make-release: build x86 first (make build-x86)" >&2; exit 1; }

rm -rf "$stage"
mkdir -p "$stage"
# Everything the build put there, except what the programs write at run time
(cd "$from" && find . -mindepth 1 -maxdepth 1 ! -iname 'Error.log' ! -iname 'Log.txt' ! -iname 'HDTV.cfg' \
   ! -iname 'MAPI32.ini' ! -name config -exec cp -a {} "$stage/" \;)
# The shipped card descriptions, defaults and settings, as in the sources
mkdir -p "$stage/config"
(cd "$root/config" && find . -name '*.ini' -exec cp --parents {} "$stage/config/" \;)
cp "$root/vboard/vboard.ini" "$stage/vboard.ini"

mkdir -p "$(dirname "$out")"
makensis -V2 -DOUT="$stage" -DVERSION="$version" -DOUTFILE="$out" "$root/tools/installer/clokra.nsi"
echo "installer: $out"
