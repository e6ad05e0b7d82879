#!/usr/bin/env bash
# CardProbe.dll exports exactly CheckDisplayCard, undecorated; called from a
# test program under Wine on the maker's ATI board, an NVIDIA board and
# another maker's ATI board.
set -u
. "$(dirname "$0")/../lib.sh"
case "$ARCH" in x86) objdump=i686-w64-mingw32-objdump;; *) objdump=x86_64-w64-mingw32-objdump;; esac
exports=$("$objdump" -p "$OUT/CardProbe.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
          sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
check "CardProbe.dll exports exactly CheckDisplayCard" CheckDisplayCard "$exports"

exe="$TESTBIN/cardprobe_test.exe"
board_suite 120 "$exe" 1002:4E48:1E2D:0002 ati
board_suite 120 "$exe" 10DE:0322:1E2D:0002 nvidia
board_suite 120 "$exe" 1002:4E48:1458:0002 othermaker
finish
