#!/usr/bin/env bash
# Takes the README's picture of a temperature curve in Prometheus: Tacmon
# runs on the virtual board with its readings published, a private
# Prometheus scrapes it every second while vboardctl walks the GPU
# temperature up past its limit and down again, and headless Chromium takes
# Prometheus's graph page.
#
#   tools/screenshot-prometheus.sh [x64|x86] [OUTPUT.png]
#
# Build first (make build). Installs Debian's chromium when it is missing
# (as root or through sudo); prometheus comes with make setup. The default
# output is docs/prometheus-temperature.png.
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
arch=${1:-x64}
case "$arch" in x64|x86) ;; *) echo "usage: $0 [x64|x86] [OUTPUT.png]" >&2; exit 2;; esac
shot=${2:-$root/docs/prometheus-temperature.png}
out=${TACMON_OUT:-$root/out/$arch}
prefix=${TACMON_SHOT_PREFIX:-$root/build/wine/promshot-$arch}
clients="python3 $root/tests/tacmon/metrics_clients.py"
[ -f "$out/Tacmon.exe" ] || { echo "screenshot-prometheus: $out/Tacmon.exe is not built" >&2; exit 1; }
command -v prometheus >/dev/null || { echo "screenshot-prometheus: prometheus missing (make setup)" >&2; exit 1; }

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "screenshot-prometheus: installing chromium"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium >/dev/null ||
    { echo "screenshot-prometheus: chromium could not be installed" >&2; exit 1; }
  browser=$(command -v chromium)
fi

W=("$root/tools/winerun.sh" --arch "$arch" --prefix "$prefix" --xvfb)
export VBOARD_STATE='C:\tacmon-promshot\board.dat'
work=$(mktemp -d)
prom_pid=""
finish() {
  [ -n "$prom_pid" ] && kill "$prom_pid" 2>/dev/null
  "$root/tools/winerun.sh" --prefix "$prefix" --kill >/dev/null 2>&1
  rm -rf "$work"
}
trap finish EXIT

"${W[@]}" --board --init >/dev/null 2>&1 || { echo "screenshot-prometheus: no Wine prefix" >&2; exit 1; }
ctl() { "${W[@]}" "$out/vboardctl.exe" "$@" >/dev/null 2>&1; }
ctl reset
ctl freeze on
ctl set 2E 26 50
port=$($clients freeport)
prom_port=$($clients freeport)
key='HKLM\Software\Orvo\VgaMonitor\0002'
for v in "MetricsEnable 1" "MetricsPort $port"; do
  set -- $v
  "${W[@]}" "$prefix/drive_c/windows/system32/reg.exe" add "$key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
done

"${W[@]}" "$out/Tacmon.exe" >"$prefix.log" 2>&1 &
for _ in $(seq 1 120); do
  [ -n "$($clients listening "$port")" ] && break
  sleep 1
done
[ -n "$($clients listening "$port")" ] || { echo "screenshot-prometheus: Tacmon does not publish" >&2; exit 1; }

prom_pid=$($clients prometheus "$work" "$port" "$prom_port")
$clients ready "$prom_port" 60 || { echo "screenshot-prometheus: prometheus did not start" >&2; exit 1; }

# A warm-up, an alarm past the 85 C limit and the cooling down.
for t in 50 52 55 60 66 72 79 86 92 96 96 93 88 80 72 65 60 57 55; do
  ctl set 2E 26 "$t"
  sleep 6
done

expr='tacmon_temperature_celsius{item="GPU Temperature"} or tacmon_temperature_limit_celsius{item="GPU Temperature",limit="high"}'
url="http://127.0.0.1:$prom_port/graph?$(python3 -c 'import sys, urllib.parse; print(urllib.parse.urlencode({"g0.expr": sys.argv[1], "g0.tab": "0", "g0.range_input": "2m"}))' "$expr")"
mkdir -p "$(dirname "$shot")"
"$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1100,860 \
  --virtual-time-budget=15000 --screenshot="$shot" "$url" >/dev/null 2>&1 ||
  { echo "screenshot-prometheus: chromium failed" >&2; exit 1; }
echo "screenshot-prometheus: $shot"
