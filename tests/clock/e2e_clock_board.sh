#!/usr/bin/env bash
# Clock control on the virtual board, installed by the harness in this test's
# own prefix: the maker's board with clock control, then a board with device
# id 4153, which has none.
set -u
. "$(dirname "$0")/../lib.sh"
exe="$TESTBIN/clock_board_test.exe"
board_suite 600 "$exe" 1002:4E48:1E2D:0002 board
board_suite 600 "$exe" 1002:4153:1E2D:0002 board4153
finish
