#!/usr/bin/env bash
# End to end: the setting panels in the main program on the virtual board.
#  - every element that has a panel opens the doors and shows its panel (by
#    the title in its template) with the help pane on the panel's page;
#  - one change per panel kind reaches its target: the temperature limit
#    register, the core voltage level, the fan's smart control, the registry
#    and the Run value, the board's clocks; Monitor Settings' OK with the lists
#    as they open switches nothing (and says so when nothing is selected);
#  - OK and Cancel shut the doors and hide the help pane.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e

program_on_board frozen
shipped_readings

runkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
panel_field() { grep -E "^pctl id=$1 " <<<"$PANEL" | head -n1 | sed -n "s/.* $2=\([^ ]*\).*/\1/p"; }
panel_text() { grep -E "^pctl id=$1 " <<<"$PANEL" | head -n1 | sed -n 's/.* text=//p'; }
# Waits until the visible panel's title is TITLE (the last dump in PANEL).
wait_panel() {
  local i
  for i in $(seq 1 20); do
    PANEL=$(probe paneldump)
    [ "$(sed -n 's/^panel title=//p' <<<"$PANEL")" = "$1" ] && return 0
    sleep 0.5
  done
  return 1
}
help_field() { probe help | sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }

# A prefix kept from an earlier run keeps its registry: start without the
# program's values.
winreg delete 'HKLM\Software\Orvo\VgaMonitor' /f >/dev/null
winreg delete "$runkey" /v "VGA Clokra" /f >/dev/null

T0=$(date +%s)
start_tacmon
probe wait 120 >/dev/null || die "no window with a status text: $(cat "$PREFIX.tacmon.log")"

# --- every element shows its panel and help page ------------------------------
# element  title (template text of 1005; a voltage without a panel of its own
# shows its name)  help page
cases=(
  "5005|About Clokra|ABOUT.HTM"
  "5006|Preferences|PREFERENCE.HTM"
  "5118|Airtide Settings|SMARTFAN.HTM"
  "5008|Monitor Settings|MONITOR.HTM"
  "5106|Core Voltage|COREVOLTAGE.HTM"
  "5107|Memory Voltage|MEMORYVOLTAGE.HTM"
  "5108|+3.3V|MEMORYVOLTAGE.HTM"
  "5109|+12V|MEMORYVOLTAGE.HTM"
  "5103|Temperature Warning|TEMPERATURE.HTM"
  "5104|Temperature Warning|TEMPERATURE.HTM"
  "5100|Airtide Settings|SMARTFAN.HTM"
  "5115|Overclocking Settings|OVERCLOCK.HTM"
)
first=1
for c in "${cases[@]}"; do
  IFS='|' read -r id title page <<<"$c"
  probe click "$id" >/dev/null || { fail "$id: no element"; continue; }
  if wait_panel "$title"; then ok "$id shows \"$title\""; else fail "$id: panel [$title] not shown: $PANEL"; continue; fi
  if [ $first = 1 ]; then
    wait_doors 1 && ok "doors open" || fail "doors not open"
    first=0
  fi
  panels=$(probe dump | grep -c '^ctl id=[0-9-]* class=#32770 visible=1')
  check "$id: one panel visible" 1 "$panels"
  h=$(probe help)
  check "$id: help pane visible" 1 "$(sed -n 's/.* visible=\([01]\).*/\1/p' <<<"$h")"
  address=$(sed -n 's/.* address=//p' <<<"$h")
  case "$address" in
    res://*Tacmon.exe/"$page") ok "$id: help page $page" ;;
    *) fail "$id: help address [$address], wanted .../$page" ;;
  esac
done
# The About panel fills itself with the card's texts when shown, and says
# plainly that the readings come from the virtual board.
probe click 5005 >/dev/null
wait_panel "About Clokra" \
  && grep -q '^pctl id=1021 .*Model Name.*Virtual board in use: the readings are simulated\.' <<<"$PANEL" \
  && ok "About shows the card and the virtual board" || fail "About text: $(panel_text 1021)"

# --- Cancel shuts the doors -------------------------------------------------------
probe panel 2 >/dev/null
wait_doors 0 && ok "Cancel shuts the doors" || fail "doors still open after Cancel"
check "help pane hidden" 0 "$(help_field visible)"

# --- Temperature Warning: OK writes the high limit register ---------------------
probe click 5103 >/dev/null
wait_panel "Temperature Warning" || fail "no Temperature Warning panel"
lo=$(panel_field 1037 min); hi=$(panel_field 1037 max)
probe panelslider 1037 $((hi + lo - 70)) >/dev/null
PANEL=$(probe paneldump)
check "temperature label follows the slider" "70 C/ 158 F" "$(panel_text 1061)"
probe panel 1 >/dev/null
wait_doors 0 && ok "Temperature OK shuts the doors" || fail "doors open after Temperature OK"
check "GPU high limit register" "0x46 70" "$(ctl get 2e 39)"

# --- Core Voltage: a level change reaches register 0x4D ----------------------------
before=$(ctl get 2e 4d | cut -d' ' -f2)
probe click 5106 >/dev/null
wait_panel "Core Voltage" || fail "no Core Voltage panel"
n=$(( $(panel_field 1066 max) + 1 ))
check "core level at level 0 (bottom)" "$((n - 1))" "$(panel_field 1066 pos)"
probe panelslider 1066 0 >/dev/null  # the top: the highest level
probe panel 1 >/dev/null
wait_doors 0 || fail "doors open after Core Voltage OK"
after=$(ctl get 2e 4d | cut -d' ' -f2)
check "level register: level $((n - 1)) (was $(printf '0x%02X' "$before"))" "0x0A" "$(printf '0x%02X' $((after & 15)))"

# --- Airtide: switching temperature control off gives the fan full duty -----------
probe click 5118 >/dev/null
wait_panel "Airtide Settings" || fail "no Airtide panel"
check "Airtide on" 1 "$(panel_field 1042 checked)"
probe panelclick 1042 >/dev/null
probe panel 1 >/dev/null
wait_doors 0 || fail "doors open after Airtide OK"
check "fan 1 at full duty with Airtide off" "0xFF 255" "$(ctl get 2e 4a)"

# --- Preferences: start with Windows ---------------------------------------------
probe click 5006 >/dev/null
wait_panel "Preferences" || fail "no Preferences panel"
check "start-up box clear" 0 "$(panel_field 1001 checked)"
probe panelclick 1001 >/dev/null
probe panel 1 >/dev/null
wait_doors 0 || fail "doors open after Preferences OK"
winreg query 'HKLM\Software\Orvo\VgaMonitor' /s | grep -Eq 'Startup +REG_DWORD +0x0*1$' \
  && ok "registry Startup 1" || fail "registry: $(winreg query 'HKLM\Software\Orvo\VgaMonitor' /s)"
run=$(winreg query "$runkey" /v "VGA Clokra" | sed -n 's/.*REG_SZ *//p')
case "$run" in
  \"*\\Tacmon.exe\"\ -M) ok "Run value $run" ;;
  *) fail "Run value [$run]" ;;
esac
probe click 5006 >/dev/null
wait_panel "Preferences" || fail "no Preferences panel"
check "start-up box read back" 1 "$(panel_field 1001 checked)"
probe panel 2 >/dev/null
wait_doors 0 || fail "doors open after Preferences Cancel"

# --- Overclocking: Apply sets the board's clocks ------------------------------------
probe click 5115 >/dev/null
wait_panel "Overclocking Settings" || fail "no Overclocking panel"
probe panelslider 1024 "$(panel_field 1024 max)" >/dev/null  # the bottom: lowest core clock
PANEL=$(probe paneldump)
core=$(panel_text 1010)
probe panelclick 1056 >/dev/null
sleep 2
clocks=$(ctl clocks)
grep -Eq "^core $core(\.0+)? MHz" <<<"$clocks" && ok "core clock $core MHz applied" || fail "clocks after Apply: $clocks (panel $core)"
probe panel 2 >/dev/null
wait_doors 0 && ok "Overclocking Cancel shuts the doors" || fail "doors open after Overclocking Cancel"

# --- Monitor Settings: OK with the lists as they open switches nothing -------------
# Whether the lists open on the whole mode in force depends on Wine's loader:
# 64-bit Wine gives the screen's refresh as the adapter default (1), which the
# mode list has; 32-bit Wine gives 60 Hz while it lists every mode at the
# adapter default (0), so no rate is selected. With the mode selected OK
# closes without a word; with no rate selected OK says so and the panel stays
# open for a choice.
geometry() { DISPLAY=$(session_display) xdotool getdisplaygeometry; }
screen=$(geometry)
probe click 5008 >/dev/null
wait_panel "Monitor Settings" || fail "no Monitor Settings panel"
probe panel 1 >/dev/null
box=$(probe answer 5 1)
if [ "$box" = nobox ]; then
  ok "Monitor OK with the mode in force selected asks nothing"
  wait_doors 0 && ok "Monitor OK shuts the doors" || fail "doors open after Monitor OK"
else
  check "Monitor OK with nothing selected says so" \
    "box caption=Warning|Choose a screen area, colors and a refresh rate first." "$box"
  wait_panel "Monitor Settings" && ok "the panel stays open for a choice" || fail "Monitor panel closed: $PANEL"
  probe panel 2 >/dev/null
  wait_doors 0 && ok "Monitor Cancel shuts the doors" || fail "doors open after Monitor Cancel"
fi
check "screen unchanged" "$screen" "$(geometry)"

probe close >/dev/null
wait_tacmon 60
check "exit code" 0 "$TACMON_RC"
check "save.ini: Airtide off" "EnableSmartFan=0" \
  "$(sed -n '/^\[Fan1\]/,/^\[/p' "$PROG/config/0002/save.ini" | tr -d '\r' | grep -m1 '^EnableSmartFan=')"
echo "total $(($(date +%s) - T0))s"
finish
