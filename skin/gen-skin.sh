#!/usr/bin/env bash
# Draws the main window's default skin into a program folder:
#   OUT/Root.ini            names the skin file
#   OUT/skin/Tacmon.ini     the skin description
#   OUT/skin/*.bmp          24-bit Windows bitmaps (masks: white = outside)
# Usage: gen-skin.sh OUT [convert]
# A dark hardware-tool look: charcoal panels, a green accent, icons drawn
# from shapes, labels in a built-in 5x7 pixel font (no font files needed).
# The value texts and the status line are drawn by the program.
set -euo pipefail

out=${1:?usage: gen-skin.sh OUT [convert]}
CONVERT=${2:-convert}
dir="$out/skin"
mkdir -p "$dir"

# Colours.
BG=#14171b; BAR1=#262c33; BAR2=#1b1f24; EDGE=#3a424c; DEEP=#0e1114; GRID=#13171b
ACCENT=#31c46c; BLUE=#3fa7e0

# --- 5x7 pixel font ----------------------------------------------------------
. "$(dirname "$0")/pixelfont.sh"

# convert ... FILE: writes a 24-bit BMP.
bmp() {
  local file=$1; shift
  "$CONVERT" "$@" -alpha off -type TrueColor "BMP3:$dir/$file"
}

# Mask of W x H: black rounded rectangle of radius R on white.
mask() {
  bmp "$1" -size "$2x$3" xc:white +antialias -fill black \
    -draw "roundrectangle 0,0 $(($2 - 1)),$(($3 - 1)) $4,$4"
}

# --- Background 640 x 480 ------------------------------------------------------
grid=""
for ((gx = 28; gx < 631; gx += 20)); do grid+="line $gx,39 $gx,390 "; done
for ((gy = 58; gy < 391; gy += 20)); do grid+="line 9,$gy 630,$gy "; done
bmp Background.bmp -size 640x480 "xc:$BG" \
  \( -size 640x36 "gradient:$BAR1-$BAR2" \) -geometry +0+0 -composite \
  -fill none -stroke "#0b0d10" -draw "line 0,36 639,36" -stroke "#2f363e" -draw "line 0,37 639,37" \
  -stroke none -fill "$DEEP" -draw "rectangle 8,38 631,391" \
  -stroke "$GRID" -draw "$grid" \
  -fill none -stroke "#0a0c0e" -draw "line 8,38 631,38 line 8,38 8,391" \
  -stroke "#2a3038" -draw "line 8,391 631,391 line 631,38 631,391" \
  -stroke none -fill "#111418" -draw "rectangle 8,393 631,475" \
  -fill none -stroke "#0a0c0e" -draw "line 8,393 631,393" \
  -stroke "#0a0c0e" -fill "#050607" -draw "rectangle 166,7 377,28" \
  -stroke "$EDGE" -fill none -draw "rectangle 0,0 639,479"

# --- Command buttons -----------------------------------------------------------
# state: background border icon
STATES=(
  "normal #20252b #323a43 #aab4be"
  "over #29313a $BLUE #e8eef3"
  "down #161a1e $BLUE $BLUE"
  "disable #1b1f23 #262b31 #48505a"
  "focus #20252b #56616d #c5ced7"
)

# iconbutton NAME W H ICON-FUNCTION [over background]; the function sets ICON
# to the convert arguments that draw the icon in the given colour.
iconbutton() {
  local name=$1 w=$2 h=$3 fn=$4 overbg=${5:-}
  local st bgc bd ic
  for st in "${STATES[@]}"; do
    set -- $st
    bgc=$2; bd=$3; ic=$4
    if [ "$1" = over ] && [ -n "$overbg" ]; then bgc=$overbg; bd=$overbg; ic=#ffffff; fi
    $fn "$ic"
    bmp "${name}_$1.bmp" -size "${w}x${h}" "xc:$bgc" \
      -fill none -stroke "$bd" -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) 5,5" \
      "${ICON[@]}"
  done
  mask "${name}_mask.bmp" "$w" "$h" 5
}

icon_web() {
  ICON=(-fill none -stroke "$1" -strokewidth 1.5 -draw "circle 16,14 25,14" \
    -draw "ellipse 16,14 4,9 0,360" -draw "line 7,14 25,14" -draw "line 9,9 23,9" -draw "line 9,19 23,19")
}
icon_sliders() {
  ICON=(-fill none -stroke "$1" -strokewidth 1.5 -draw "line 7,8 25,8" -draw "line 7,14 25,14" \
    -draw "line 7,20 25,20" -stroke none -fill "$1" -draw "rectangle 10,5 13,11" \
    -draw "rectangle 19,11 22,17" -draw "rectangle 13,17 16,23")
}
icon_fan() {
  ICON=(-fill none -stroke "$1" -strokewidth 1.5 -draw "circle 16,14 26,14" -stroke none -fill "$1" \
    -draw "ellipse 18,9 4,2.5 0,360" -draw "ellipse 21,16 2.5,4 0,360" -draw "ellipse 14,19 4,2.5 0,360" \
    -draw "ellipse 11,12 2.5,4 0,360" -fill "#0b0d10" -draw "circle 16,14 17.5,14")
}
icon_monitor() {
  ICON=(-fill none -stroke "$1" -strokewidth 1.5 -draw "rectangle 7,6 25,19" -draw "line 16,19 16,22" \
    -draw "line 11,23 21,23" -stroke none -fill "$1" -draw "rectangle 10,9 17,10" -draw "rectangle 10,13 21,14")
}
icon_minimize() {
  ICON=(-fill none -stroke "$1" -strokewidth 2 -draw "line 7,16 17,16")
}
icon_exit() {
  ICON=(-fill none -stroke "$1" -strokewidth 2 -draw "line 7,7 17,17" -draw "line 17,7 7,17")
}
icon_logo() {
  ICON=(-fill none -stroke "$1" -strokewidth 1 -draw "rectangle 7,8 21,20" \
    -draw "line 10,5 10,8 line 14,5 14,8 line 18,5 18,8 line 10,20 10,23 line 14,20 14,23 line 18,20 18,23" \
    -draw "line 4,11 7,11 line 4,17 7,17 line 21,11 24,11 line 21,17 24,17" \
    -stroke none -fill "$ACCENT" -draw "rectangle 11,12 17,16" \
    -fill "$1" -draw "$(pixtext 32 7 2 "VGA CLOKRA")")
}

iconbutton WebLink 32 28 icon_web
iconbutton NormalSetting 32 28 icon_sliders
iconbutton FanSetting 32 28 icon_fan
iconbutton MonitorSetting 32 28 icon_monitor
iconbutton Minimize 24 24 icon_minimize
iconbutton Exit 24 24 icon_exit "#c0392b"
iconbutton Logo 160 28 icon_logo

# --- Readouts 58 x 70 ----------------------------------------------------------
RSTATES=(
  "normal #0c0f12 #2f363e #8b97a4"
  "over #0f1317 $BLUE #c9d4de"
  "down #0f1a22 $BLUE $BLUE"
  "disable #101215 #22272d #3c434b"
  "focus #0c0f12 #4b5560 #a9b4bf"
)
readout() {
  local name=$1 label=$2 st tw lx
  tw=$(textwidth 1 "$label"); lx=$(( (58 - tw) / 2 ))
  for st in "${RSTATES[@]}"; do
    set -- $st
    bmp "${name}_$1.bmp" -size 58x70 "xc:$2" \
      -fill none -stroke "$3" -draw "roundrectangle 0,0 57,69 4,4" \
      -stroke "#1d2228" -draw "line 6,15 51,15" \
      -stroke none -fill "$4" -draw "$(pixtext "$lx" 5 1 "$label")"
  done
  mask "${name}_mask.bmp" 58 70 4
}
readout Volt1 VCORE
readout Volt2 VMEM
readout Volt3 "+3.3V"
readout Volt4 "+12V"
readout Temp1 GPU
readout Temp2 BOARD
readout Fan1 "FAN 1"
readout Fan2 "FAN 2"
readout Other1 CORE
readout Other2 MEM

# Alert bars 58 x 6: normal, alarm, disabled.
bmp Alert_normal.bmp -size 58x6 "xc:#1f9d55" -fill "#3ccf7c" -draw "line 2,1 55,1"
bmp Alert_on.bmp -size 58x6 "xc:#ff3b30" -fill "#ff8a80" -draw "line 2,1 55,1"
bmp Alert_disable.bmp -size 58x6 "xc:#2a2f35" -fill "#353b42" -draw "line 2,1 55,1"
bmp Alert_mask.bmp -size 58x6 xc:white +antialias -fill black -draw "roundrectangle 0,0 57,5 3,3"

# --- Doors 310 x 350 -----------------------------------------------------------
door() {
  local name=$1 rail=$2 word=$3 wx grooves="" y
  for ((y = 25; y < 350; y += 25)); do grooves+="line 0,$y 309,$y "; done
  local tw; tw=$(textwidth 4 "$word")
  if [ "$rail" -gt 100 ]; then wx=$((rail - 16 - tw)); else wx=$((rail + 26)); fi
  bmp "$name" -size 350x310 "gradient:#2d333a-#1d2126" -rotate 90 \
    -fill none -stroke "#171b1f" -draw "$grooves" \
    -stroke none -fill "#15181c" -draw "rectangle $rail,0 $((rail + 9)),349" \
    -fill "$ACCENT" -draw "rectangle $((rail + 4)),20 $((rail + 5)),329" \
    -fill "#1a1e22" -draw "$(pixtext $((wx + 2)) 157 4 "$word")" \
    -fill "#434c56" -draw "$(pixtext "$wx" 155 4 "$word")" \
    -fill "#3b434c" -draw "circle 12,12 14,12 circle 297,12 299,12 circle 12,337 14,337 circle 297,337 299,337" \
    -fill none -stroke "#0b0d10" -draw "rectangle 0,0 309,349"
}
door LeftDoor.bmp 300 VGA
door RightDoor.bmp 0 CLOKRA

# --- Setting panel background 160 x 350 ---------------------------------------
bmp Dialog.bmp -size 160x350 "xc:#1b1f24" \
  \( -size 160x20 "gradient:$BAR1-$BAR2" \) -geometry +0+0 -composite \
  -fill "$ACCENT" -draw "line 0,20 159,20" \
  -fill none -stroke "$EDGE" -draw "rectangle 0,0 159,349"

# --- The skin description (CRLF) -----------------------------------------------
ini() { printf '%s\r\n' "$@"; }
P='<Path>\skin\'
section() {  # section NAME POS [ALERTPOS]
  local name=$1 pos=$2 apos=${3:-}
  ini "[$name]" "BtnPos=$pos" "BtnNormal=${P}${name}_normal.bmp" "BtnDown=${P}${name}_down.bmp" \
      "BtnOver=${P}${name}_over.bmp" "BtnDisable=${P}${name}_disable.bmp" \
      "BtnFocus=${P}${name}_focus.bmp" "BtnMask=${P}${name}_mask.bmp"
  if [ -n "$apos" ]; then
    ini "AlertPos=$apos" "AlertNormal=${P}Alert_normal.bmp" "AlertOn=${P}Alert_on.bmp" \
        "AlertDisable=${P}Alert_disable.bmp" "AlertMask=${P}Alert_mask.bmp"
  fi
  ini ""
}
{
  ini "[IniInfo]" "Background=${P}Background.bmp" "HtmlViewPos=180,44,626,386" \
      "DialogBmp=${P}Dialog.bmp" \
      "LeftDoorPos=10,40,320,390" "LeftDoorBmp=${P}LeftDoor.bmp" \
      "RightDoorPos=320,40,630,390" "RightDoorBmp=${P}RightDoor.bmp" \
      "Volt_Num=4" "Temp_Num=2" "Fan_Num=2" "Other_Num=2" ""
  ini "[status]" "BtnPos=168,8,376,28" ""
  section Logo "8,4,168,32"
  section WebLink "400,4,432,32"
  section NormalSetting "436,4,468,32"
  section FanSetting "472,4,504,32"
  section MonitorSetting "508,4,540,32"
  section Minimize "572,6,596,30"
  section Exit "604,6,628,30"
  i=0
  for name in Volt1 Volt2 Volt3 Volt4 Temp1 Temp2 Fan1 Fan2 Other1 Other2; do
    x=$((12 + i * 62))
    if [ "${name#Other}" = "$name" ]; then
      section "$name" "$x,394,$((x + 58)),464" "$x,467,$((x + 58)),473"
    else
      section "$name" "$x,394,$((x + 58)),464"
    fi
    i=$((i + 1))
  done
} > "$dir/Tacmon.ini"

{
  ini "[IniInfo]" 'Tacmon=<Path>\skin\Tacmon.ini'
} > "$out/Root.ini"
