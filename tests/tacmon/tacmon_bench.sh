#!/usr/bin/env bash
# Benchmark of the main window on the virtual board (figures printed; fails
# only when GDI or USER objects grow between 10 and 1,000 refreshes).
set -u
. "$(dirname "$0")/e2e_common.sh"

fresh_program
cp "$TESTBIN/tacmon_bench.exe" "$PROG/"
"${W[@]}" --init --keep >/dev/null 2>&1 || die "prefix not ready"
board
ctl reset >/dev/null
ctl freeze on >/dev/null
"${W[@]}" --timeout 600 "$PROG/tacmon_bench.exe" 2>/dev/null | tr -d '\r'
rc=${PIPESTATUS[0]}
[ "$rc" = 0 ] || fail "benchmark ended with $rc"
finish
