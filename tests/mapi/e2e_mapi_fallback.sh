#!/usr/bin/env bash
# Without our mail library beside it, a program still binds the system's
# "MAPI32.DLL" by name (under Wine: Wine's own), with the override the tests
# use that lets a library in the program's folder win.
set -u
. "$(dirname "$0")/../lib.sh"
dir="$BUILD/mapi-fallback"
rm -rf "$dir"; mkdir -p "$dir"
trap 'cleanup; rm -rf "$dir"' EXIT
cp "$TESTBIN/mapi_tests.exe" "$dir/"
[ ! -e "$dir/MAPI32.DLL" ] || die "stray MAPI32.DLL"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;mapi32=n,b"
"${W[@]}" --timeout 120 "$dir/mapi_tests.exe" --no-skip --success=false \
  "--test-case=without a mail library beside the program*"
