#!/usr/bin/env bash
# The mail setup program opens its dialog in the user's language: English,
# and German for a German user (set through the Wine process's locale).
set -u
. "$(dirname "$0")/../lib.sh"
expect_title() {  # expect_title TITLE ENV...
  local title=$1
  shift
  "$@" "${W[@]}" --timeout 120 "$OUT/SmtpPassword.exe" >/dev/null 2>&1 &
  local pid=$!
  wait_window "$title" 100 $pid && ok "window \"$title\"" || fail "no window \"$title\""
  cleanup
  wait $pid 2>/dev/null
}
fresh_prefix
start_session
expect_title "Mail settings of VGA Clokra" env LC_ALL=en_US.UTF-8
expect_title "E-Mail-Einstellungen von VGA Clokra" env LC_ALL=de_DE.UTF-8
finish
