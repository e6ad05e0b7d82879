#!/usr/bin/env bash
# A folder that refuses new files even to root (the immutable flag), for the
# tests of files that cannot be written: Wine runs the tests as root, and
# root writes past every read-only attribute and mode.
#
#   locked_folder.sh lock DIR [SEED]   DIR created with SEED's files (or empty)
#                                      and locked; where the file system
#                                      refuses the flag, DIR is left absent
#   locked_folder.sh unlock DIR        the lock removed and DIR deleted
set -u
what=$1 dir=$2 seed=${3:-}
[ -d "$dir" ] && chattr -i "$dir" 2>/dev/null
rm -rf "$dir"
if [ "$what" = lock ]; then
  mkdir -p "$dir"
  [ -n "$seed" ] && cp "$seed"/* "$dir"/
  if ! chattr +i "$dir" 2>/dev/null || touch "$dir/probe" 2>/dev/null; then
    rm -f "$dir/probe"; chattr -i "$dir" 2>/dev/null; rm -rf "$dir"
    echo "no immutable flag on this file system: the unwritable-folder case is left out"
  fi
fi
exit 0
