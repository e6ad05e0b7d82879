# Shared by the end-to-end scripts: one Wine session per script, a private
# copy of the program folder on the virtual board, the checks and their
# tally, and the tools that look at the programs from inside the prefix.
# Sourced, not run. The session's prefix is stopped when the script ends.
: "${ARCH:?}" "${OUT:?}" "${TESTBIN:?}" "${WINERUN:?}" "${PREFIX:?}" "${TEMPLATE_PREFIX:?}"

W=("$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb)
PROG="$PREFIX.prog"
failures=0

cleanup() { "$WINERUN" --prefix "$PREFIX" --kill >/dev/null 2>&1; }
trap cleanup EXIT

# --- checks ---------------------------------------------------------------------
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
die() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: expected [$2], got [$3]"; fi
}
contains() {  # contains WHAT NEEDLE HAYSTACK
  case "$3" in *"$2"*) ok "$1";; *) fail "$1: [$2] not in [$3]";; esac
}
finish() {
  if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
  echo "0 passed, 1 failed ($failures checks)"; exit 1
}
# retry COUNT PAUSE COMMAND...: runs COMMAND until it succeeds, at most COUNT
# times PAUSE seconds apart.
retry() {
  local count=$1 pause=$2 i
  shift 2
  for i in $(seq 1 "$count"); do
    "$@" && return 0
    [ "$i" -lt "$count" ] && sleep "$pause"
  done
  return 1
}

# --- the session ------------------------------------------------------------------
# The prefix made from the unit tests' one, with its session kept running.
start_session() { "${W[@]}" --init --keep >/dev/null 2>&1 || die "prefix not ready"; }
# A prefix made anew: nothing an earlier run left takes part.
fresh_prefix() {
  cleanup
  rm -rf "$PREFIX" "$PREFIX.home" "$PREFIX.tmp"
}
# The session's X display.
session_display() { "${W[@]}" --print-env | sed -n 's/^export DISPLAY=//p'; }
# A Unix path as Wine sees it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# A tool's output without carriage returns, and the tool's own exit code.
crlf() { "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
# reg.exe inside the prefix.
winreg() { crlf "${W[@]}" --timeout 120 "$PREFIX/drive_c/windows/system32/reg.exe" "$@"; }
# Waits until a window titled TITLE is shown, at most COUNT looks (default
# 100) 0.2 s apart, or until process PID ends.
wait_window() {  # wait_window TITLE [COUNT [PID]]
  local i
  for i in $(seq 1 "${2:-100}"); do
    "${W[@]}" --timeout 30 "$TESTBIN/wininfo.exe" show "$1" >/dev/null 2>&1 && return 0
    [ -n "${3:-}" ] && ! kill -0 "$3" 2>/dev/null && return 1
    sleep 0.2
  done
  return 1
}
# A process that holds the instance name NAME (a mutex) and never answers,
# for two minutes; its pid in HOLDER_PID.
hold_name() {
  "${W[@]}" "$TESTBIN/wininfo.exe" hold "$1" 120 >"$PREFIX.hold.log" 2>&1 &
  HOLDER_PID=$!
  retry 120 0.5 grep -q holding "$PREFIX.hold.log" 2>/dev/null
}

# --- the virtual board --------------------------------------------------------------
# The board's state in a file inside the prefix, in the folder C:\NAME.
board_state() { export VBOARD_STATE="C:\\$1\\board.dat"; }
# Installs the board (VEN:DEV:SUBVEN:SUBSYS, default the maker's 0002 board)
# in the running session.
board() {
  "${W[@]}" --board "${1:-1002:4E48:1E2D:0002}" --init >/dev/null 2>&1 || die "board not installed"
}
ctl() { crlf "${W[@]}" "$PROG/vboardctl.exe" "$@"; }
# The readings of the main program's tests (the board frozen first): volts
# 1.50, 2.50, 3.29, 11.98; GPU 50 C; board code 214 = 37 C; fan counts 128
# and 200.
shipped_readings() {
  local r
  for r in "20 187" "21 156" "22 245" "23 192" "26 50" "27 214" "28 128" "29 200"; do
    ctl set 2e $r >/dev/null
  done
}
# Runs the doctest suite SUITE of the test program EXE on BOARD, installed by
# the harness in this session.
board_suite() {  # board_suite TIMEOUT EXE BOARD SUITE
  "${W[@]}" --board "$3" --timeout "$1" "$2" -ts="$4" || fail "suite $4 on board $3"
}

# --- the main program -----------------------------------------------------------------
# A fresh copy of the program folder.
fresh_program() {
  rm -rf "$PROG"
  cp -r "$OUT" "$PROG"
}
# A fresh copy of the program folder in a running session on the maker's
# board, reset (and with "frozen", its readings kept as they are set).
program_on_board() {
  fresh_program
  start_session
  board
  ctl reset >/dev/null
  if [ "${1:-}" = frozen ]; then ctl freeze on >/dev/null; fi
}
probe() { crlf "${W[@]}" "$TESTBIN/tacprobe.exe" "$@"; }

# Starts Tacmon in the background (pid in TACMON_PID, output in
# $PREFIX.tacmon.log); start_tacmon_as starts it through a command that sets
# the user's surroundings (env LC_ALL=...).
TACMON_AS=(env)
start_tacmon() {
  "${TACMON_AS[@]}" "${W[@]}" "$PROG/Tacmon.exe" "$@" >"$PREFIX.tacmon.log" 2>&1 &
  TACMON_PID=$!
}
start_tacmon_as() { local TACMON_AS=("$@"); start_tacmon; }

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
# Waits until the doors are open (1) or shut (0), at most COUNT looks 0.5 s apart.
doors_are() { [ "$(state_field doors)" = "$1" ]; }
wait_doors() { retry "${2:-20}" 0.5 doors_are "$1"; }

# Centre pixel of a skin bitmap as RRGGBB.
bmp_centre() {
  local f="$PROG/skin/$1" w h
  read -r w h < <(identify -format '%w %h' "$f")
  convert "$f" -format "%[hex:p{$((w / 2)),$((h / 2))}]" info: | cut -c1-6
}
