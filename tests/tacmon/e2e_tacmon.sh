#!/usr/bin/env bash
# End to end: the main program on the virtual board.
#  - the first refresh shows the readouts that follow from the board's
#    registers and the shipped settings, and "Video Card Normal";
#  - a temperature past its limit lights its indicator, names the item on the
#    status line, writes Error.log and sets the beep flag; back below the
#    limit the status line is normal again; while the bus and the clock
#    information fail the alarm stays raised and recorded and the readouts
#    show that they have no data, until the next good read;
#  - the doors open for a panel and close with it;
#  - Minimize hides the window into the tray, the tray's default command
#    brings it back; a second copy restores the first from the tray and ends;
#  - Exit saves save.ini and leaves the fans at full duty;
#  - "-M" starts in background mode: the readouts stay until the first quiet
#    refresh (tick 15), then the window refreshes every 3 s;
#  - a copy started while a hung program holds the instance name ends with
#    exit code 0 and no window.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e

program_on_board frozen
shipped_readings
v1=$(awk 'BEGIN { printf "|%1.2fV", 187 * 0.008 }')
v2=$(awk 'BEGIN { printf "|%1.2fV", 156 * 0.008 * 2 }')
v3=$(awk 'BEGIN { printf "|%1.2fV", 245 * 0.008 * 168 / 100 }')
v4=$(awk 'BEGIN { printf "|%1.2fV", 192 * 0.008 * 780 / 100 }')
# The fans' counts with divisor 4: 1350000 / (128 x 4) and / (200 x 4).
f1="|$((1350000 / (128 * 4)))|RPM"
f2="|$((1350000 / (200 * 4)))|RPM"

T0=$(date +%s)
start_tacmon
probe wait 120 >/dev/null || die "no window with a status text: $(cat "$PREFIX.tacmon.log")"
dump
check "status line" "Video Card Normal" "$(ctl_text 5119 Static)"
check "core voltage" "$v1" "$(ctl_text 5106)"
check "memory voltage" "$v2" "$(ctl_text 5107)"
check "+3.3 V" "$v3" "$(ctl_text 5108)"
check "+12 V" "$v4" "$(ctl_text 5109)"
check "GPU temperature" "|50 C|122 F" "$(ctl_text 5103)"
check "board temperature" "|37 C|98 F" "$(ctl_text 5104)"
check "fan 1" "$f1" "$(ctl_text 5100)"
check "fan 2" "$f2" "$(ctl_text 5101)"
check "core clock" "|275|MHz" "$(ctl_text 5115)"
check "memory clock" "|270|MHz" "$(ctl_text 5116)"
check "frame size" "640x480" "$(frame_field w)x$(frame_field h)"
read -r sw sh < <(DISPLAY=$(session_display) xdotool getdisplaygeometry)
check "frame centred" "$(((sw - 640) / 2)),$(((sh - 480) / 2))" "$(frame_field x),$(frame_field y)"
check "doors closed" "10,40,320,390 320,40,630,390" \
  "$(grep '^ctl id=65535 ' <<<"$DUMP" | sed -n 's/.* rect=\([-0-9,]*\).*/\1/p' | xargs)"
normal=$(bmp_centre Alert_normal.bmp)
alert=$(bmp_centre Alert_on.bmp)
check "GPU indicator normal" "$normal" "$(indicator 5103)"
check "beep flag clear" 0 "$(state_field beeping)"
duty=$(ctl get 2e 4a | cut -d' ' -f2)
[ "$duty" != 255 ] && ok "smart fan runs below full duty ($duty)" || fail "fan 1 duty $duty while running"

# --- a temperature past its limit (85 C) ------------------------------------
ctl set 2e 26 96 >/dev/null
sleep 5
dump
check "alarm status" "GPU Temperature abnormal!" "$(ctl_text 5119 Static)"
check "alarm readout" "|96 C|204 F" "$(ctl_text 5103)"
check "GPU indicator lit" "$alert" "$(indicator 5103)"
check "board indicator normal" "$normal" "$(indicator 5104)"
check "beep flag set" 1 "$(state_field beeping)"
log=$(tr -d '\r' < "$PROG/Error.log" 2>/dev/null)
grep -Eq '^Status[0-9]+=[0-9]{4}/[0-9]{2}/[0-9]{2}, [0-9:]{8}, GPU Temperature abnormal!, GPU Temperature :  96$' <<<"$log" \
  && ok "Error.log record" || fail "no Error.log record: $log"
# The bus stops answering: the alarm stays raised and is still recorded, the
# readouts show that they have no data; a failed clock read does the same
# for the clocks, which come back with the next good read.
records=$(grep -c '^Status' "$PROG/Error.log")
ctl nack 2e on >/dev/null
ctl clockfail on >/dev/null
sleep 5
dump
check "alarm kept while the bus is silent" "GPU Temperature abnormal!" "$(ctl_text 5119 Static)"
check "GPU readout without data" "|-- C|-- F" "$(ctl_text 5103)"
check "core voltage without data" "|--.--V" "$(ctl_text 5106)"
check "core clock without data" "|--|MHz" "$(ctl_text 5115)"
[ "$(grep -c '^Status' "$PROG/Error.log")" -gt "$records" ] && ok "alarm still recorded while the bus is silent" \
  || fail "no Error.log record while the bus is silent"
ctl nack 2e off >/dev/null
ctl clockfail off >/dev/null
sleep 5
dump
check "GPU readout back" "|96 C|204 F" "$(ctl_text 5103)"
check "core clock back" "|275|MHz" "$(ctl_text 5115)"
check "core clock readout enabled" 1 "$(ctl_field 5115 Button enabled)"
ctl set 2e 26 50 >/dev/null
sleep 5
dump
check "status back to normal" "Video Card Normal" "$(ctl_text 5119 Static)"
check "indicator back to normal" "$normal" "$(indicator 5103)"
check "beep flag cleared" 0 "$(state_field beeping)"

# --- doors ------------------------------------------------------------------
probe click 5115 >/dev/null
sleep 3
dump
check "doors open" "-300,40,10,390 630,40,940,390" \
  "$(grep '^ctl id=65535 ' <<<"$DUMP" | sed -n 's/.* rect=\([-0-9,]*\).*/\1/p' | xargs)"
check "doors state" 1 "$(state_field doors)"
check "help pane shown" 1 "$(ctl_field 130 TacmonHtmlCtrl visible)"
grep -q '^ctl id=[0-9]* class=#32770 visible=1' <<<"$DUMP" && ok "panel shown" || fail "no panel shown"
probe panel 2 >/dev/null  # Cancel
sleep 3
dump
check "doors closed again" "10,40,320,390 320,40,630,390" \
  "$(grep '^ctl id=65535 ' <<<"$DUMP" | sed -n 's/.* rect=\([-0-9,]*\).*/\1/p' | xargs)"
check "help pane hidden" 0 "$(ctl_field 130 TacmonHtmlCtrl visible)"

# --- tray -------------------------------------------------------------------
probe click 5003 >/dev/null
sleep 2
dump
check "minimised into the tray" "0 1" "$(frame_field visible) $(frame_field owned)"
check "in-tray flag" 1 "$(state_field tray)"
probe tray dblclk >/dev/null
sleep 2
dump
check "back from the tray" "1 0 0" "$(frame_field visible) $(frame_field owned) $(frame_field iconic)"
check "in-tray flag cleared" 0 "$(state_field tray)"
check "frame back in place" "640x480" "$(frame_field w)x$(frame_field h)"

# --- a second copy restores the first from the tray and ends ----------------
probe minimize >/dev/null
sleep 1
dump
check "in the tray again" 0 "$(frame_field visible)"
"${W[@]}" --timeout 60 "$PROG/Tacmon.exe" >/dev/null 2>&1
check "second copy's exit code" 0 $?
sleep 1
dump
check "first copy restored" "1 0" "$(frame_field visible) $(frame_field owned)"
check "one main window" 1 "$(DISPLAY=$(session_display) xdotool search --name '^VGA Clokra$' | wc -l)"

# --- exit ---------------------------------------------------------------------
# The settings in memory replace a changed file at exit.
save="$PROG/config/0002/save.ini"
grep -q '^HiLimit=175' "$save" || fail "save.ini does not start with the core voltage's limit"
sed -i '0,/^HiLimit=175/s//HiLimit=999/' "$save"
probe close >/dev/null
wait_tacmon 60
check "exit code" 0 "$TACMON_RC"
grep -q '^HiLimit=999' "$save" && fail "save.ini not written at exit" || ok "save.ini written at exit"
grep -q '^HiLimit=175' "$save" && ok "save.ini holds the limit in use" || fail "save.ini lost the core voltage's limit"
check "fan 1 at full duty" "0xFF 255" "$(ctl get 2e 4a)"
check "fan 2 at full duty" "0xFF 255" "$(ctl get 2e 4b)"

# --- "-M": background mode until the first quiet refresh -----------------------
t_launch=$(date +%s)
start_tacmon -M
probe wait 120 >/dev/null || die "no window with -M"
t_start=$(date +%s)
check "background mode at start" 1 "$(state_field background)"
ctl set 2e 26 60 >/dev/null
sleep 4
dump
# The quiet refresh comes 15 s after the start: a loaded machine may show the
# window so late that the look at the readouts comes after it.
looked=$(($(date +%s) - t_launch))
if [ "$looked" -lt 14 ]; then
  check "no refresh of the readouts in background mode" "|50 C|122 F" "$(ctl_text 5103)"
else
  ok "no refresh in background mode not looked at: the first look came ${looked}s after the start"
fi
changed=""
for _ in $(seq 1 30); do
  dump
  [ "$(ctl_text 5103)" = "|60 C|140 F" ] && { changed=$(($(date +%s) - t_start)); break; }
  sleep 1
done
[ -n "$changed" ] && ok "readouts refreshed ${changed}s after start (quiet refresh at 15 s, full at 18 s)" \
  || fail "readouts not refreshed after the quiet refresh"
check "normal mode after the quiet refresh" 0 "$(state_field background)"
probe close >/dev/null
wait_tacmon 60
check "exit code (-M)" 0 "$TACMON_RC"
# --- a holder of the name that never answers: a new copy ends all the same ---
if [ -f "$TESTBIN/wininfo.exe" ]; then
  hold_name "Orvo Tacmon"
  "${W[@]}" --timeout 60 "$PROG/Tacmon.exe" >/dev/null 2>&1
  check "copy beside a hung holder: exit code" 0 $?
  check "copy beside a hung holder: no window" nowindow "$(probe dump)"
  kill $HOLDER_PID 2>/dev/null
fi
echo "total $(($(date +%s) - T0))s"
finish
