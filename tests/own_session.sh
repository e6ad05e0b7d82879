#!/usr/bin/env bash
# Runs one test program in a Wine session and display of its own (a prefix
# made from the unit-test prefix), for tests that need the keyboard focus or
# the foreground window, which the shared session's other tests would take.
#   own_session.sh TIMEOUT PROGRAM [ARGS...]
set -u
timeout=$1; shift
trap '"$WINERUN" --prefix "$PREFIX" --kill' EXIT
"$WINERUN" --arch "$ARCH" --prefix "$PREFIX" --template "$TEMPLATE_PREFIX" --xvfb --keep --timeout "$timeout" "$@"
