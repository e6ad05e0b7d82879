#!/usr/bin/env bash
# The mode notice on boards installed by the Wine harness in this test's own
# prefix: the in-process window per board (test_board.cpp), then the program
# itself: it shows its window on a kind-1 board and ends on its own with exit
# code 0, leaving the Run value; on a kind-0 board it ends at once.
set -u
exe="$TESTBIN/modesense_board_test.exe"
rc=0
run() {  # run BOARD SUITE
  "$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --board "$1" \
    --timeout 120 "$exe" -ts="$2" || { echo "FAILED: suite $2 on board $1"; rc=1; }
}
run 1002:4E48:1E2D:0002 normal
run 1002:4E48:1E2D:0003 overdrift
run 10DE:0322:1E2D:0003 overdrift   # the maker's board on another chip
run 1002:4E48:1458:0002 normal      # an ATI card of another maker, listed id
run 1002:4E48:1E2D:0004 silent      # kind 0
run 1002:4E48:1E2D:0005 silent      # kind 3
run 10DE:0322:1458:0002 silent      # neither ATI nor the maker

wine_reg() {  # wine_reg ARGS...: reg.exe inside the prefix
  "$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --xvfb --timeout 60 "$PREFIX/drive_c/windows/system32/reg.exe" "$@"
}
runkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
wine_reg add "$runkey" /v "Mode Sense" /t REG_SZ /d '"C:\ModeSense.exe"' /f >/dev/null

# The program on a kind-1 board: its window appears, and it ends by itself.
"$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --xvfb --board 1002:4E48:1E2D:0002 --timeout 120 \
  "$OUT/ModeSense.exe" &
pid=$!
seen=0
for _ in $(seq 1 60); do
  if "$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --xvfb --timeout 30 "$TESTBIN/wininfo.exe" show "Mode Sense" \
      >/dev/null 2>&1; then seen=1; break; fi
  kill -0 $pid 2>/dev/null || break
  sleep 0.2
done
wait $pid; prc=$?
[ $seen = 1 ] || { echo "FAILED: no ModeSense window on a kind-1 board"; rc=1; }
[ $prc = 0 ] || { echo "FAILED: ModeSense ended with $prc on a kind-1 board"; rc=1; }
wine_reg query "$runkey" /v "Mode Sense" >/dev/null 2>&1 || { echo "FAILED: Run value gone, box not ticked"; rc=1; }

# On a kind-0 board it ends at once, silently, with code 0 (the harness stops it
# with 124 if it lingered).
"$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --xvfb --board 1002:4E48:1E2D:0004 --timeout 60 \
  "$OUT/ModeSense.exe"; prc=$?
[ $prc = 0 ] || { echo "FAILED: ModeSense ended with $prc on a kind-0 board"; rc=1; }

"$WINERUN" --prefix "$PREFIX" --kill
exit $rc
