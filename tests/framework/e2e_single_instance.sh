#!/usr/bin/env bash
# End-to-end: the main program keeps to one instance.
#  - the first copy shows its 640 x 480 window centred on the screen;
#  - a second copy started while the first is minimised (iconic or in the
#    notification area) restores the first and ends with exit code 0 without
#    a window of its own;
#  - a second copy that finds the name taken but no window answering (a hung
#    first copy) still ends with exit code 0 and no window;
#  - closing the window ends the first copy with exit code 0.
# Wine runs here without a window manager: xdotool cannot minimise, and a
# minimised window stays mapped as a small title bar. The window's Win32 state
# is read from inside the prefix by the wininfo helper. The program runs from
# a copy of its folder on the virtual board, so its start-up checks pass.
set -u
. "$(dirname "$0")/../lib.sh"

TITLE="VGA Clokra"
board_state tacmon-single
LOG="$PREFIX.first.log"
wininfo() { "${W[@]}" "$TESTBIN/wininfo.exe" "$@"; }
# Value of KEY in the last wininfo output.
field() { sed -n "s/.*\b$1=\([-0-9]*\).*/\1/p" <<<"$info"; }

start_session
"${W[@]}" --board --init >/dev/null 2>&1 || die "virtual board not installed"
fresh_program
DISPLAY=$(session_display)
export DISPLAY

# --- first copy -----------------------------------------------------------
"${W[@]}" "$PROG/Tacmon.exe" >"$LOG" 2>&1 &
first=$!
xid=""
for _ in $(seq 1 240); do
  xid=$(xdotool search --name "^$TITLE\$" 2>/dev/null | head -n1)
  [ -n "$xid" ] && break
  kill -0 $first 2>/dev/null || break
  sleep 0.5
done
if [ -z "$xid" ]; then
  kill -0 $first 2>/dev/null || { wait $first; echo "first copy ended with $?; its output:"; cat "$LOG"; }
  die "the first copy showed no window"
fi

read -r sw sh < <(xdotool getdisplaygeometry)
eval "$(xdotool getwindowgeometry --shell "$xid")"
ex=$(((sw - 640) / 2)); ey=$(((sh - 480) / 2))
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "window is ${WIDTH}x$HEIGHT, not 640x480"
[ "$X" = "$ex" ] && [ "$Y" = "$ey" ] || fail "window at $X,$Y, not centred at $ex,$ey"

info=$(wininfo show "$TITLE") || die "wininfo does not see the window"
[ "$(field count)" = 1 ] || fail "expected one window: $info"
[ "$(field iconic)" = 0 ] && [ "$(field visible)" = 1 ] || fail "window not shown normally: $info"
[ "$(field w)" = 640 ] && [ "$(field h)" = 480 ] && [ "$(field x)" = "$ex" ] && [ "$(field y)" = "$ey" ] \
  || fail "Win32 rectangle wrong: $info"

# --- minimise, then start a second copy -------------------------------------
xdotool windowminimize "$xid" 2>/dev/null
sleep 0.5
info=$(wininfo show "$TITLE")
if [ "$(field iconic)" != 1 ] && [ "$(field visible)" != 0 ]; then
  # No window manager took the request: minimise from inside.
  wininfo minimize "$TITLE" || fail "could not minimise the first copy"
  info=$(wininfo show "$TITLE")
fi
# Minimised: iconic, or hidden in the notification area.
[ "$(field iconic)" = 1 ] || [ "$(field visible)" = 0 ] || die "the first copy is not minimised: $info"

"${W[@]}" --timeout 60 "$OUT/Tacmon.exe"
rc=$?
[ $rc = 0 ] || fail "second copy ended with $rc (124: did not end)"

info=$(wininfo show "$TITLE")
[ "$(field count)" = 1 ] || fail "expected only the first copy's window: $info"
[ "$(field iconic)" = 0 ] && [ "$(field visible)" = 1 ] || fail "first copy not restored: $info"
[ "$(field w)" = 640 ] && [ "$(field x)" = "$ex" ] && [ "$(field y)" = "$ey" ] || fail "restored window misplaced: $info"
[ "$(xdotool search --name "^$TITLE\$" | wc -l)" = 1 ] || fail "more than one window on the display"
xwininfo -id "$xid" | grep -q 'IsViewable' || fail "first window not mapped after the restore"
eval "$(xdotool getwindowgeometry --shell "$xid")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "restored X window is ${WIDTH}x$HEIGHT"
kill -0 $first 2>/dev/null || fail "the first copy ended"

# --- closing ends the first copy with exit code 0 ---------------------------
wininfo close "$TITLE" || fail "the first copy's window did not close"
wait $first
rc=$?
[ $rc = 0 ] || fail "first copy ended with $rc"

# --- a hung holder of the name: the second copy ends all the same -------------
hold_name "Orvo Tacmon" || fail "the holder did not start"
"${W[@]}" --timeout 60 "$OUT/Tacmon.exe"
rc=$?
[ $rc = 0 ] || fail "copy beside a hung holder ended with $rc (124: did not end)"
info=$(wininfo show "$TITLE")
[ "$(field count)" = 0 ] || fail "a window appeared beside the hung holder: $info"
kill $HOLDER_PID 2>/dev/null
finish
