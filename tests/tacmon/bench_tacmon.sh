#!/usr/bin/env bash
# Benchmark of the main window on the virtual board (figures printed; fails
# only when GDI or USER objects grow between 10 and 1,000 refreshes).
# Start-up is measured against a bare window in the same session: the runs
# alternate, and the medians, their ratio and the median time at the end of
# each start-up phase are printed.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e
ROUNDS=${BENCH_ROUNDS:-7}

program_on_board frozen
cp "$TESTBIN/bench_tacmon.exe" "$TESTBIN/bare_window.exe" "$PROG/"

run() { "${W[@]}" --timeout 300 "$PROG/$1" "${@:2}" 2>/dev/null | tr -d '\r'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One warm-up start of each, then alternating runs.
run bare_window.exe >/dev/null
run bench_tacmon.exe startup >/dev/null
bare="" phases=""
for _ in $(seq 1 "$ROUNDS"); do
  bare+=$(run bare_window.exe | grep '^bare window:')$'\n'
  phases+=$(run bench_tacmon.exe startup | grep '^startup ')$'\n'
done
field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$phases" | median; }
b=$(sed -n 's/.*first paint \([0-9]*\) ms.*/\1/p' <<<"$bare" | median)
bmain=$(sed -n 's/.*(main \([0-9]*\),.*/\1/p' <<<"$bare" | median)
bwindow=$(sed -n 's/.*, window \([0-9]*\)).*/\1/p' <<<"$bare" | median)
t=$(field paint)
[ -n "$b" ] && [ -n "$t" ] || fail "start-up runs gave no figures"
echo "start to first paint, median of $ROUNDS alternating runs (load $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  bare window: $b ms, Tacmon: $t ms, ratio $(awk -v t="$t" -v b="$b" 'BEGIN { if (b > 0) printf "%.2f", t / b }')"
echo "  bare window's steps (median ms since process start): main $bmain, window made $bwindow, painted $b"
# The phases end at main, identify, windows, skin, refresh and paint; the
# marks with a dot in their name are finer steps inside the next phase.
echo "Tacmon start-up phases (median ms since process start at the end of each; the step in brackets):"
prev=0
for p in $(head -n1 <<<"$phases" | tr ' ' '\n' | sed -n 's/=.*//p'); do
  v=$(field "$p")
  indent=""
  case $p in *.*) indent="  " ;; esac
  printf '  %-22s %6.0f  (+%s)\n' "$indent$p" "$v" "$(awk -v a="$v" -v b="$prev" 'BEGIN { printf "%.0f", a - b }')"
  prev=$v
done

"${W[@]}" --timeout 600 "$PROG/bench_tacmon.exe" 2>/dev/null | tr -d '\r'
rc=${PIPESTATUS[0]}
[ "$rc" = 0 ] || fail "benchmark ended with $rc"
finish
