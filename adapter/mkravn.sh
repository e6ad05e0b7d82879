#!/usr/bin/env bash
# Builds the binary supported-card table from its text list.
#   mkravn.sh LIST OUTPUT
# LIST: one board a line, "subsystem-id kind [# comment]", the id as 4
# hexadecimal digits and the kind a decimal number 0..65535; blank lines and
# lines starting with # are skipped. OUTPUT: a 16-bit entry count, then per
# entry the kind and the id, each 16-bit little-endian.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: mkravn.sh LIST OUTPUT" >&2; exit 2; }
list=$1; out=$2

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }

kinds=(); ids=(); n=0
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%%#*}
  read -r id kind extra <<<"$line" || true
  [ -n "${id:-}" ] || continue
  if ! [[ $id =~ ^[0-9A-Fa-f]{4}$ ]] || ! [[ ${kind:-} =~ ^[0-9]{1,5}$ ]] || [ -n "${extra:-}" ] \
     || [ $((10#$kind)) -gt 65535 ]; then
    echo "mkravn: $list: bad line: $line" >&2; exit 1
  fi
  ids+=($((16#$id))); kinds+=($((10#$kind))); n=$((n + 1))
done < "$list"

tmp="$out.tmp.$$"
{
  le16 $n
  for ((i = 0; i < n; i++)); do le16 "${kinds[i]}"; le16 "${ids[i]}"; done
} > "$tmp"
mv -f "$tmp" "$out"
