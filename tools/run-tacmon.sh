#!/usr/bin/env bash
# Starts the main program under Wine (used by `make run`).
#
#   tools/run-tacmon.sh [x64|x86]
#
# With a DISPLAY the window appears there and the program runs until it ends
# or Ctrl-C. Without one it runs on the prefix's own Xvfb: once its window is
# up, a screenshot of the screen goes to build/screenshot-ARCH.png and the
# program is stopped, so the command returns.
#
# Environment (all optional):
#   TACMON_OUT         program folder (default out/ARCH)
#   TACMON_RUN_PREFIX  Wine prefix (default build/wine/run-ARCH)
#   TACMON_SCREENSHOT  screenshot file (default build/screenshot-ARCH.png)
#   TACMON_WAIT        seconds to wait for the window when headless (default 60)
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
arch=${1:-x64}
case "$arch" in x64|x86) ;; *) echo "usage: $0 [x64|x86]" >&2; exit 2;; esac

out=${TACMON_OUT:-$root/out/$arch}
prefix=${TACMON_RUN_PREFIX:-$root/build/wine/run-$arch}
shot=${TACMON_SCREENSHOT:-$root/build/screenshot-$arch.png}
wait_s=${TACMON_WAIT:-60}
title="VGA Clokra"
winerun="$root/tools/winerun.sh"

prog="$out/Tacmon.exe"
if [ ! -f "$prog" ]; then
  # Early in the build-up: start whatever program the folder has.
  prog=$(ls "$out"/*.exe 2>/dev/null | head -n1)
  [ -n "$prog" ] || { echo "run-tacmon: no program in $out (build first)" >&2; exit 1; }
  echo "run-tacmon: Tacmon.exe is not built; starting $(basename "$prog") instead"
fi

W=("$winerun" --arch "$arch" --prefix "$prefix")

if [ -n "${DISPLAY:-}" ]; then
  # The virtual board in place of a real one (it lasts while the session runs).
  "${W[@]}" --board --init >/dev/null 2>&1 || { echo "run-tacmon: could not prepare the Wine prefix" >&2; exit 1; }
  echo "run-tacmon: starting $prog on display $DISPLAY (Ctrl-C stops it)"
  # In the background so that a signal to this script alone (not only a
  # terminal's Ctrl-C to the whole group) stops the program at once.
  "${W[@]}" "$prog" &
  pid=$!
  trap '"$winerun" --prefix "$prefix" --kill; wait $pid 2>/dev/null; echo; echo "run-tacmon: stopped"; exit 0' INT TERM
  wait $pid
  rc=$?
  "$winerun" --prefix "$prefix" --kill >/dev/null 2>&1
  exit $rc
fi

W+=(--xvfb)
"${W[@]}" --board --init || { echo "run-tacmon: could not prepare the Wine prefix" >&2; exit 1; }
trap '"$winerun" --prefix "$prefix" --kill >/dev/null 2>&1' EXIT
display=$("${W[@]}" --print-env | sed -n 's/^export DISPLAY=//p')
log="$prefix.log"

echo "run-tacmon: starting $prog on a private display $display"
"${W[@]}" "$prog" >"$log" 2>&1 &
pid=$!

found=""
for _ in $(seq 1 $((wait_s * 2))); do
  kill -0 $pid 2>/dev/null || break
  found=$(DISPLAY=$display xdotool search --name "^$title\$" 2>/dev/null | head -n1)
  [ -n "$found" ] && break
  sleep 0.5
done
if [ -n "$found" ]; then
  sleep 2  # let it paint
else
  if ! kill -0 $pid 2>/dev/null; then
    wait $pid; rc=$?
    echo "run-tacmon: the program ended with exit code $rc before showing \"$title\"; its output:"
    cat "$log"
  else
    echo "run-tacmon: no \"$title\" window after ${wait_s}s; taking the screenshot anyway"
  fi
fi

mkdir -p "$(dirname "$shot")"
if DISPLAY=$display import -window root "$shot" 2>/dev/null; then
  echo "run-tacmon: screenshot written to $shot"
else
  echo "run-tacmon: could not take a screenshot (is ImageMagick installed?)" >&2
fi

# Stop the program with its prefix (the EXIT trap kills the server and Xvfb).
"$winerun" --prefix "$prefix" --kill >/dev/null 2>&1
wait $pid 2>/dev/null
[ -n "$found" ]
