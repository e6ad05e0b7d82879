#!/usr/bin/env bash
# Runs a Windows program of this suite under Wine in a throwaway prefix.
#
#   tools/winerun.sh [options] [--] PROGRAM [ARGS...]
#
#   --arch x86|x64     Wine loader: the `wine` wrapper for x86, `wine64` for x64
#                      (default: taken from PROGRAM's PE header)
#   --prefix DIR       the prefix (default: build/wine/default in the source tree);
#                      created on first use, reused after
#   --template DIR     create a missing prefix as a copy of this prepared prefix
#   --winver VER       xp (default), 2000, 2003 or 98 (98 only for x86)
#   --fresh            delete the prefix and create it anew
#   --xvfb             always use the prefix's own Xvfb, even when DISPLAY is set
#   --timeout SEC      stop the program after SEC seconds (exit code 124)
#   --keep             keep the prefix's wineserver running after the program
#   --init             only prepare the prefix (and its display), then exit
#   --kill             stop the prefix's wineserver and its Xvfb, then exit
#   --print-env        print the environment a caller needs to run wine itself
#
# The prefix gets the settings the tests rely on: no window-manager control of
# Wine's windows (a close would otherwise hang for 2 s), no crash dialog, no
# Gecko/Mono installers, HOME and TMPDIR inside the build tree. Without a
# DISPLAY (or with --xvfb) a private Xvfb serves the prefix; its display and
# process id are kept in the prefix so later runs share it, and --kill stops it.
# The program's exit code is passed on (Windows exit codes modulo 256).
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

arch=""; prefix="$root/build/wine/default"; template=""; winver="xp"; fresh=0; force_xvfb=0
timeout=0; keep=0; mode=run; print_env=0
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arch="$2"; shift 2;;
    --prefix) prefix="$2"; shift 2;;
    --template) template="$2"; shift 2;;
    --winver) winver="$2"; shift 2;;
    --fresh) fresh=1; shift;;
    --xvfb) force_xvfb=1; shift;;
    --timeout) timeout="$2"; shift 2;;
    --keep) keep=1; shift;;
    --init) mode=init; shift;;
    --kill) mode=kill; shift;;
    --print-env) print_env=1; mode=init; shift;;
    --) shift; break;;
    -*) echo "winerun: unknown option $1" >&2; exit 2;;
    *) break;;
  esac
done

mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")

if [ -z "$arch" ] && [ $# -gt 0 ] && [ -f "$1" ]; then
  # PE machine field: 0x14c i386, 0x8664 x86-64
  peoff=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  machine=$(od -An -tx2 -j$((peoff + 4)) -N2 "$1" | tr -d ' ')
  case "$machine" in 014c) arch=x86;; *) arch=x64;; esac
fi
[ -n "$arch" ] || arch=x64
case "$arch" in
  x86) loader=wine;;
  x64) loader=$(command -v wine64 || echo /usr/lib/wine/wine64);;
  *) echo "winerun: --arch must be x86 or x64" >&2; exit 2;;
esac

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}"
export HOME="$prefix.home"
export TMPDIR="$prefix.tmp"
export XDG_RUNTIME_DIR="$prefix.tmp"
export XDG_CACHE_HOME="$prefix.home/.cache"
mkdir -p "$HOME" "$TMPDIR"; chmod 700 "$TMPDIR"

xvfb_file="$prefix/.winerun-xvfb"

stop_xvfb() {
  if [ -f "$xvfb_file" ]; then
    read -r _ pid < "$xvfb_file" || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    rm -f "$xvfb_file"
  fi
}

if [ "$mode" = kill ]; then
  [ -d "$prefix" ] && wineserver -k 2>/dev/null
  stop_xvfb
  exit 0
fi

ensure_display() {
  if [ -n "${DISPLAY:-}" ] && [ $force_xvfb -eq 0 ]; then return 0; fi
  if [ -f "$xvfb_file" ]; then
    read -r disp pid < "$xvfb_file" || true
    if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then export DISPLAY="$disp"; return 0; fi
  fi
  mkdir -p "$prefix"
  local fifo="$TMPDIR/displayfd.$$"
  rm -f "$fifo"; mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  local xpid=$!
  local num=""
  read -r -t 20 num < "$fifo" || true
  rm -f "$fifo"
  if [ -z "$num" ]; then echo "winerun: Xvfb did not start" >&2; kill $xpid 2>/dev/null; return 1; fi
  export DISPLAY=":$num"
  echo "$DISPLAY $xpid" > "$xvfb_file"
}

winver_value() {
  case "$1" in
    xp) [ "$arch" = x64 ] && echo winxp64 || echo winxp;;
    2000) echo win2k;;
    2003) echo win2003;;
    98) echo win98;;
    *) echo "winerun: unknown --winver $1" >&2; exit 2;;
  esac
}

prepare_prefix() {
  [ $fresh -eq 1 ] && { wineserver -k 2>/dev/null; stop_xvfb; rm -rf "$prefix"; }
  if [ ! -f "$prefix/.winerun-ready" ] && [ -n "$template" ] && [ -f "$template/.winerun-ready" ]; then
    rm -rf "$prefix"; cp -a "$template" "$prefix"; rm -f "$prefix/.winerun-xvfb"
  fi
  if [ ! -f "$prefix/.winerun-ready" ]; then
    rm -rf "$prefix"; mkdir -p "$prefix"
    "$(command -v wine64 || echo /usr/lib/wine/wine64)" wineboot --init >/dev/null 2>&1
    touch "$prefix/.winerun-ready"
  fi
  local want; want=$(winver_value "$winver")
  if [ "$(cat "$prefix/.winerun-config" 2>/dev/null)" != "$arch $want" ]; then
    local reg="$TMPDIR/winerun-$$.reg"
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine]\r\n"Version"="%s"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="Y"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n' "$want" > "$reg"
    $loader regedit /S "$(winepath_w "$reg")" >/dev/null 2>&1
    rm -f "$reg"
    echo "$arch $want" > "$prefix/.winerun-config"
  fi
}

winepath_w() { echo "Z:$(echo "$1" | sed 's|/|\\|g')"; }

ensure_display || exit 1
prepare_prefix

if [ $print_env -eq 1 ]; then
  for v in WINEPREFIX WINEDEBUG WINEDLLOVERRIDES HOME TMPDIR XDG_RUNTIME_DIR DISPLAY; do
    printf 'export %s=%q\n' "$v" "${!v}"
  done
  echo "export WINELOADER_CMD=$loader"
  exit 0
fi
if [ "$mode" = init ]; then
  [ $keep -eq 1 ] && wineserver -p
  exit 0
fi

[ $# -gt 0 ] || { echo "winerun: no program given" >&2; exit 2; }
prog="$1"; shift
[ $keep -eq 1 ] && wineserver -p

# Run from the program's folder, as a shortcut would.
progdir=$(cd "$(dirname "$prog")" && pwd)
cd "$progdir" || exit 2
"$loader" "$progdir/$(basename "$prog")" "$@" &
pid=$!
rc=0
if [ "$timeout" != 0 ]; then
  ( sleep "$timeout"; kill -TERM $pid 2>/dev/null ) &
  watchdog=$!
  wait $pid; rc=$?
  if kill -0 $watchdog 2>/dev/null; then kill $watchdog 2>/dev/null; wait $watchdog 2>/dev/null
  else rc=124; fi
else
  wait $pid; rc=$?
fi
exit $rc
