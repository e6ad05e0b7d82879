#!/usr/bin/env bash
# Draws the HDTV program's pictures and icon with ImageMagick, in the look of
# the main window's default skin (charcoal panels, green accent, labels in a
# built-in 5x7 pixel font, so no font files are needed):
#   background.bmp, shape.bmp                    250 x 187 (window, its shape)
#   ok_*.bmp, cancel_*.bmp, button_mask.bmp      60 x 21 (normal, down, over)
#   close_*.bmp, close_mask.bmp                  21 x 21
#   indicator.bmp, indicator_mask.bmp            20 x 19
#   hdtv.ico                                     32 x 32 and 16 x 16
# Every bitmap is 24 bits per pixel; in the masks white is outside.
# Usage: gen-art.sh OUTDIR [convert]
set -euo pipefail
out=${1:?usage: gen-art.sh OUTDIR [convert]}
CONVERT=${2:-convert}
mkdir -p "$out"

# PANEL is also the check boxes' background in the program (CHdtvDlg).
BG=#14171b; BAR1=#2e353d; BAR2=#1b1f24; EDGE=#3a424c; PANEL=#262c33
ACCENT=#31c46c; BLUE=#3fa7e0; TEXT=#aab4be

. "$(dirname "$0")/../skin/pixelfont.sh"

bmp() {
  local file=$1; shift
  "$CONVERT" "$@" -alpha off -type TrueColor "BMP3:$out/$file"
}

# --- Window 250 x 187: title bar, option panel, button row ---------------------
title="HDTV SETTING"
tw=$(textwidth 2 "$title")
bmp background.bmp -size 250x187 "xc:$BG" \
  \( -size 250x27 "gradient:$BAR1-$BAR2" \) -geometry +0+0 -composite +antialias \
  -fill none -stroke "#0b0d10" -draw "line 0,27 249,27" \
  -stroke none -fill "$ACCENT" -draw "rectangle 10,9 15,20" \
  -fill "#e8eef3" -draw "$(pixtext 22 8 2 "$title")" \
  -fill "$PANEL" -draw "rectangle 8,29 241,150" \
  -fill none -stroke "#0a0c0e" -draw "line 8,29 241,29 line 8,29 8,150" \
  -stroke "$EDGE" -draw "line 8,150 241,150 line 241,29 241,150" \
  -stroke "$EDGE" -fill none -draw "rectangle 0,0 249,186"
[ "$tw" -lt 190 ] || { echo "gen-art: title too wide" >&2; exit 1; }

# The window keeps its whole rectangle.
bmp shape.bmp -size 250x187 xc:black

# --- Buttons 60 x 21: normal, down, over -----------------------------------------
# button FILE-PREFIX LABEL
button() {
  local name=$1 label=$2 st bgc bd fg x
  x=$(( (60 - $(textwidth 1 "$label")) / 2 ))
  for st in "normal #20252b #323a43 $TEXT" "down #161a1e $BLUE $BLUE" "over #29313a $BLUE #e8eef3"; do
    set -- $st
    bgc=$2; bd=$3; fg=$4
    bmp "${name}_$1.bmp" -size 60x21 "xc:$bgc" +antialias \
      -fill none -stroke "$bd" -draw "roundrectangle 0,0 59,20 5,5" \
      -stroke none -fill "$fg" -draw "$(pixtext "$x" 7 1 "$label")"
  done
}
button ok "OK"
button cancel "CANCEL"
bmp button_mask.bmp -size 60x21 xc:white +antialias -fill black -draw "roundrectangle 0,0 59,20 5,5"

# --- Close 21 x 21 -----------------------------------------------------------
for st in "normal #20252b #323a43 $TEXT" "down #161a1e $BLUE $BLUE" "over #c0392b #c0392b #ffffff"; do
  set -- $st
  bmp "close_$1.bmp" -size 21x21 "xc:$2" +antialias \
    -fill none -stroke "$3" -draw "circle 10,10 10,0" \
    -stroke "$4" -strokewidth 2 -draw "line 7,7 13,13 line 13,7 7,13"
done
bmp close_mask.bmp -size 21x21 xc:white +antialias -fill black -draw "circle 10,10 10,0"

# --- Indicator 20 x 19: a lit lamp -------------------------------------------
bmp indicator.bmp -size 20x19 "xc:$PANEL" +antialias \
  -fill "#0f4d27" -draw "circle 9,9 9,2" -fill "$ACCENT" -draw "circle 9,9 9,4" \
  -fill "#b8f5cf" -draw "rectangle 7,6 8,7"
bmp indicator_mask.bmp -size 20x19 xc:white +antialias -fill black -draw "circle 9,9 9,2"

# --- Icon ----------------------------------------------------------------------
"$CONVERT" -size 32x32 "xc:$BG" +antialias -fill none -stroke "$TEXT" -strokewidth 2 \
  -draw "rectangle 3,6 28,23" -stroke none -fill "$ACCENT" -draw "rectangle 6,9 25,20" \
  -fill "$TEXT" -draw "rectangle 13,24 18,27 rectangle 9,27 22,28" \
  \( +clone -resize 16x16 \) -alpha off "$out/hdtv.ico"
