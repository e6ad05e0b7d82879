#!/usr/bin/env bash
# vboardctl end to end under Wine: set/get, log, freeze, nack, reset and bad
# arguments, on a private board state inside this test's prefix.
set -u
. "$(dirname "$0")/../lib.sh"
board_state vboard-e2e
# vboardctl of the program folder; its messages go to $PREFIX.err.
ctl() { "${W[@]}" "$OUT/vboardctl.exe" "$@" 2>"$PREFIX.err" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
err() { tr -d '\r' < "$PREFIX.err"; }

out=$(ctl reset); check "reset exit" 0 $?
contains "reset names the description" "vboard.ini" "$out"
ctl freeze on >/dev/null; check "freeze on" 0 $?
ctl set 2e 26 77 >/dev/null; check "set decimal" 0 $?
ctl set 2E 0x27 0xCC >/dev/null; check "set hex" 0 $?
sleep 2
check "get after set (frozen)" "0x4D 77" "$(ctl get 2e 26)"
check "get hex value" "0xCC 204" "$(ctl get 0x2e 27)"
ctl freeze off >/dev/null
ctl set 2e 4a 0 >/dev/null
sleep 3
v=$(ctl get 2e 28 | cut -d' ' -f2)
[ "$v" -gt 112 ] 2>/dev/null && ok "fan slows down with its duty ($v)" || fail "fan count $v"

ctl nack 2e 20 on >/dev/null; check "nack register" 0 $?
ctl nack 5a on >/dev/null; check "nack device" 0 $?
out=$(ctl status)
contains "status shows device nack" "5A router   HDTV bus switch [no answer]" "$out"
contains "status shows register nack" "[1 registers fail]" "$out"

ctl log clear >/dev/null; check "log clear" 0 $?
check "log empty" "" "$(ctl log)"
out=$(ctl clocks); check "clocks" "core 275.00 MHz (default 275.00), memory 270.00 MHz (default 270.00), linked off" "$out"
ctl clocks 300 280 >/dev/null
contains "clocks set" "core 300.00 MHz" "$(ctl clocks)"
ctl diagfail on "Clock chip busy" >/dev/null; check "diagfail with message" 0 $?
ctl diagfail on "" >/dev/null; check "diagfail with empty message" 0 $?
ctl diagfail off >/dev/null; check "diagfail off" 0 $?

for bad in "" "bogus" "get 2e" "get 2e 20 9" "set 2e 20 300" "set 2e 20 x" "get 77 20" "nack 2e" \
           "freeze maybe" "clocks 300" "log all" "diagfail"; do
  # shellcheck disable=SC2086
  ctl $bad >/dev/null
  rc=$?
  [ "$rc" -ne 0 ] && ok "'$bad' refused ($rc)" || fail "'$bad' exit 0"
  [ -n "$(err)" ] && ok "'$bad' explains" || fail "'$bad' printed no message"
done

ctl reset >/dev/null
check "reset restores power-on duty" "0xFF 255" "$(ctl get 2e 4a)"
out=$(ctl status)
case "$out" in *"[no answer]"*) fail "reset kept the fault";; *) ok "reset clears faults";; esac

# A faulty description: clear message, exit code 3, no devices.
bad_ini="$PREFIX.bad.ini"
printf '[Device 2E]\nKind=monitor\nR4D=0x1FF\n' > "$bad_ini"
VBOARD_INI="$(winpath "$bad_ini")" ctl reset >/dev/null
check "faulty description exit" 3 $?
contains "faulty description message" "line 3" "$(err)"
contains "board without devices" "no devices" "$(ctl status)"
ctl reset >/dev/null
rm -f "$bad_ini" "$PREFIX.err"
finish
