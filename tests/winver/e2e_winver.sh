#!/usr/bin/env bash
# The version-dependent paths under the Windows versions the harness poses as:
# the probe prints what classification, the power-off (through its hook), the
# DetectOS token, identification, display modes, the process list and the
# settings save decide; each row of the table is what that version must give.
# Then the main program saves its settings at exit, and at the end of the
# Windows session (which ends it without a close), under Windows 98 (x86) and
# Windows 10.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e

# The logon start of a program that asks for administrator rights: the Run
# value (path in quotation marks) up to 2003, a task with highest rights after.
run='run:"C:\Program Files\Orvo\Tacmon.exe" -M'
task='task:C:\Program Files\Orvo\Tacmon.exe|-M|HighestAvailable'
# XP x64 is NT 5.2, which the suite counts as Server 2003.
# arch winver  version os   detectos shutdown          identify bios     modes processes save          logon
table="
x86    xp      5.1     XP   WinXP    0x0D+privilege    NT       VB-1.02  NT    found     swap,saved    $run
x64    xp      5.2     2003 -        0x0D+privilege    NT       VB-1.02  NT    found     swap,saved    $run
any    2000    5.0     2000 Win2000  0x0D+privilege    NT       VB-1.02  NT    found     swap,saved    $run
any    vista   6.0     NT6  WinXP    0x0D+privilege    NT       VB-1.02  NT    found     swap,saved    $task
any    win7    6.1     NT6  WinXP    0x0D+privilege    NT       VB-1.02  NT    found     swap,saved    $task
any    win10   10.0    NT6  WinXP    0x0D+privilege    NT       VB-1.02  NT    found     swap,saved    $task
x86    98      4.10    98   Win98    0x0D              9x       -        9x    found     renames,saved $run
"
fields=(version os detectos shutdown identify bios modes processes save logon)

board
while read -r arch winver expected; do
  [ -n "$arch" ] || continue
  [ "$arch" = any ] || [ "$arch" = "$ARCH" ] || continue
  out=$(crlf "${W[@]}" --winver "$winver" --timeout 120 "$TESTBIN/winver_probe.exe")
  check "$winver probe exit code" 0 "$?"
  # the last column may hold blanks
  read -r -a want <<<"$(cut -d' ' -f1-9 <<<"$(tr -s ' ' <<<"$expected")")"
  want+=("$(tr -s ' ' <<<"$expected" | cut -d' ' -f10-)")
  for i in "${!fields[@]}"; do
    got=$(sed -n "s/^${fields[$i]}=//p" <<<"$out")
    [ -z "$got" ] && [ "${want[$i]}" = - ] && got=-
    check "$winver ${fields[$i]}" "${want[$i]}" "$got"
  done
done <<<"$table"

# The main program keeps the settings in use at exit, with the swap (Windows
# 10) and by renames (Windows 98, where the swap is missing). Each version
# gets a fresh prefix and session of its own: nothing the probe runs above
# left behind, nor the other version's session, takes part.
table_prefix=$PREFIX
versions="win10"; [ "$ARCH" = x86 ] && versions="98 win10"
for winver in $versions; do
  cleanup
  PREFIX="$table_prefix-$winver"; PROG="$PREFIX.prog"
  fresh_prefix
  W=("$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --winver "$winver")
  fresh_program
  board
  start_tacmon
  probe wait 120 >/dev/null || { fail "$winver: no main window: $(cat "$PREFIX.tacmon.log")"; continue; }
  save="$PROG/config/0002/save.ini"
  sed -i '0,/^HiLimit=175/s//HiLimit=999/' "$save"
  probe close >/dev/null
  wait_tacmon 60
  check "$winver: exit code" 0 "$TACMON_RC"
  grep -q '^HiLimit=175' "$save" && ok "$winver: save.ini written at exit" || fail "$winver: save.ini not written at exit"
  check "$winver: nothing left beside save.ini" "" "$(ls "$PROG/config/0002" | grep -i 'save.ini.')"

  # The session ends: settings saved, smart fans at their high duty, before
  # Windows ends the process.
  start_tacmon
  probe wait 120 >/dev/null || { fail "$winver: no main window: $(cat "$PREFIX.tacmon.log")"; continue; }
  sed -i '0,/^HiLimit=175/s//HiLimit=999/' "$save"
  ctl set 2e 4a 0 >/dev/null
  check "$winver: session end answered" "query=1 ended" "$(probe endsession | tr '\n' ' ' | sed 's/ $//')"
  grep -q '^HiLimit=175' "$save" && ok "$winver: save.ini written at session end" || fail "$winver: save.ini not written at session end"
  check "$winver: fan 1 at full duty at session end" "0xFF 255" "$(ctl get 2e 4a)"
  probe close >/dev/null
  wait_tacmon 60
done
finish
