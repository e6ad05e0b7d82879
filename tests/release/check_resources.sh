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
      fi;;
  esac
done
[ $fail -eq 0 ] && echo "manifests and version information present"
exit $fail
