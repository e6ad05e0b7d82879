#!/usr/bin/env bash
# Takes the README's picture of the main window: Tacmon on the virtual board
# with the GPU temperature past its limit (the item's alert indicator lit and
# its name on the status line), on a private display.
#
#   tools/screenshot-tacmon.sh [x64|x86] [OUTPUT.png] [PANEL_OUTPUT.png]
#
# Build first (make build). Environment (optional): TACMON_OUT (program
# folder, default out/ARCH), TACMON_SHOT_PREFIX (Wine prefix, default
# build/wine/shot-ARCH). The default output is docs/tacmon-window.png.
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
arch=${1:-x64}
case "$arch" in x64|x86) ;; *) echo "usage: $0 [x64|x86] [OUTPUT.png]" >&2; exit 2;; esac
shot=${2:-$root/docs/tacmon-window.png}
out=${TACMON_OUT:-$root/out/$arch}
prefix=${TACMON_SHOT_PREFIX:-$root/build/wine/shot-$arch}
[ -f "$out/Tacmon.exe" ] || { echo "screenshot-tacmon: $out/Tacmon.exe is not built" >&2; exit 1; }

W=("$root/tools/winerun.sh" --arch "$arch" --prefix "$prefix" --xvfb)
export VBOARD_STATE='C:\tacmon-shot\board.dat'
trap '"$root/tools/winerun.sh" --prefix "$prefix" --kill >/dev/null 2>&1' EXIT

"${W[@]}" --board --init >/dev/null 2>&1 || { echo "screenshot-tacmon: no Wine prefix" >&2; exit 1; }
display=$("${W[@]}" --print-env | sed -n 's/^export DISPLAY=//p')
ctl() { "${W[@]}" "$out/vboardctl.exe" "$@" >/dev/null 2>&1; }
ctl reset
ctl freeze on

"${W[@]}" "$out/Tacmon.exe" >"$prefix.log" 2>&1 &
pid=$!
found=""
for _ in $(seq 1 120); do
  found=$(DISPLAY=$display xdotool search --name '^VGA Clokra$' 2>/dev/null | head -n1)
  [ -n "$found" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.5
done
[ -n "$found" ] || { echo "screenshot-tacmon: no window; program output:" >&2; cat "$prefix.log" >&2; exit 1; }
sleep 2
eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$found")"
window="${WIDTH}x${HEIGHT}+${X}+${Y}"
status="208x20+$((X + 168))+$((Y + 8))"  # the default skin's status line
area() { DISPLAY=$display import -window root -crop "$status" +repage ppm:- 2>/dev/null | md5sum; }

# The alarm comes with the next refresh; its text starts scrolling from the
# left edge, so the picture is taken as soon as the status line changes.
normal=$(area)
ctl set 2E 26 96   # GPU temperature 96 C, past its 85 C limit
for _ in $(seq 1 200); do
  [ "$(area)" != "$normal" ] && break
  sleep 0.1
done
mkdir -p "$(dirname "$shot")"
DISPLAY=$display import -window root -crop "$window" +repage "$shot" \
  || { echo "screenshot-tacmon: import failed" >&2; exit 1; }
echo "screenshot-tacmon: $shot"

# Second picture: the Temperature Warning panel behind the opened doors, with
# its help page beside it (opened through the test suite's window probe).
panel_shot=${3:-$root/docs/tacmon-panel.png}
probe="$root/build/$arch/testbin/tacprobe.exe"
if [ -f "$probe" ]; then
  tp() { "${W[@]}" "$probe" "$@" 2>/dev/null | tr -d '\r'; }
  ctl set 2E 26 52   # back to a normal GPU temperature
  sleep 4            # the next refresh clears the alarm
  tp click 5103 >/dev/null
  for _ in $(seq 1 60); do
    tp paneldump | grep -q '^panel title=Temperature Warning' && tp state | grep -q 'doors=1' && break
    sleep 0.5
  done
  sleep 1
  DISPLAY=$display import -window root -crop "$window" +repage "$panel_shot" \
    && echo "screenshot-tacmon: $panel_shot"
fi
