#!/usr/bin/env bash
# CardProbe.dll exports exactly CheckDisplayCard, undecorated; called from a
# test program under Wine on the maker's ATI board, an NVIDIA board and
# another maker's ATI board.
set -u
rc=0
case "$ARCH" in x86) objdump=i686-w64-mingw32-objdump;; *) objdump=x86_64-w64-mingw32-objdump;; esac
exports=$("$objdump" -p "$OUT/CardProbe.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
          sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
if [ "$exports" != "CheckDisplayCard" ]; then
  echo "FAILED: CardProbe.dll exports [$exports], expected exactly CheckDisplayCard"; rc=1
fi

exe="$TESTBIN/cardprobe_test.exe"
run() {  # run BOARD SUITE
  "$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --board "$1" \
    --timeout 120 "$exe" -ts="$2" || { echo "FAILED: suite $2 on board $1"; rc=1; }
}
run 1002:4E48:1E2D:0002 ati
run 10DE:0322:1E2D:0002 nvidia
run 1002:4E48:1458:0002 othermaker
"$WINERUN" --prefix "$PREFIX" --kill
exit $rc
