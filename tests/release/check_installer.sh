#!/usr/bin/env bash
# The installer script names every file and folder of the x86 program folder,
# removes each again on uninstall, names nothing that is not there, and
# compiles to an installer that starts on Windows 95 (no wide-character
# imports, subsystem 4.0).
#   check_installer.sh SCRIPT FOLDER WORKDIR
set -u
nsi=$1; folder=$2; work=$3
fail=0
mkdir -p "$work"
# Lines with the sources the installer takes from the folder
installs=$(grep -E '^\s*(File|!insertmacro OptionalFile)\b' "$nsi")
uninstalls=$(grep -E '^\s*(Delete|RMDir)\b' "$nsi")
for path in "$folder"/*; do
  name=$(basename "$path")
  if [ -d "$path" ]; then
    echo "$installs" | grep -qE "File /r (/x [^ ]+ )*\"\\\$\{OUT\}/$name\"" || { echo "folder $name is not installed"; fail=1; }
    echo "$uninstalls" | grep -qF "\$INSTDIR\\$name\"" || { echo "folder $name is not removed on uninstall"; fail=1; }
  else
    echo "$installs" | grep -qE "(File \"\\\$\{OUT\}/|OptionalFile \")$name\"" || { echo "$name is not installed"; fail=1; }
    echo "$uninstalls" | grep -qF "Delete \"\$INSTDIR\\$name\"" || { echo "$name is not removed on uninstall"; fail=1; }
  fi
done
# Mandatory sources must exist; "File /r DIR/NAME" takes NAME from every
# folder below DIR.
while read -r rec src; do
  if [ -e "$folder/$src" ]; then continue; fi
  if [ -n "$rec" ] && [ -n "$(find "$folder/$(dirname "$src")" -name "$(basename "$src")" 2>/dev/null)" ]; then continue; fi
  echo "the installer names $src, which the program folder lacks"; fail=1
done < <(grep -oE '^\s*File (/r (/x [^ ]+ )*)?"\$\{OUT\}/[^"]+"' "$nsi" | grep -vF '${name}' |
         sed -E 's/^\s*File (\/r)?.*\$\{OUT\}\/([^"]+)"/\1 \2/; s/^ /- /')
if ! makensis -V1 -DOUT="$folder" -DOUTFILE="$work/setup.exe" "$nsi"; then
  echo "makensis failed"; fail=1
elif [ -f "$work/setup.exe" ]; then
  pe=$(i686-w64-mingw32-objdump -p "$work/setup.exe")
  wide=$(echo "$pe" | grep -oE '^\s+[0-9a-f]+\s+[0-9]+\s+\w+W$' | awk '{print $3}' | tr '\n' ' ')
  [ -z "$wide" ] || { echo "the installer imports wide-character functions Windows 95 to Me lack: $wide"; fail=1; }
  echo "$pe" | grep -qE 'MajorSubsystemVersion\s+4$' || { echo "the installer needs a newer Windows than 95"; fail=1; }
fi
[ $fail -eq 0 ] && echo "installer lists every file of $folder and builds"
exit $fail
