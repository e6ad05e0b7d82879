#!/usr/bin/env bash
# The installer over the life of an installation, in one Wine prefix:
#   release of a used program folder -> the shipped settings are packaged;
#   install 1.0 -> the user changes settings -> upgrade to a newer build ->
#   the settings stay, the shipped descriptions are replaced;
#   a running program of the suite -> install and removal refused (exit 3),
#   interactively Retry asks again while it runs and Cancel refuses;
#   no administrator rights (NT) -> install and removal refused before
#   anything else (exit 740, or the reason in a message), nothing installed;
#   the display driver present -> the virtual board is not chosen and an
#   earlier installation's board files go; ticked anyway -> a warning;
#   removal keeping the settings -> every settings file and key stays;
#   removal with /REMOVESETTINGS -> nothing of the suite is left.
# Each step builds on the one before: the first failure ends the script.
set -u
. "$(dirname "$0")/../lib.sh"
work="$BUILD/release-test"
rm -rf "$work"; mkdir -p "$work"

run() { "${W[@]}" --keep --timeout 180 "$@"; }
sys32="$PREFIX/drive_c/windows/syswow64"
dest="$PREFIX/drive_c/Clokra"
install() { run "$1" /S '/D=C:\Clokra' >/dev/null 2>&1; }
uninstall() { run "$dest/Uninstall.exe" /S "$@" '_?=C:\Clokra' >/dev/null 2>&1; }
# reg.exe query output of several keys, one "KEY|value line" per line
regdump() {
  local k
  for k in "$@"; do
    run "$sys32/reg.exe" query "$k" /s 2>/dev/null | tr -d '\r' |
      while IFS= read -r line; do printf '%s|%s\n' "$k" "$line"; done
  done
}
runkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
uninstkey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VGAClokra'
settingkeys=('HKLM\Software\Orvo\VgaMonitor' 'HKLM\Software\Orvo\VGAPACE' 'HKCU\Software\Orvo\VOVEROVUR')
# A fresh prefix: nothing an earlier run left in the registry takes part.
fresh_prefix
# The prefix is made from the unit tests' one, whose tests write their own keys
# under the suite's: none of them may pass for a key the suite left.
for k in 'HKLM\Software\Orvo' 'HKCU\Software\Orvo'; do
  run "$sys32/reg.exe" delete "$k" /f >/dev/null 2>&1
done

# --- Release of a program folder the programs have used
used="$work/used"
cp -a "$OUT" "$used"
printf '[Global]\nUsedByATest=1\n' >> "$used/config/0002/save.ini"
echo "record" > "$used/Error.log"
echo "x" > "$used/HDTV.cfg"
RELEASE_FROM="$used" RELEASE_STAGE="$work/stage" bash "$SRC/tools/make-release.sh" "$work/setup-1.0.exe" >/dev/null ||
  die "make-release"
# The newer build: other descriptions and defaults, and shipped settings files
# that must not replace the user's.
cp -a "$work/stage" "$work/stage2"
for f in config/Chip.ini config/0002/def.ini config/0002/save.ini; do echo "; newer build" >> "$work/stage2/$f"; done
printf '[SMTP]\nServer=shipped.example\n' > "$work/stage2/MAPI32.ini"
printf 'S' > "$work/stage2/HDTV.cfg"
# Its test build takes the account type from CLOKRA_TEST_ACCOUNT_TYPE.
makensis -V1 -DTEST_BUILD -DOUT="$work/stage2" -DVERSION=1.0.1 -DOUTFILE="$work/setup-1.0.1.exe" \
  "$SRC/tools/installer/clokra.nsi" || die "makensis of the newer build"

# --- Without administrator rights: refused before anything is changed
# The whole exit code of a program run in the prefix (Wine passes on its low byte only).
exitcode() { run "$TESTBIN/wininfo.exe" run "$@" 2>/dev/null | tr -d '\r' | sed -n 's/^exit=//p'; }
nothing_installed() {
  [ -e "$dest" ] && die "$1: files installed: $(ls "$dest")"
  [ -e "$startmenu" ] && die "$1: a Start menu entry was made"
  regdump "$runkey" "$uninstkey" | grep -qE "Mode Sense|DisplayName" && die "$1: registry values written"
}
startmenu="$PREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VGA Clokra"
export CLOKRA_TEST_ACCOUNT_TYPE=User
rc=$(exitcode "$(winpath "$work/setup-1.0.1.exe")" /S '/D=C:\Clokra')
[ "$rc" = 740 ] || die "silent install without administrator rights: exit code [$rc], not 740"
nothing_installed "silent install without administrator rights"
exitcode "$(winpath "$work/setup-1.0.1.exe")" '/D=C:\Clokra' >"$work/rc" &
box=$(run "$TESTBIN/wininfo.exe" box 90 2>/dev/null | tr -d '\r')
echo "$box" | grep -q '^text=VGA Clokra is installed and removed for all users.*log on as an administrator' ||
  die "no message about administrator rights: [$box]"
run "$TESTBIN/wininfo.exe" answer 1 >/dev/null 2>&1 || die "the message about administrator rights took no OK"
wait
[ "$(cat "$work/rc")" = 740 ] || die "install without administrator rights: exit code [$(cat "$work/rc")], not 740"
nothing_installed "install without administrator rights"

# --- Install 1.0 (the released installer has no test entry for the rights)
install "$work/setup-1.0.exe" || die "install 1.0 exit code $?"
unset CLOKRA_TEST_ACCOUNT_TYPE
for f in Tacmon.exe ClockBoot.exe HDTV.exe ModeSense.exe ravn.sys Root.ini Uninstall.exe config/Chip.ini \
         config/0002/def.ini skin atipdlxx.dll ATISTCLK.DLL vboardctl.exe vboard.ini; do
  [ -e "$dest/$f" ] || die "installed folder lacks $f"
done
[ -f "$startmenu/VGA Clokra.lnk" ] || die "no Start menu entry"
cmp -s "$dest/config/0002/save.ini" "$SRC/config/0002/save.ini" || die "the packaged save.ini is not the shipped one"
for f in Error.log HDTV.cfg; do [ -e "$dest/$f" ] && die "the release packaged the used folder's $f"; done
out=$(regdump "$runkey")
echo "$out" | grep -qF '|    Mode Sense    REG_SZ    "C:\Clokra\ModeSense.exe"' || die "no quoted Mode Sense Run value: $out"

# --- The user's settings: files, registry, the virtual board's state
printf '\n[User]\nMine=1\n' >> "$dest/config/0002/save.ini"
cp "$dest/config/0002/save.ini" "$work/user-save.ini"
printf '[SMTP]\nServer=mine.example\n' > "$dest/MAPI32.ini"
printf 'U' > "$dest/HDTV.cfg"
echo "record" > "$dest/Error.log"
echo "record" > "$dest/MAPI32.log"
usermail=$(find "$PREFIX/drive_c/users" -maxdepth 3 -type d \( -name 'Application Data' -o -name Roaming \) | head -1)
[ -n "$usermail" ] || die "no application data folder in the prefix"
usermail="$usermail/Orvo/VGA Clokra"
mkdir -p "$usermail"
printf '[SMTP]\nServer=user.example\n' > "$usermail/MAPI32.ini"
echo "record" > "$usermail/MAPI32.log"
status=$(run "$dest/vboardctl.exe" status 2>&1) || die "vboardctl status in the installed folder"
echo "$status" | head -1 | grep -q "^virtual board in use" || die "vboardctl status does not say the board is in use: $status"
board=$(find "$PREFIX/drive_c/users" -path '*Orvo/VirtualBoard/board.dat' | head -1)
[ -n "$board" ] || die "the virtual board kept no state"
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Orvo\\VgaMonitor\\0002]\r\n"Startup"="1"\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Orvo\\VGAPACE]\r\n"Core"="300"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orvo\\VOVEROVUR]\r\n"HID"="1"\r\n' > "$work/settings.reg"
run "$sys32/regedit.exe" /S "$(winpath "$work/settings.reg")" >/dev/null 2>&1
# The user asked ModeSense not to show again: the program removed its value.
run "$sys32/reg.exe" delete "$runkey" /v "Mode Sense" /f >/dev/null 2>&1

# --- Upgrade to the newer build
install "$work/setup-1.0.1.exe" || die "upgrade exit code $?"
cmp -s "$dest/config/0002/save.ini" "$work/user-save.ini" || die "the upgrade replaced the user's save.ini"
grep -q "newer build" "$dest/config/0002/def.ini" || die "the upgrade kept the old def.ini"
grep -q "newer build" "$dest/config/Chip.ini" || die "the upgrade kept the old Chip.ini"
grep -q "mine.example" "$dest/MAPI32.ini" || die "the upgrade replaced MAPI32.ini"
[ "$(cat "$dest/HDTV.cfg")" = U ] || die "the upgrade replaced HDTV.cfg"
out=$(regdump "$runkey" "$uninstkey")
echo "$out" | grep -q "Mode Sense" && die "the upgrade brought back the Mode Sense value the user removed"
echo "$out" | grep -q "DisplayVersion    REG_SZ    1.0.1" || die "the upgrade did not register 1.0.1"

# --- A running program of the suite stops installation and removal
cp "$dest/config/0002/def.ini" "$work/def-before"
check_refused() {
  local what=$1 mutex=$2; shift 2
  ( run "$@" >/dev/null 2>&1 & )
  local i
  for i in $(seq 1 60); do
    run "$TESTBIN/wininfo.exe" mutex "$mutex" >/dev/null 2>&1 && break
    sleep 1
  done
  [ "$i" -lt 60 ] || die "$what did not start"
  install "$work/setup-1.0.exe"; local rc=$?
  [ $rc -eq 3 ] || die "install over a running $what: exit code $rc, not 3"
  cmp -s "$dest/config/0002/def.ini" "$work/def-before" || die "install over a running $what changed files"
  if [ "$what" = Tacmon ]; then
    uninstall; rc=$?
    [ $rc -eq 3 ] || die "removal with a running $what: exit code $rc, not 3"
    [ -f "$dest/Tacmon.exe" ] || die "removal with a running $what removed files"
    regdump "$uninstkey" | grep -q DisplayName || die "removal with a running $what removed the Add/Remove entry"
    # The rights come first: without them the removal says so, running copy or not.
    rc=$(CLOKRA_TEST_ACCOUNT_TYPE=User exitcode 'C:\Clokra\Uninstall.exe' /S '_?=C:\Clokra')
    [ "$rc" = 740 ] || die "removal without administrator rights: exit code [$rc], not 740"
    [ -f "$dest/Tacmon.exe" ] || die "removal without administrator rights removed files"
    regdump "$uninstkey" | grep -q DisplayName || die "removal without administrator rights removed the Add/Remove entry"
    # Interactively: Retry while the copy still runs asks again; Cancel ends
    # with the same exit code and changes nothing.
    exitcode "$(winpath "$work/setup-1.0.exe")" >"$work/rc" &
    local answer box
    for answer in 4 2; do
      box=$(run "$TESTBIN/wininfo.exe" box 90 "VGA Clokra" 2>/dev/null | tr -d '\r')
      echo "$box" | grep -qx 'text=VGA Clokra is running. Please close it, then choose Retry.' ||
        die "no Retry/Cancel message about the running copy (before answer $answer): [$box]"
      run "$TESTBIN/wininfo.exe" answer $answer "VGA Clokra" >/dev/null 2>&1 || die "the message took no answer $answer"
    done
    wait
    [ "$(cat "$work/rc")" = 3 ] || die "Cancel with a running $what: exit code [$(cat "$work/rc")], not 3"
    cmp -s "$dest/config/0002/def.ini" "$work/def-before" || die "Cancel with a running $what changed files"
  fi
  cleanup
}
check_refused Tacmon "Orvo Tacmon" "$dest/Tacmon.exe"
check_refused HDTV "Orvo HDTV" "$dest/HDTV.exe"
check_refused ModeSense "Orvo ModeSense" "$TESTBIN/wininfo.exe" hold "Orvo ModeSense" 120

# --- The display driver is installed: the virtual board is not chosen, and
# the files an earlier installation put beside the programs go.
cp "$OUT/atipdlxx.dll" "$sys32/atipdlxx.dll"
install "$work/setup-1.0.1.exe" || die "install with the driver present: exit code $?"
# Ticked anyway on the components page: a warning, and Cancel keeps the page.
exitcode "$(winpath "$work/setup-1.0.1.exe")" '/D=C:\Clokra' >"$work/rc" &
wizard="VGA Clokra 1.0.1 Setup"
run "$TESTBIN/wininfo.exe" click "$wizard" 1 >/dev/null 2>&1 || die "no installer window"
run "$TESTBIN/wininfo.exe" tick "$wizard" 1 >/dev/null 2>&1 || die "no components page"
run "$TESTBIN/wininfo.exe" click "$wizard" 1 >/dev/null 2>&1
box=$(run "$TESTBIN/wininfo.exe" box 90 "$wizard" 2>/dev/null | tr -d '\r')
echo "$box" | grep -q "^text=The board's display driver is installed. With the virtual board, VGA Clokra shows simulated readings" ||
  die "no warning when the virtual board is ticked with the driver present: [$box]"
run "$TESTBIN/wininfo.exe" answer 2 "$wizard" >/dev/null 2>&1 || die "the warning took no Cancel"
run "$TESTBIN/wininfo.exe" click "$wizard" 2 >/dev/null 2>&1
run "$TESTBIN/wininfo.exe" box 30 "$wizard" >/dev/null 2>&1 && run "$TESTBIN/wininfo.exe" answer 6 "$wizard" >/dev/null 2>&1
wait
for f in atipdlxx.dll ATISTCLK.DLL vboardctl.exe vboard.ini; do
  [ -e "$dest/$f" ] && die "the installer left on Cancel, but $f was installed"
done
rm -f "$sys32/atipdlxx.dll"
for f in atipdlxx.dll ATISTCLK.DLL vboardctl.exe vboard.ini; do
  [ -e "$dest/$f" ] && die "the virtual board is not chosen, but $f stayed"
done

# --- Removal keeping the settings (the silent default)
uninstall || die "removal exit code $?"
for f in Tacmon.exe HDTV.exe ModeSense.exe ravn.sys Root.ini skin config/Chip.ini config/0002/def.ini; do
  [ -e "$dest/$f" ] && die "removal left $f"
done
cmp -s "$dest/config/0002/save.ini" "$work/user-save.ini" || die "removal keeping settings lost save.ini"
for f in Error.log HDTV.cfg MAPI32.ini MAPI32.log; do [ -f "$dest/$f" ] || die "removal keeping settings lost $f"; done
for f in MAPI32.ini MAPI32.log; do [ -f "$usermail/$f" ] || die "removal keeping settings lost the user's $f"; done
[ -f "$board" ] || die "removal keeping settings lost the virtual board's state"
out=$(regdump "${settingkeys[@]}" "$runkey" "$uninstkey")
for k in "${settingkeys[@]}"; do echo "$out" | grep -qF "$k|" || die "removal keeping settings lost $k"; done
echo "$out" | grep -q "Startup" || die "removal keeping settings lost the card's values"
echo "$out" | grep -q "DisplayName" && die "removal left the Add/Remove entry"

# --- Reinstall (the kept settings are used), then remove everything
install "$work/setup-1.0.1.exe" || die "reinstall exit code $?"
cmp -s "$dest/config/0002/save.ini" "$work/user-save.ini" || die "reinstall replaced the kept save.ini"
for v in "VGA Clokra" VGAPACE HDTVStartup; do
  run "$sys32/reg.exe" add "$runkey" /v "$v" /d 'x' /f >/dev/null 2>&1
done
uninstall /REMOVESETTINGS || die "removal with /REMOVESETTINGS exit code $?"
left=$(cd "$dest" 2>/dev/null && find . -mindepth 1 ! -name Uninstall.exe)
[ -z "$left" ] || die "removal with /REMOVESETTINGS left: $left"
[ -e "$board" ] && die "removal with /REMOVESETTINGS left the virtual board's state"
[ -e "$usermail" ] && die "removal with /REMOVESETTINGS left the user's mail settings: $(ls "$usermail")"
[ -e "$startmenu" ] && die "removal with /REMOVESETTINGS left the Start menu folder"
out=$(regdump 'HKLM\Software\Orvo' 'HKCU\Software\Orvo' "$runkey" "$uninstkey")
for k in 'HKLM\Software\Orvo' 'HKCU\Software\Orvo'; do
  echo "$out" | grep -qF "$k|HKEY" && die "removal with /REMOVESETTINGS left the key $k: $out"
done
for v in "VGA Clokra" VGAPACE HDTVStartup "Mode Sense" DisplayName; do
  echo "$out" | grep -q "    $v    " && die "removal with /REMOVESETTINGS left the value $v"
done

# --- The same installer on Windows 98 (no administrator check there)
rm -rf "$dest"
"${W[@]}" --winver 98 --keep --timeout 180 "$work/setup-1.0.1.exe" /S '/D=C:\Clokra' \
  >/dev/null 2>&1 || die "install on Windows 98: exit code $?"
[ -f "$dest/Tacmon.exe" ] && [ -f "$dest/config/0002/save.ini" ] || die "install on Windows 98 left no programs"
echo "installed, upgraded, refused while running, removed keeping and removing settings, installed on 98"
exit 0
