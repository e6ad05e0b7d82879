#!/usr/bin/env bash
# The mail setup program opens its dialog in the user's language: English,
# and German for a German user (set through the Wine process's locale).
set -u
rc=0
W=("$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb)
expect_title() {  # expect_title TITLE ENV...
  local title=$1 seen=0
  shift
  "$@" "${W[@]}" --timeout 120 "$OUT/SmtpPassword.exe" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 100); do
    if "${W[@]}" --timeout 30 "$TESTBIN/wininfo.exe" show "$title" >/dev/null 2>&1; then seen=1; break; fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
  done
  [ $seen = 1 ] || { echo "FAILED: no window \"$title\""; rc=1; }
  "$WINERUN" --prefix "$PREFIX" --kill
  wait $pid 2>/dev/null
}
"$WINERUN" --prefix "$PREFIX" --kill >/dev/null 2>&1
rm -rf "$PREFIX"
"${W[@]}" --init --keep >/dev/null 2>&1 || { echo "FAILED: prefix not ready"; exit 1; }
expect_title "Mail settings of VGA Clokra" env LC_ALL=en_US.UTF-8
expect_title "E-Mail-Einstellungen von VGA Clokra" env LC_ALL=de_DE.UTF-8
exit $rc
