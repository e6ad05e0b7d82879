#!/usr/bin/env bash
# End to end: what a user sees of each of the nine setting panels, in English
# and in German (UipackDEU.dll, user language German). For every panel the
# main window is taken from the screen and checked by tacprobe shotcheck:
#  - every control of the panel lies inside the panel's picture, and no other
#    window (help pane, doors) covers the picture;
#  - outside its controls the picture shows unchanged (nothing sticks out);
#  - the title's letters are whole: room on both sides, centred, none cut at
#    the bottom;
#  - the help pane is shown and is neither white nor one plain colour.
# The pictures are kept in the build tree (panel-pictures/) for a look.
set -u
. "$(dirname "$0")/../lib.sh"
board_state tacmon-e2e

GERMAN=(env LC_ALL=de_DE.UTF-8)
ENGLISH=(env LC_ALL=en_US.UTF-8)
shots="${BUILD:-$(dirname "$PREFIX")/..}/panel-pictures"

program_on_board frozen
[ -f "$PROG/UipackDEU.dll" ] || die "UipackDEU.dll is not in the program folder $OUT"
rm -rf "$shots"
mkdir -p "$shots"

# The program folder as Wine sees it.
progdir=$(winpath "$PROG")

title() { probe paneldump | sed -n 's/^panel title=//p' | iconv -f CP1252 -t UTF-8; }
wait_title() {
  local i
  for i in $(seq 1 40); do
    [ "$(title)" = "$1" ] && return 0
    sleep 0.5
  done
  return 1
}

# check_panels LANGUAGE ENV... : starts Tacmon for that user and checks each
# panel of the table in PANELS ("element|title", element "-" for a panel no
# element shows: it is put in place of the one before).
check_panels() {
  local language=$1 entry element name result file i
  shift
  start_tacmon_as "$@"
  probe wait 120 >/dev/null || die "$language: no main window: $(cat "$PREFIX.tacmon.log")"
  for entry in "${PANELS[@]}"; do
    IFS='|' read -r element name <<<"$entry"
    if [ "$element" = - ]; then
      probe showpanel "$(iconv -f UTF-8 -t CP1252 <<<"$name")" >/dev/null
    else
      probe click "$element" >/dev/null
    fi
    if ! wait_title "$name"; then fail "$language: panel \"$name\" not shown (visible: $(title))"; continue; fi
    wait_doors 1 40 || fail "$language: doors not open for \"$name\""
    file="$shots/$ARCH-$language-$(sed 's/Ü/Ue/g;s/ü/ue/g;s/ä/ae/g;s/ö/oe/g;s/ß/ss/g' <<<"$name" | tr -c 'A-Za-z0-9\n' _).bmp"
    # The doors and the help pane settle first; a picture that still fails
    # after a few tries counts.
    for i in 1 2 3 4; do
      sleep 1
      result=$(probe shotcheck "$language" "$progdir" "$(winpath "$file")" | iconv -f CP1252 -t UTF-8)
      grep -q '^FAIL' <<<"$result" || break
    done
    while IFS= read -r line; do
      case "$line" in
        ok\ *) ok "${line#ok }" ;;
        FAIL\ *) fail "${line#FAIL }" ;;
        '') ;;
        *) fail "$language \"$name\": $line" ;;
      esac
    done <<<"$result"
    [ -n "$result" ] || fail "$language \"$name\": no answer from the picture check"
    [ -f "$file" ] && convert "$file" "${file%.bmp}.png" 2>/dev/null && rm -f "$file"
  done
  probe close >/dev/null
  wait_tacmon 60
  check "$language: exit code" 0 "$TACMON_RC"
}

PANELS=(
  "5006|Preferences"
  "5118|Airtide Settings"
  "5008|Monitor Settings"
  "5115|Overclocking Settings"
  "5106|Core Voltage"
  "-|Bus Voltage"
  "5107|Memory Voltage"
  "5103|Temperature Warning"
  "5005|About Clokra"
)
check_panels English "${ENGLISH[@]}"

PANELS=(
  "5006|Einstellungen"
  "5118|Airtide-Einstellungen"
  "5008|Monitoreinstellungen"
  "5115|Übertaktung"
  "5106|Kernspannung"
  "-|Busspannung"
  "5107|Speicherspannung"
  "5103|Temperaturwarnung"
  "5005|Über Clokra"
)
check_panels German "${GERMAN[@]}"
echo "pictures: $shots"
finish
