#!/usr/bin/env bash
# End to end: the main program on the virtual board picks UipackDEU.dll for a
# German user (user language 0x0407, set through the Wine process's locale):
#  - the start-up messages come from the module; for an English user, or with
#    the module gone, the program's own English texts appear;
#  - the setting panels are built from the module's templates, and the help
#    pane's address names the module; without it, the program itself.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e

GERMAN=(env LC_ALL=de_DE.UTF-8)
ENGLISH=(env LC_ALL=en_US.UTF-8)

# expect_box NAME "CAPTION|ICON|TEXT" ENV... : starts Tacmon as that user,
# reads and answers its message box; the program ends with exit code 0. The
# file named on the lines after the text is the fatal-start test's concern.
expect_box() {
  local name=$1 want=$2 got
  shift 2
  start_tacmon_as "$@"
  got=$(probe box 90 | sed -n 's/^box caption=//p' | iconv -f CP1252 -t UTF-8)
  got=${got%%|Z:\\*}
  check "$name: box" "$want" "$got"
  wait_tacmon 60
  check "$name: exit code" 0 "$TACMON_RC"
}

panelprobe() { "${W[@]}" "$TESTBIN/panelprobe.exe" "$@" 2>/dev/null | tr -d '\r'; }
# The text of control ID of the panel titled TITLE in the last panel list.
panel_text() { grep -F "panel=$1 " <<<"$PANELS" | grep -E " id=$2 text=" | head -n1 | sed -n 's/.* text=//p'; }

program_on_board
[ -f "$PROG/UipackDEU.dll" ] || die "UipackDEU.dll is not in the program folder $OUT"

# --- start-up messages ------------------------------------------------------
mv "$PROG/Root.ini" "$PROG/Root.ini.away"
expect_box "German, no Root.ini" "Warnung|exclamation|Fehler beim Öffnen von Root.ini!" "${GERMAN[@]}"
expect_box "English, no Root.ini" "Warning|exclamation|Open Root.ini error!" "${ENGLISH[@]}"
mv "$PROG/UipackDEU.dll" "$PROG/UipackDEU.dll.away"
expect_box "German without the module" "Warning|exclamation|Open Root.ini error!" "${GERMAN[@]}"
mv "$PROG/UipackDEU.dll.away" "$PROG/UipackDEU.dll"
mv "$PROG/Root.ini.away" "$PROG/Root.ini"

board 1002:4E48:1E2D:0099
expect_box "German, card not listed" \
  "Warnung|exclamation|Dieses Programm unterstützt nur Orvo-Grafikkarten mit Tacmon-Funktion!" "${GERMAN[@]}"
board 1002:4E48:1E2D:0003  # listed, but no settings files for it
expect_box "German, monitor load fails" "Fehler|stop|Anfangswerte konnten nicht geladen werden!" "${GERMAN[@]}"
board

# --- panels and help pane ---------------------------------------------------
# run_panels ENV... : starts Tacmon, opens the overclocking panel from the
# core clock readout, keeps the panel list in PANELS and the help address in
# HELP, and closes the program.
run_panels() {
  start_tacmon_as "$@"
  probe wait 120 >/dev/null || die "no main window: $(cat "$PREFIX.tacmon.log")"
  probe click 5115 >/dev/null
  sleep 3
  PANELS=$(panelprobe panels)
  HELP=$(panelprobe help | sed -n 's/^address=//p')
  probe close >/dev/null
  wait_tacmon 60
}

run_panels "${GERMAN[@]}"
grep -q '^panel=Übertaktung visible=1 ' <<<"$PANELS" && ok "German overclocking panel shown" \
  || fail "no German overclocking panel shown: $(grep -c '^panel=' <<<"$PANELS") panel controls"
check "German: core label" "Kern" "$(panel_text Übertaktung 1007)"
check "German: start-up check box" "Beim Windows-Start übernehmen" "$(panel_text Übertaktung 1058)"
check "German: apply button" "Übernehmen" "$(panel_text Übertaktung 1056)"
check "German: cancel button" "Abbrechen" "$(panel_text Übertaktung 2)"
case "$HELP" in
  res://*'\UipackDEU.dll/OVERCLOCK.HTM') ok "German help page from the module";;
  *) fail "German help address: $HELP";;
esac
grep -q '^panel=Overclocking Settings ' <<<"$PANELS" && fail "an English overclocking panel with the module"

mv "$PROG/UipackDEU.dll" "$PROG/UipackDEU.dll.away"
run_panels "${GERMAN[@]}"
grep -q '^panel=Overclocking Settings visible=1 ' <<<"$PANELS" && ok "English overclocking panel without the module" \
  || fail "no English overclocking panel without the module"
check "English: start-up check box" "Load setting on startup" "$(panel_text "Overclocking Settings" 1058)"
check "English: cancel button" "Cancel" "$(panel_text "Overclocking Settings" 2)"
case "$HELP" in
  res://*'\Tacmon.exe/OVERCLOCK.HTM') ok "English help page from the program";;
  *) fail "English help address: $HELP";;
esac
mv "$PROG/UipackDEU.dll.away" "$PROG/UipackDEU.dll"
finish
