#!/usr/bin/env bash
# Clock control on the virtual board, installed by the harness in this test's
# own prefix: the maker's board with clock control, then a board with device
# id 4153, which has none.
set -u
exe="$TESTBIN/clock_board_test.exe"
rc=0
run() {  # run BOARD SUITE
  "$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --board "$1" \
    --timeout 600 "$exe" -ts="$2" || { echo "FAILED: suite $2 on board $1"; rc=1; }
}
run 1002:4E48:1E2D:0002 board
run 1002:4153:1E2D:0002 board4153
"$WINERUN" --prefix "$PREFIX" --kill
exit $rc
