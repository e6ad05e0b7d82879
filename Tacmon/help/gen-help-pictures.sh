#!/usr/bin/env bash
# Draws the pictures of the help pages into a folder:
#   DLG.BMP   178 x 347, 24 bits: the pages' fixed background, a soft green
#             band that tiles side by side without a seam
#   BLUE.GIF, RED.GIF, WHITE.GIF   12 x 12 markers for the lower end, the
#             upper end and the middle of a range
#   TOOL.GIF  16 x 16 tip marker (a spanner)
# Usage: gen-help-pictures.sh OUTDIR [convert]
set -euo pipefail

out=${1:?usage: gen-help-pictures.sh OUTDIR [convert]}
CONVERT=${2:-convert}
mkdir -p "$out"

# Vertical gradient from the page colour to a pale green, with a faint rule
# every 24 pixels as on lined paper.
rules=""
for ((y = 30; y < 347; y += 24)); do rules+="line 0,$y 177,$y "; done
"$CONVERT" -size 178x347 gradient:'#66FF99-#E6FFF0' \
  -fill none -stroke '#5BE88A' -strokewidth 1 -draw "$rules" \
  -type TrueColor BMP3:"$out/DLG.BMP"

marker() {  # NAME FILL EDGE
  "$CONVERT" -size 12x12 xc:'#66FF99' -fill "$2" -stroke "$3" -strokewidth 1 \
    -draw "roundrectangle 1,1 10,10 3,3" -transparent '#66FF99' "GIF:$out/$1"
}
marker BLUE.GIF '#2F6FE0' '#163C80'
marker RED.GIF '#E03030' '#801616'
marker WHITE.GIF '#FFFFFF' '#707070'

# A spanner: a ring with a notch and a handle.
"$CONVERT" -size 16x16 xc:'#66FF99' -fill '#505A64' -stroke '#2A3036' -strokewidth 1 \
  -draw "circle 5,5 5,1" -draw "polygon 7,6 14,13 13,14 6,7" \
  -fill '#66FF99' -stroke none -draw "rectangle 4,0 6,5" \
  -transparent '#66FF99' "GIF:$out/TOOL.GIF"
