#!/usr/bin/env bash
# Installs the suite silently under Wine, checks the installed folder, then
# uninstalls and checks that the files and the programs' Run values are gone.
set -u
work="$BUILD/release-test"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
makensis -V1 -DOUT="$OUT" -DOUTFILE="$work/setup.exe" "$SRC/tools/installer/clokra.nsi" || fail "makensis"

trap '"$WINERUN" --prefix "$PREFIX" --kill' EXIT
run() { "$WINERUN" --arch x86 --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --keep --timeout 180 "$@"; }
reg32() { run "$PREFIX/drive_c/windows/syswow64/reg.exe" "$@" >/dev/null 2>&1; }
dest="$PREFIX/drive_c/Clokra"
rm -rf "$dest"

run "$work/setup.exe" /S 'D=C:\Clokra' >/dev/null 2>&1 || true
# NSIS takes /D only as the last, unquoted argument
if [ ! -f "$dest/Tacmon.exe" ]; then
  ( cd "$work" && "$WINERUN" --arch x86 --prefix "$PREFIX" --xvfb --keep --timeout 180 "$work/setup.exe" /S '/D=C:\Clokra' ) >/dev/null 2>&1
fi
for f in Tacmon.exe ClockBoot.exe ravn.sys Root.ini Uninstall.exe config/Chip.ini config/0002/save.ini skin; do
  [ -e "$dest/$f" ] || fail "installed folder lacks $f"
done
# Wine has no display driver library of its own: the virtual board is chosen
[ -f "$dest/atipdlxx.dll" ] || fail "virtual board libraries not installed by default"

runkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
for v in "VGA Clokra" VGAPACE HDTVStartup "Mode Sense"; do
  reg32 add "$runkey" /v "$v" /d 'x' /f /reg:32
done
echo "record" > "$dest/Error.log"

( cd "$dest" && "$WINERUN" --arch x86 --prefix "$PREFIX" --xvfb --keep --timeout 180 "$dest/Uninstall.exe" /S '_?=C:\Clokra' ) >/dev/null 2>&1
for f in Tacmon.exe ravn.sys Root.ini atipdlxx.dll skin config Error.log; do
  [ -e "$dest/$f" ] && fail "uninstall left $f"
done
out=$(run "$PREFIX/drive_c/windows/syswow64/reg.exe" query "$runkey" /reg:32 2>/dev/null | tr -d '\r')
for v in "VGA Clokra" VGAPACE HDTVStartup "Mode Sense"; do
  echo "$out" | grep -q "^ *$v " && fail "uninstall left the Run value $v"
done
echo "installed, checked and uninstalled"
exit 0
