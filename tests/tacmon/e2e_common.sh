# Shared by the main program's end-to-end scripts: one Wine session per
# script on the virtual board, a private copy of the program folder, and
# helpers around the tacprobe and vboardctl tools. Sourced, not run.
: "${ARCH:?}" "${OUT:?}" "${TESTBIN:?}" "${WINERUN:?}" "${PREFIX:?}" "${TEMPLATE_PREFIX:?}"

W=("$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb)
PROG="$PREFIX.prog"
# The board's state lives inside the prefix.
export VBOARD_STATE='C:\tacmon-e2e\board.dat'
failures=0

cleanup() { "$WINERUN" --prefix "$PREFIX" --kill >/dev/null 2>&1; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
die() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: expected [$2], got [$3]"; fi
}
finish() {
  if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
  echo "0 passed, 1 failed ($failures checks)"; exit 1
}

# A fresh copy of the program folder.
fresh_program() {
  rm -rf "$PROG"
  cp -r "$OUT" "$PROG"
}

# Installs the board (VEN:DEV:SUBVEN:SUBSYS, default the maker's 0002 board)
# in the running session.
board() {
  "${W[@]}" --board "${1:-1002:4E48:1E2D:0002}" --init >/dev/null 2>&1 || die "board not installed"
}

# A tool's output without carriage returns, and the tool's own exit code.
crlf() { "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
ctl() { crlf "${W[@]}" "$PROG/vboardctl.exe" "$@"; }
probe() { crlf "${W[@]}" "$TESTBIN/tacprobe.exe" "$@"; }

# Starts Tacmon in the background (pid in TACMON_PID, output in $PREFIX.tacmon.log).
start_tacmon() {
  "${W[@]}" "$PROG/Tacmon.exe" "$@" >"$PREFIX.tacmon.log" 2>&1 &
  TACMON_PID=$!
}

# Waits for the started copy to end; its exit code goes to TACMON_RC (124:
# still running).
wait_tacmon() {
  local s
  for s in $(seq 1 ${1:-60}); do
    kill -0 "$TACMON_PID" 2>/dev/null || break
    sleep 1
  done
  if kill -0 "$TACMON_PID" 2>/dev/null; then TACMON_RC=124; return; fi
  wait "$TACMON_PID"
  TACMON_RC=$?
}

# The line of control ID (and class CLASS) in the last dump.
ctl_line() { grep -E "^ctl id=$1 class=$2 " <<<"$DUMP" | head -n1; }
ctl_text() { ctl_line "$1" "${2:-Button}" | sed -n 's/.* text=//p'; }
ctl_field() { ctl_line "$1" "$2" | sed -n "s/.* $3=\([^ ]*\).*/\1/p"; }
# Colour at the centre of the alert indicator ID (the captions of the
# readout before it may carry the same identifier).
indicator() { grep -E "^ctl id=$1 class=Static .* colour=" <<<"$DUMP" | sed -n 's/.* colour=\([0-9A-F]*\).*/\1/p'; }
frame_field() { grep '^frame ' <<<"$DUMP" | sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
dump() { DUMP=$(probe dump); }
state_field() { probe state | sed -n "s/.*$1=\([01]\).*/\1/p"; }

# Centre pixel of a skin bitmap as RRGGBB.
bmp_centre() {
  local f="$PROG/skin/$1" w h
  read -r w h < <(identify -format '%w %h' "$f")
  convert "$f" -format "%[hex:p{$((w / 2)),$((h / 2))}]" info: | cut -c1-6
}
