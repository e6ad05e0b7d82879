#!/usr/bin/env bash
# End to end: every fatal start of the main program ends with its message box
# (found, read and dismissed here) and exit code 0, without a main window.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e

# expect_boxes NAME "CAPTION|ICON|TEXT"... : starts Tacmon and answers the
# boxes in order. The lines of a text are joined by "|", the program folder
# reads "<prog>", and a trailing "*" stands for the rest (the system's reason,
# worded by Wine).
expect_boxes() {
  local name=$1 want got wprog
  shift
  wprog="Z:${PROG//\//\\}"
  start_tacmon
  for want in "$@"; do
    got=$(probe box 90 | sed -n 's/^box caption=//p')
    got=${got//"$wprog"/<prog>}
    if [ "${want: -1}" = "*" ] && [ "${got:0:${#want}-1}" = "${want%?}" ]; then got=$want; fi
    check "$name: box" "$want" "$got"
  done
  wait_tacmon 60
  check "$name: exit code" 0 "$TACMON_RC"
  [ "$(probe dump)" = nowindow ] && ok "$name: no main window" || fail "$name: a main window was left"
}

program_on_board

mv "$PROG/Root.ini" "$PROG/Root.ini.away"
expect_boxes "no Root.ini" "Warning|exclamation|Open Root.ini error!|<prog>\\Root.ini|*"
: >"$PROG/Root.ini"
expect_boxes "empty Root.ini" "VGA Clokra|stop|Cannot get Html View Window position!|<prog>\\Root.ini [IniInfo] Tacmon"
mv "$PROG/Root.ini.away" "$PROG/Root.ini"

cp "$PROG/skin/Tacmon.ini" "$PROG/skin/Tacmon.ini.keep"
sed -i 's/^HtmlViewPos=.*/HtmlViewPos=1,2,3\r/' "$PROG/skin/Tacmon.ini"
expect_boxes "bad HtmlViewPos" \
  "VGA Clokra|stop|Cannot get Html View Window position!|<prog>\\skin\\Tacmon.ini [IniInfo] HtmlViewPos=1,2,3"
cp "$PROG/skin/Tacmon.ini.keep" "$PROG/skin/Tacmon.ini"
sed -i 's/^\(Volt\|Temp\)_Num=.*/\1_Num=0\r/' "$PROG/skin/Tacmon.ini"
expect_boxes "no sensor readouts" "Clokra|stop|Read I2C Error!|<prog>\\skin\\Tacmon.ini [IniInfo] Volt_Num=0, Temp_Num=0"
mv "$PROG/skin/Tacmon.ini.keep" "$PROG/skin/Tacmon.ini"

# Damaged settings files name the file, section and key.
mv "$PROG/config/0002/Chip.ini" "$PROG/config/0002/Chip.ini.keep"
mkdir "$PROG/config/0002/Chip.ini"
expect_boxes "Chip.ini a folder" "Error|stop|Initial value fail!|<prog>\\config\\0002\\Chip.ini [Global] ChipID"
rmdir "$PROG/config/0002/Chip.ini"
mv "$PROG/config/0002/Chip.ini.keep" "$PROG/config/0002/Chip.ini"
cp "$PROG/config/0002/def.ini" "$PROG/config/0002/def.ini.keep"
printf '\x01\xfe binary\r\n' >"$PROG/config/0002/def.ini"
expect_boxes "def.ini garbled" "Error|stop|Initial value fail!|<prog>\\config\\0002\\def.ini [Volt1] HiBound"
mv "$PROG/config/0002/def.ini.keep" "$PROG/config/0002/def.ini"

ctl nack 2e on >/dev/null
expect_boxes "every read fails" "Clokra|stop|Read I2C Error!|"
ctl nack 2e off >/dev/null

board 1002:4E48:1E2D:0003  # listed, but no settings files for it
expect_boxes "monitor load fails" "Error|stop|Initial value fail!|<prog>\\config\\0003\\def.ini"

board 1002:4E48:1E2D:0099
expect_boxes "card not in ravn.sys" \
  "Warning|exclamation|This program only supports Orvo Display Adapters with Tacmon Function!"

board 1002:4E48:1234:0002
expect_boxes "not the maker's card" "Device Detect Error!|stop|Device Detect Error!|Orvo Display Card not Found!" \
  "Warning|exclamation|Please update driver first!"
finish
