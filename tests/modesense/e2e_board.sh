#!/usr/bin/env bash
# The mode notice on boards installed by the Wine harness in this test's own
# prefix: the in-process window per board (test_board.cpp), then the program
# itself: it shows its window on a kind-1 board and ends on its own with exit
# code 0, leaving the Run value; on a kind-0 board it ends at once.
set -u
. "$(dirname "$0")/../lib.sh"
exe="$TESTBIN/modesense_board_test.exe"
board_suite 120 "$exe" 1002:4E48:1E2D:0002 normal
board_suite 120 "$exe" 1002:4E48:1E2D:0003 overdrift
board_suite 120 "$exe" 10DE:0322:1E2D:0003 overdrift   # the maker's board on another chip
board_suite 120 "$exe" 1002:4E48:1458:0002 normal      # an ATI card of another maker, listed id
board_suite 120 "$exe" 1002:4E48:1E2D:0004 silent      # kind 0
board_suite 120 "$exe" 1002:4E48:1E2D:0005 silent      # kind 3
board_suite 120 "$exe" 10DE:0322:1458:0002 silent      # neither ATI nor the maker

runkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
winreg add "$runkey" /v "Mode Sense" /t REG_SZ /d '"C:\ModeSense.exe"' /f >/dev/null

# The program on a kind-1 board: its window appears, and it ends by itself.
"${W[@]}" --board 1002:4E48:1E2D:0002 --timeout 120 "$OUT/ModeSense.exe" &
pid=$!
wait_window "Mode Sense" 60 $pid || fail "no ModeSense window on a kind-1 board"
wait $pid
check "ModeSense's exit code on a kind-1 board" 0 $?
winreg query "$runkey" /v "Mode Sense" >/dev/null || fail "Run value gone, box not ticked"

# On a kind-0 board it ends at once, silently, with code 0 (the harness stops it
# with 124 if it lingered).
"${W[@]}" --board 1002:4E48:1E2D:0004 --timeout 60 "$OUT/ModeSense.exe"
check "ModeSense's exit code on a kind-0 board" 0 $?
finish
