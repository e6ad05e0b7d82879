#!/usr/bin/env bash
# setup-deps.sh takes the backports mirror only from the machine's own apt
# sources: one-line .list entries, deb822 .sources stanzas, or nothing (then a
# clear message and a non-zero exit). Each case is a sample /etc/apt folder;
# its archives are local folders (file: URIs), so no server is named here.
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# case NAME EXPECTED_MIRROR (empty: lookup must fail); files come from stdin as
# "=== relative/path" headers followed by the file's lines.
case_() {
  local name=$1 want=$2 dir="$work/$1" f=""
  mkdir -p "$dir/sources.list.d"
  while IFS= read -r line; do
    if [[ $line == "=== "* ]]; then f="$dir/${line#=== }"; : > "$f"; else printf '%s\n' "$line" >> "$f"; fi
  done
  local out err rc
  out=$(SETUP_APT_DIR="$dir" bash "$script" --print-mirror 2>"$work/err"); rc=$?
  err=$(cat "$work/err")
  if [ -n "$want" ]; then
    if [ $rc -ne 0 ] || [ "$out" != "$want" ]; then
      echo "FAIL $name: got '$out' (rc $rc), want '$want'"; fail=1
    else echo "ok   $name"; fi
  else
    if [ $rc -eq 0 ] || [ -n "$out" ] || ! grep -q "no Debian package source for bookworm" <<<"$err" \
       || ! grep -q "$dir" <<<"$err"; then
      echo "FAIL $name: expected a refusal naming $dir, got '$out' rc $rc: $err"; fail=1
    else echo "ok   $name"; fi
  fi
}

case_ oneline "file:/srv/apt-org/debian" <<'S'
=== sources.list
# comment line
deb-src file:/srv/src-org/debian bookworm main
deb file:/srv/security-org/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] file:/srv/apt-org/debian bookworm main contrib
deb file:/srv/later-org/debian bookworm main
S

case_ list_d "file:/srv/list-net/mirror/debian/" <<'S'
=== sources.list.d/main.list
deb file:/srv/list-net/mirror/debian/ bookworm main
S

case_ deb822 "file:/srv/deb822-com/debian" <<'S'
=== sources.list.d/debian.sources
Types: deb
URIs: file:/srv/deb822-com/debian-security
Suites: bookworm-security
Components: main

Types: deb-src
URIs: file:/srv/src-com/debian
Suites: bookworm
Components: main

Types: deb deb-src
# a comment inside the stanza
URIs: file:/srv/deb822-com/debian file:/srv/second-com/debian
Suites: bookworm bookworm-updates
Components: main
S

case_ deb822_disabled "file:/srv/on-com/debian" <<'S'
=== sources.list.d/a.sources
Types: deb
URIs: file:/srv/off-com/debian
Suites: bookworm
Enabled: no

=== sources.list.d/b.sources
Types: deb
URIs: file:/srv/on-com/debian
Suites: bookworm
S

case_ none "" <<'S'
=== sources.list.d/old.list.disabled
deb file:/srv/disabled-com/debian bookworm main
=== sources.list.d/other.sources
Types: deb
URIs: file:/srv/other-com/node
Suites: nodistro
Components: main
S

case_ empty_folder "" </dev/null

# The lookup is the only source of the backports entry: no package server
# address may stand in the script itself.
if grep -nE '(https?|ftp)://' "$script"; then
  echo "FAIL the setup script holds a package server address"; fail=1
fi
exit $fail
