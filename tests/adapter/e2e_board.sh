#!/usr/bin/env bash
# Identification of each kind of virtual board, installed by the harness in
# this test's own prefix: the maker's ATI board, the maker's NVIDIA board and
# another maker's ATI board.
set -u
exe="$TESTBIN/adapter_board_test.exe"
run() {  # run BOARD SUITE
  "$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --board "$1" \
    --timeout 120 "$exe" -ts="$2" || { echo "FAILED: suite $2 on board $1"; rc=1; }
}
rc=0
run 1002:4E48:1E2D:0002 ati
run 10DE:0322:1E2D:0002 nvidia
run 1002:4E48:1458:0002 othermaker
"$WINERUN" --prefix "$PREFIX" --kill
exit $rc
