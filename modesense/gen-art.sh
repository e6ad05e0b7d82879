#!/usr/bin/env bash
# Draws the mode notice's pictures and icon with ImageMagick:
#   mode_normal.bmp, mode_overdrift.bmp  300 x 225, 24 bits per pixel
#   modesense.ico                         32 x 32 and 16 x 16
# Usage: gen-art.sh OUTDIR [convert]
set -eu
out=${1:?usage: gen-art.sh OUTDIR [convert]}
CONVERT=${2:-convert}
mkdir -p "$out"

# picture FILE TOP BOTTOM ACCENT: a vertical gradient with a band and a frame.
picture() {
  "$CONVERT" -size 300x225 "gradient:$2-$3" +antialias \
    -fill none -stroke "$4" -strokewidth 3 -draw "roundrectangle 6,6 293,218 12,12" \
    -stroke none -fill "$4" -draw "rectangle 20,30 280,34" -draw "rectangle 20,190 280,194" \
    -fill black -draw "rectangle 20,95 280,150" \
    -alpha off -type TrueColor "BMP3:$out/$1"
}
picture mode_normal.bmp '#0a2a12' '#020805' '#2fbf4a'
picture mode_overdrift.bmp '#3a0a0a' '#0a0202' '#e03020'

"$CONVERT" -size 32x32 xc:'#102030' -fill '#2fbf4a' -draw "rectangle 4,18 12,28" \
  -fill '#e0c020' -draw "rectangle 12,10 20,28" -fill '#e03020' -draw "rectangle 20,4 28,28" \
  \( +clone -resize 16x16 \) -alpha off "$out/modesense.ico"
