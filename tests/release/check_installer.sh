#!/usr/bin/env bash
# The installer script names every file and folder of the x86 program folder,
# removes each again on uninstall, names nothing that is not there, and
# compiles.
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
    echo "$installs" | grep -qF "File /r \"\${OUT}/$name\"" || { echo "folder $name is not installed"; fail=1; }
    echo "$uninstalls" | grep -qF "\$INSTDIR\\$name\"" || { echo "folder $name is not removed on uninstall"; fail=1; }
  else
    echo "$installs" | grep -qE "(File \"\\\$\{OUT\}/|OptionalFile \")$name\"" || { echo "$name is not installed"; fail=1; }
    echo "$uninstalls" | grep -qF "Delete \"\$INSTDIR\\$name\"" || { echo "$name is not removed on uninstall"; fail=1; }
  fi
done
# Mandatory sources must exist
while read -r src; do
  [ -e "$folder/$src" ] || { echo "the installer names $src, which the program folder lacks"; fail=1; }
done < <(grep -oE '^\s*File (/r )?"\$\{OUT\}/[^"]+"' "$nsi" | grep -vF '${name}' | sed -E 's/.*\$\{OUT\}\/([^"]+)"/\1/')
if ! makensis -V1 -DOUT="$folder" -DOUTFILE="$work/setup.exe" "$nsi"; then
  echo "makensis failed"; fail=1
fi
[ $fail -eq 0 ] && echo "installer lists every file of $folder and builds"
exit $fail
