#!/usr/bin/env bash
# End to end: every fatal start of the main program ends with its message box
# (found, read and dismissed here) and exit code 0, without a main window.
set -u
. "$(dirname "$0")/e2e_common.sh"

# expect_boxes NAME "CAPTION|ICON|TEXT"... : starts Tacmon and answers the
# boxes in order.
expect_boxes() {
  local name=$1 want got
  shift
  start_tacmon
  for want in "$@"; do
    got=$(probe box 90 | sed -n 's/^box caption=//p')
    check "$name: box" "$want" "$got"
  done
  wait_tacmon 60
  check "$name: exit code" 0 "$TACMON_RC"
  [ "$(probe dump)" = nowindow ] && ok "$name: no main window" || fail "$name: a main window was left"
}

fresh_program
"${W[@]}" --init --keep >/dev/null 2>&1 || die "prefix not ready"
board
ctl reset >/dev/null

mv "$PROG/Root.ini" "$PROG/Root.ini.away"
expect_boxes "no Root.ini" "Warning|exclamation|Open Root.ini error!"
mv "$PROG/Root.ini.away" "$PROG/Root.ini"

cp "$PROG/skin/Tacmon.ini" "$PROG/skin/Tacmon.ini.keep"
sed -i 's/^HtmlViewPos=.*/HtmlViewPos=1,2,3\r/' "$PROG/skin/Tacmon.ini"
expect_boxes "bad HtmlViewPos" "|stop|Cannot get Html View Window position!"
mv "$PROG/skin/Tacmon.ini.keep" "$PROG/skin/Tacmon.ini"

ctl nack 2e on >/dev/null
expect_boxes "every read fails" "Clokra|stop|Read I2C Error!|"
ctl nack 2e off >/dev/null

board 1002:4E48:1E2D:0003  # listed, but no settings files for it
expect_boxes "monitor load fails" "Error|stop|Initial value fail!"

board 1002:4E48:1E2D:0099
expect_boxes "card not in ravn.sys" \
  "Warning|exclamation|This program only supports Orvo Display Adapters with Tacmon Function!"

board 1002:4E48:1234:0002
expect_boxes "not the maker's card" "Device Detect Error!|stop|Device Detect Error!|Orvo Display Card not Found!" \
  "Warning|exclamation|Please update driver first!"
finish
