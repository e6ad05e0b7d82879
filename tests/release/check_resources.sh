#!/usr/bin/env bash
# Every program of the program folder carries an application manifest and
# version information; every library carries version information.
#   check_resources.sh FOLDER
set -u
folder=$1
fail=0
# grep -P pattern of a text stored as UTF-16LE
utf16() { printf '%s' "$1" | sed 's/./&\\x00/g'; }
shopt -s nullglob nocaseglob
for f in "$folder"/*.exe "$folder"/*.dll; do
  name=$(basename "$f")
  if ! LC_ALL=C grep -aqP "$(utf16 VS_VERSION_INFO)" "$f"; then
    echo "$name: no version information"; fail=1
  elif ! LC_ALL=C grep -aqP "$(utf16 Orvo)" "$f"; then
    echo "$name: version information without the suite's company"; fail=1
  fi
  case "$name" in
    *.exe|*.EXE)
      if ! LC_ALL=C grep -aq '<assembly' "$f" || ! LC_ALL=C grep -aq 'Microsoft.Windows.Common-Controls' "$f" \
         || ! LC_ALL=C grep -aq 'requestedExecutionLevel' "$f" || ! LC_ALL=C grep -aq '<dpiAware' "$f"; then
        echo "$name: no complete application manifest"; fail=1
      fi
      # Vista, 7, 8, 8.1 and 10/11 (without 8.1's and 10's entries the
      # system reports itself as Windows 8 to the version calls)
      for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
                4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
                8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
        LC_ALL=C grep -aq "<supportedOS Id=\"{$os}\"/>" "$f" || { echo "$name: manifest lacks supportedOS {$os}"; fail=1; }
      done
      # What each program asks of UAC: the programs that write into their
      # folder and under HKEY_LOCAL_MACHINE ask for administrator rights (and
      # start at logon from a task on Vista and later); the programs that start
      # from a Run value ask for nothing, or Vista and later would not start them.
      case "$name" in
        Tacmon.exe|HDTV.exe) level=requireAdministrator;;
        *) level=asInvoker;;
      esac
      LC_ALL=C grep -aq "requestedExecutionLevel level=\"$level\"" "$f" || { echo "$name: execution level is not $level"; fail=1; };;
  esac
done
[ $fail -eq 0 ] && echo "manifests and version information present"
exit $fail
