#!/usr/bin/env bash
# Fails when a program or library of the x86 program folder would not load,
# or would lean on a failing stub, on Windows 98 SE or Windows 2000: a
# subsystem or OS version above 4.0, or an import outside the list of
# functions both systems implement (legacy_exports.txt).
#
#   check_legacy_imports.sh OBJDUMP FOLDER
set -u
objdump=$1; folder=$2
here=$(cd "$(dirname "$0")" && pwd)
allowed=$(grep -v '^#' "$here/legacy_exports.txt" |
  awk -F': ' 'NF == 2 { n = split($2, f, " "); for (i = 1; i <= n; i++) print tolower($1), f[i] }')

shopt -s nullglob nocaseglob
files=("$folder"/*.exe "$folder"/*.dll)
[ ${#files[@]} -gt 0 ] || { echo "no programs in $folder"; exit 1; }
fail=0
for f in "${files[@]}"; do
  name=$(basename "$f")
  dump=$("$objdump" -p "$f") || { echo "$name: objdump failed"; fail=1; continue; }
  for field in Subsystem OSystem; do
    major=$(echo "$dump" | awk -v k="Major${field}Version" '$1 == k {print $2}')
    minor=$(echo "$dump" | awk -v k="Minor${field}Version" '$1 == k {print $2}')
    if [ -z "$major" ] || [ "$major" -gt 4 ] || { [ "$major" -eq 4 ] && [ "$minor" -gt 0 ]; }; then
      echo "$name: ${field} version ${major:-?}.${minor:-?} is above 4.0 (Windows 98 and 2000 refuse it)"; fail=1
    fi
  done
  # "DLL Name: X" followed by the hint/name lines of its imports
  while read -r dll fn; do
    if ! grep -qxF "$dll $fn" <<<"$allowed"; then
      echo "$name: imports $fn from $dll, which Windows 98 SE or 2000 lacks or implements only as a stub"
      fail=1
    fi
  done < <(echo "$dump" | awk '
    /^[[:space:]]*DLL Name:/ { dll=tolower($3); next }
    dll != "" && /^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_]/ { print dll, $3 }
    /^The Export Tables/ { dll="" }')
done

if [ $fail -eq 0 ]; then
  echo "all ${#files[@]} programs and libraries load on Windows 98 SE and 2000"
fi
exit $fail
