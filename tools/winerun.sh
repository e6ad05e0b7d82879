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
#   --winver VER       xp (default), 2000, 2003, vista, win7, win8, win81, win10
#                      or 98 (98 only for x86): the version Windows reports
#   --fresh            delete the prefix and create it anew
#   --xvfb             always use the prefix's own Xvfb, even when DISPLAY is set
#   --timeout SEC      stop the program after SEC seconds (exit code 124)
#   --keep             keep the prefix's wineserver running after the program
#   --init             only prepare the prefix (and its display), then exit
#   --kill             stop the prefix's wineserver and its Xvfb, then exit
#   --print-env        print the environment a caller needs to run wine itself
#   --board [VEN:DEV:SUBVEN:SUBSYS]
#                      install a virtual display board in the prefix (default
#                      1002:4E48:1E2D:0002, four hex digits each): its PCI device
#                      (enumerated before Wine's own adapter), the
#                      display driver's hardware information and the Windows 9x
#                      Config Manager entries. Wine rebuilds its display devices
#                      whenever its server starts, so the board lasts as long as
#                      the prefix's wineserver: --board implies --keep, and the
#                      caller ends with --kill. Run again with another board to
#                      replace the board in a running server.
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
timeout=0; keep=0; mode=run; print_env=0; board=""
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
    --board)
      if [[ "${2:-}" =~ ^[0-9A-Fa-f]{4}(:[0-9A-Fa-f]{4}){3}$ ]]; then board="$2"; shift 2
      else board="1002:4E48:1E2D:0002"; shift; fi
      keep=1;;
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
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d;mapi32=n,b}"
export HOME="$prefix.home"
export TMPDIR="$prefix.tmp"
export XDG_RUNTIME_DIR="$prefix.tmp"
export XDG_CACHE_HOME="$prefix.home/.cache"
mkdir -p "$HOME" "$TMPDIR"; chmod 700 "$TMPDIR"
# A desktop session has an X resource database; without one, Xlib reads the
# user's resource files again at every lookup (Wine's X driver looks up for
# every window it lays out), which slows every program's windows alike.
: >>"$HOME/.Xdefaults"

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
    98) [ "$arch" = x64 ] && { echo "winerun: --winver 98 needs --arch x86" >&2; exit 2; }; echo win98;;
    vista|win7|win8|win81|win10) echo "$1";;
    *) echo "winerun: unknown --winver $1" >&2; exit 2;;
  esac
}

# A prefix made from a template shares the template's system files (over a
# gigabyte of libraries) through hard links; every other file, which a program
# or Wine itself may rewrite in place (registry, INI files), gets a copy of its
# own.
copy_template() {
  cp -al "$template" "$prefix" || { rm -rf "$prefix"; cp -a "$template" "$prefix"; return; }
  find "$prefix" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' \
       -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' -o -iname '*.nls' \
       -o -iname '*.vxd' -o -iname '*.ax' -o -iname '*.ds' -o -iname '*.com' \) -print0 |
    while IFS= read -r -d '' f; do cp -p "$f" "$f.winerun-copy" && mv -f "$f.winerun-copy" "$f"; done
  # The template's server may be saving a registry file while it is copied
  # (a copy of user.reg has been seen empty, which loses the Windows version
  # and every user setting): copy each one again until it is whole, that is
  # until it starts with the header and ends with a complete line.
  local hive try
  for hive in system.reg user.reg userdef.reg; do
    [ -f "$template/$hive" ] || continue
    for try in $(seq 1 50); do
      head -c 14 "$prefix/$hive" 2>/dev/null | grep -q '^WINE REGISTRY' &&
        [ -z "$(tail -c 1 "$prefix/$hive")" ] && break
      sleep 0.2
      cp -p "$template/$hive" "$prefix/$hive.winerun-copy" && mv -f "$prefix/$hive.winerun-copy" "$prefix/$hive"
    done
  done
  # The version is set and read back in the copy itself.
  rm -f "$prefix/.winerun-config"
}

prepare_prefix() {
  # The display started above is recorded inside the prefix: keep the record
  # across the wipes below, or --kill could not stop that Xvfb.
  local xvfb_rec; xvfb_rec=$(cat "$xvfb_file" 2>/dev/null)
  [ $fresh -eq 1 ] && { wineserver -k 2>/dev/null; rm -rf "$prefix"; }
  if [ ! -f "$prefix/.winerun-ready" ] && [ -n "$template" ] && [ -f "$template/.winerun-ready" ]; then
    rm -rf "$prefix"; copy_template; rm -f "$prefix/.winerun-xvfb"
  fi
  if [ ! -f "$prefix/.winerun-ready" ]; then
    rm -rf "$prefix"; mkdir -p "$prefix"
  fi
  [ -n "$xvfb_rec" ] && [ ! -f "$xvfb_file" ] && echo "$xvfb_rec" > "$xvfb_file"
  if [ ! -f "$prefix/.winerun-ready" ]; then
    "$(command -v wine64 || echo /usr/lib/wine/wine64)" wineboot --init >/dev/null 2>&1
    touch "$prefix/.winerun-ready"
  fi
  # A kept session must be started by its persistent server: the version
  # change below would otherwise start an ordinary one, which ends a few
  # seconds after its last program (and the board's volatile keys with it).
  # With a server already running this changes nothing.
  [ $keep -eq 1 ] && wineserver -p >/dev/null 2>&1
  local want; want=$(winver_value "$winver") || exit 2
  if [ "$(cat "$prefix/.winerun-config" 2>/dev/null)" != "$arch $want" ]; then
    local reg="$TMPDIR/winerun-$$.reg"
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine]\r\n"Version"="%s"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="Y"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n' "$want" > "$reg"
    # The version is read back: on a loaded machine the import has been seen
    # to leave the previous version in place, and every program would then
    # run under the wrong one.
    local try got=""
    for try in 1 2 3; do
      $loader regedit /S "$(winepath_w "$reg")" >/dev/null 2>&1 </dev/null
      got=$($loader reg query 'HKCU\Software\Wine' /v Version 2>/dev/null </dev/null | tr -d '\r' |
            awk '$1 == "Version" {print $3}')
      [ "$got" = "$want" ] && break
    done
    rm -f "$reg"
    if [ "$got" = "$want" ]; then
      echo "$arch $want" > "$prefix/.winerun-config"
    else
      echo "winerun: could not set the Windows version $want (the prefix reports '$got')" >&2
      exit 2
    fi
  fi
}

winepath_w() { echo "Z:$(echo "$1" | sed 's|/|\\|g')"; }

# Hex bytes of a text, for .reg hex values: ANSI (multi-string) or UTF-16LE.
reg_ansi_hex() { local s=$1 i; for ((i = 0; i < ${#s}; i++)); do printf '%02x,' "'${s:i:1}"; done; }
reg_utf16_hex() { local s=$1 i; for ((i = 0; i < ${#s}; i++)); do printf '%02x,00,' "'${s:i:1}"; done; }
reg_key() { printf '\n[%s]\n' "$1"; }
reg_str() { printf '"%s"="%s"\n' "$1" "${2//\\/\\\\}"; }

# The board's registry: device enumeration key (NT family), its driver's
# hardware information (under the XP video key and the service's Device0 key),
# and the Windows 9x Config Manager entries with their Enum keys. The first
# two 9x entries are a system device and a display device behind a bus key,
# which a search for the display device must pass over.
# Wine's own adapter (PCI\VEN_0000&DEV_0000...) stays untouched: any change to
# it makes the next process that uses the display rebuild Wine's display
# devices, which also wipes the board's PCI key. The device list of the device
# setup functions runs through the enumerators in name order, so a device node
# under ACPI\ carrying the board's hardware identifier comes before Wine's
# adapter; its identifier leads to the board's key under PCI\.
install_board() {
  local ven dev subven subsys
  IFS=: read -r ven dev subven subsys <<<"${board^^}"
  local hid="PCI\\VEN_${ven}&DEV_${dev}&SUBSYS_${subsys}${subven}&REV_00"
  local inst='4&1&0&0008' key9x="000800" service=vbdisp
  local videoid="{B0A4D5C6-0000-4E48-8002-1E2D0000${subsys}}"
  local enumnt='HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum'
  local class_guid='{4d36e968-e325-11ce-bfc1-08002be10318}'
  local desc='Orvo VGA Virtual Board'
  local early='ACPI\ORVOVB'
  local old; old=$(cat "$prefix/.winerun-board" 2>/dev/null)
  local reg="$TMPDIR/winerun-board-$$.reg"
  driver_values() {
    printf '"HardwareInformation.ChipType"=hex:%s00,00\n' "$(reg_utf16_hex "RADEON Virtual $dev")"
    printf '"HardwareInformation.MemorySize"=hex:00,00,00,08\n'
    printf '"HardwareInformation.BiosString"=hex:%s00,00\n' "$(reg_utf16_hex 'Version VB-1.02')"
  }
  local w64; w64=$(command -v wine64 || echo /usr/lib/wine/wine64)
  wineserver -p >/dev/null 2>&1  # must not hold the caller's output open
  # The first process of a server session that uses the display rebuilds
  # Wine's display devices (wiping other display devices' values); let a
  # window-creating process do that before the board is written.
  "$loader" rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null
  # Wine keeps its video keys volatile, so no key of our own can go there: the
  # board shares the video key of Wine's adapter and writes its hardware
  # information into it.
  local wine_video
  wine_video=$("$w64" reg query "${enumnt/HKEY_LOCAL_MACHINE/HKLM}\\PCI\\VEN_0000&DEV_0000&SUBSYS_00000000&REV_00\\00000000\\Device Parameters" /v VideoID 2>/dev/null </dev/null | tr -d '\r' | awk '$1 == "VideoID" {print $3}')
  [ -n "$wine_video" ] && videoid=$wine_video
  {
    printf 'REGEDIT4\n'
    if [ -n "$old" ]; then reg_key "-$enumnt\\$old"; reg_key "-HKEY_LOCAL_MACHINE\\Enum\\$old"; fi
    reg_key "-$enumnt\\$early"
    reg_key '-HKEY_DYN_DATA\Config Manager\Enum'
    reg_key "$enumnt\\$early\\0"
    printf '"HardwareID"=hex(7):%s00,00\n' "$(reg_ansi_hex "$hid")"
    reg_str Class Display; reg_str ClassGUID "$class_guid"
    reg_key "$enumnt\\$hid\\$inst"
    printf '"HardwareID"=hex(7):%s00,00\n' "$(reg_ansi_hex "$hid")"
    reg_str Class Display; reg_str ClassGUID "$class_guid"; reg_str DeviceDesc "$desc"
    reg_str Driver "$class_guid\\0001"; reg_str HWRevision 000; reg_str Mfg Orvo; reg_str Service "$service"
    reg_key "$enumnt\\$hid\\$inst\\Device Parameters"
    reg_str VideoID "$videoid"
    reg_key "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Video\\$videoid\\0000"
    driver_values
    reg_key "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\$service\\Device0"
    driver_values

    reg_key 'HKEY_DYN_DATA\Config Manager\Enum\C1000000'
    reg_str HardWareKey 'ROOT\*PNP0A03\0000'
    reg_key 'HKEY_DYN_DATA\Config Manager\Enum\C1000001'
    reg_str HardWareKey 'PCI\VEN_1002&DEV_5961&SUBSYS_00000000&REV_00\BUS_01&DEV_00&FUNC_00'
    reg_key 'HKEY_DYN_DATA\Config Manager\Enum\C1000002'
    reg_str HardWareKey "$hid\\$key9x"
    reg_key 'HKEY_LOCAL_MACHINE\Enum\ROOT\*PNP0A03\0000'
    reg_str Class System
    reg_key 'HKEY_LOCAL_MACHINE\Enum\PCI\VEN_1002&DEV_5961&SUBSYS_00000000&REV_00\BUS_01&DEV_00&FUNC_00'
    reg_str Class DISPLAY
    reg_key "HKEY_LOCAL_MACHINE\\Enum\\$hid\\$key9x"
    reg_str Class Display; reg_str ClassGUID "$class_guid"; reg_str DeviceDesc "$desc"
    reg_str Driver 'DISPLAY\0000'; reg_str HWRevision 000; reg_str Mfg Orvo
  } > "$reg"
  "$w64" regedit /S "$(winepath_w "$reg")" >/dev/null 2>&1 </dev/null
  local rc=$?
  rm -f "$reg"
  [ $rc -eq 0 ] || { echo "winerun: could not install the board" >&2; exit 1; }
  echo "$hid" > "$prefix/.winerun-board"
}

ensure_display || exit 1
prepare_prefix
[ -n "$board" ] && install_board

if [ $print_env -eq 1 ]; then
  for v in WINEPREFIX WINEDEBUG WINEDLLOVERRIDES HOME TMPDIR XDG_RUNTIME_DIR DISPLAY; do
    printf 'export %s=%q\n' "$v" "${!v}"
  done
  echo "export WINELOADER_CMD=$loader"
  exit 0
fi
if [ "$mode" = init ]; then
  if [ $keep -eq 1 ]; then
    wineserver -p >/dev/null 2>&1  # must not hold the caller's output open
    # Start the prefix's services (services.exe, plugplay, ...) now: started by
    # the first program they would keep that program's output open (ctest
    # then waits for them until its timeout).
    "$(command -v wine64 || echo /usr/lib/wine/wine64)" cmd /c exit >/dev/null 2>&1 </dev/null
  fi
  exit 0
fi

[ $# -gt 0 ] || { echo "winerun: no program given" >&2; exit 2; }
prog="$1"; shift
# The first program of a Wine session starts the session's services
# (services.exe, winedevice.exe, explorer.exe ...), which would inherit this
# program's output and keep it open after the program ends (a caller reading
# that output, like ctest, then waits for them). Start the session detached.
session_running=0
compgen -G "$TMPDIR/wine-*/server-*/socket" >/dev/null && session_running=1
[ $keep -eq 1 ] && wineserver -p >/dev/null 2>&1  # must not hold the caller's output open
if [ $session_running -eq 0 ]; then
  "$(command -v wine64 || echo /usr/lib/wine/wine64)" cmd /c exit </dev/null >/dev/null 2>&1
fi

# Run from the program's folder, as a shortcut would.
progdir=$(cd "$(dirname "$prog")" && pwd)
cd "$progdir" || exit 2
if [ "$timeout" != 0 ]; then
  timeout -k 10 "$timeout" "$loader" "$progdir/$(basename "$prog")" "$@"
else
  "$loader" "$progdir/$(basename "$prog")" "$@"
fi
