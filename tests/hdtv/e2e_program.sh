#!/usr/bin/env bash
# The HDTV program end to end on the virtual board, in a Wine session of its
# own: the display-properties steps against stand-in dialogs
# (hdtv_steps_test.exe), then the program from a private copy of the program
# folder: start-up mode without HDTV.cfg, the window's OK with its Run value
# and HDTV.cfg, start-up mode with HDTV.cfg, a board that does not answer and
# a missing display library.
set -u
. "$(dirname "$0")/../lib.sh"
board_state hdtv-e2e

hdtvprobe() { crlf "${W[@]}" --timeout 120 "$TESTBIN/hdtvprobe.exe" "$@"; }
runkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
run_value() { winreg query "$runkey" /v HDTVStartup | sed -n 's/.*HDTVStartup[[:space:]]*REG_SZ[[:space:]]*//p'; }
cfg_byte() { [ -f "$PROG/HDTV.cfg" ] && od -An -tx1 "$PROG/HDTV.cfg" | tr -d ' \n' || echo none; }
# Starts the program in the background; HDTV_PID.
start_hdtv() {
  "${W[@]}" --timeout 180 "$1/HDTV.exe" "${@:2}" >/dev/null 2>&1 &
  HDTV_PID=$!
}
wait_hdtv() { wait "$HDTV_PID"; HDTV_RC=$?; }

rm -rf "$PROG" "$PROG.nolib"
mkdir -p "$PROG" "$PROG.nolib"
cp "$OUT/HDTV.exe" "$OUT/atipdlxx.dll" "$OUT/vboard.ini" "$OUT/vboardctl.exe" "$PROG/"
cp "$OUT/HDTV.exe" "$PROG.nolib/"
"${W[@]}" --board --init >/dev/null 2>&1 || die "board not installed"

# A Run value left by an earlier run of this script.
winreg delete "$runkey" /v HDTVStartup /f >/dev/null

# The display-properties steps against stand-in dialogs.
"${W[@]}" --timeout 300 "$TESTBIN/hdtv_steps_test.exe" || fail "display-properties steps (hdtv_steps_test)"

# Start-up mode without HDTV.cfg: nothing is done.
ctl reset >/dev/null
ctl log clear >/dev/null
"${W[@]}" --timeout 120 "$PROG/HDTV.exe" -startup >/dev/null 2>&1
check "start-up without HDTV.cfg ends with 0" 0 $?
check "start-up without HDTV.cfg: no board traffic" "" "$(ctl log)"
check "start-up without HDTV.cfg: no HDTV.cfg written" none "$(cfg_byte)"
check "start-up without HDTV.cfg: no Run value" "" "$(run_value)"

# The window: the board's state ticks 720p; OK with 480p, 16:9 and "Apply at startup.".
ctl set 40 0 0xFD >/dev/null
start_hdtv "$PROG"
check "window shows the board's state" "ticked=720p" "$(hdtvprobe setting 480p 16:9 startup)"
wait_hdtv
check "OK ends the program with 0" 0 "$HDTV_RC"
check "OK saves HDTV.cfg" d7 "$(cfg_byte)"
check "OK writes the board's port" "0xD7 215" "$(ctl get 40 1)"
value=$(run_value)
case "$value" in
  \"?:\\*\\HDTV.exe\"\ -startup) ok "Run value: $value";;
  *) fail "Run value: [$value]";;
esac

# Start-up mode with HDTV.cfg: the board gets the saved byte again.
ctl set 40 1 0xFF >/dev/null
ctl log clear >/dev/null
"${W[@]}" --timeout 120 "$PROG/HDTV.exe" -STARTUP >/dev/null 2>&1
check "start-up with HDTV.cfg ends with 0" 0 $?
log=$(ctl log)
grep -q 'write dev=40 reg=01 n=1 data=D7' <<<"$log" && ok "start-up writes the saved byte" ||
  fail "start-up writes the saved byte: $log"
grep -q 'setconfig' <<<"$log" && ok "start-up switches the TV output" || fail "no TV output switch: $log"
check "start-up keeps HDTV.cfg" d7 "$(cfg_byte)"

# A board that does not answer: the box, and nothing written.
ctl nack 40 on >/dev/null
ctl log clear >/dev/null
start_hdtv "$PROG"
check "board missing: the box" "Your HDTV IO board is not connected!" "$(hdtvprobe box Error)"
wait_hdtv
check "board missing: ends with 0" 0 "$HDTV_RC"
grep -q 'reg=01' <<<"$(ctl log)" && fail "board missing: the port was written" || ok "board missing: nothing written"
ctl nack 40 off >/dev/null

# No display library beside the program.
start_hdtv "$PROG.nolib"
check "no library: the box" "I2C initial fail!" "$(hdtvprobe box Error)"
wait_hdtv
check "no library: ends with 0" 0 "$HDTV_RC"
finish
