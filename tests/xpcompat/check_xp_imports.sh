#!/usr/bin/env bash
# Fails when a program or library of the x86 program folder would not load on
# Windows XP: a subsystem version above 5.1, an import from a library XP does
# not ship, or an imported function XP lacks.
#
#   check_xp_imports.sh OBJDUMP CXX FOLDER
#
# Functions are judged twice: against a list of well-known Vista-and-later
# exports, and by asking the compiler whether the Windows headers declare the
# function for _WIN32_WINNT=0x0501 (the headers hide what newer systems add).
set -u
objdump=$1; cxx=$2; folder=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Libraries an XP installation has in its system folder.
xp_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll comctl32.dll comdlg32.dll ole32.dll
 oleaut32.dll setupapi.dll version.dll msimg32.dll ws2_32.dll wsock32.dll crypt32.dll shlwapi.dll winmm.dll
 msvcrt.dll psapi.dll rpcrt4.dll imm32.dll winspool.drv "
xp_dlls=$(echo $xp_dlls)
xp_dlls=" $xp_dlls "
deny=$(grep -v '^#' "$here/vista_exports.txt" | tr -s ' \n' '\n')

shopt -s nullglob nocaseglob
files=("$folder"/*.exe "$folder"/*.dll)
[ ${#files[@]} -gt 0 ] || { echo "no programs in $folder"; exit 1; }
fail=0
for f in "${files[@]}"; do
  name=$(basename "$f")
  dump=$("$objdump" -p "$f") || { echo "$name: objdump failed"; fail=1; continue; }
  major=$(echo "$dump" | awk '/^MajorSubsystemVersion/ {print $2}')
  minor=$(echo "$dump" | awk '/^MinorSubsystemVersion/ {print $2}')
  if [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt 1 ]; }; then
    echo "$name: subsystem version $major.$minor is above 5.1"; fail=1
  fi
  # "DLL Name: X" followed by the hint/name lines of its imports
  echo "$dump" | awk '
    /^[[:space:]]*DLL Name:/ { dll=tolower($3); next }
    /^[[:space:]]*$/ { if (dll != "") { } }
    dll != "" && /^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_]/ { print dll, $3 }
    /^The Export Tables/ { dll="" }
  ' > "$work/$name.imports"
  while read -r dll fn; do
    case "$xp_dlls" in *" $dll "*) ;; *)
      echo "$name: imports $fn from $dll, which Windows XP does not ship"; fail=1; continue;; esac
    if echo "$deny" | grep -qx "$fn"; then
      echo "$name: imports $fn ($dll), which Windows XP lacks"; fail=1
    fi
  done < "$work/$name.imports"
done

# Header probe: every imported Win32 function (not the C runtime's) must be
# declared for XP.
cat "$work"/*.imports | grep -v '^msvcrt.dll ' | awk '{print $2}' | sort -u > "$work/names"
{
  echo '#define WIN32_LEAN_AND_MEAN'
  echo '#include <winsock2.h>'
  echo '#include <ws2tcpip.h>'
  for h in windows.h shellapi.h shlobj.h commctrl.h commdlg.h setupapi.h wincrypt.h shlwapi.h mmsystem.h psapi.h tlhelp32.h objbase.h oleauto.h winver.h olectl.h; do
    echo "#include <$h>"
  done
  while read -r fn; do echo "void* probe_$fn = (void*)&::$fn;"; done < "$work/names"
} > "$work/probe.cpp"
if ! LC_ALL=C "$cxx" -fsyntax-only -fpermissive -w -D_WIN32_WINNT=0x0501 -DWINVER=0x0501 -D_WIN32_IE=0x0600 \
      "$work/probe.cpp" 2> "$work/probe.err"; then
  grep -oE "'::?[A-Za-z_0-9]+' has not been declared|'[A-Za-z_0-9]+' was not declared" "$work/probe.err" \
    | sed -E "s/'::?([A-Za-z_0-9]+)'.*/\1/; s/'([A-Za-z_0-9]+)'.*/\1/" | sort -u | while read -r fn; do
      echo "import $fn is not declared for Windows XP (added by a later Windows)"
    done
  fail=1
fi

if [ $fail -eq 0 ]; then
  echo "all ${#files[@]} programs and libraries load on Windows XP"
fi
exit $fail
