#!/usr/bin/env bash
# Identification of each kind of virtual board, installed by the harness in
# this test's own prefix: the maker's ATI board, the maker's NVIDIA board and
# another maker's ATI board.
set -u
. "$(dirname "$0")/../lib.sh"
exe="$TESTBIN/adapter_board_test.exe"
board_suite 120 "$exe" 1002:4E48:1E2D:0002 ati
board_suite 120 "$exe" 10DE:0322:1E2D:0002 nvidia
board_suite 120 "$exe" 1002:4E48:1458:0002 othermaker
finish
