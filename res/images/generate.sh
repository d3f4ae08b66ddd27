#!/usr/bin/env bash
# Draws the player's icons and seek-bar strips (ImageMagick). Run from this folder; the PNGs are
# kept beside it, so the build does not need ImageMagick.
set -euo pipefail
icon() {  # id colour draw-commands...
  local id=$1 col=$2; shift 2
  convert -size 32x32 xc:none -fill "$col" -stroke "$col" -strokewidth 1 "$@" "PNG32:$id.png"
}
small() {
  local id=$1 col=$2; shift 2
  convert -size 16x16 xc:none -fill "$col" -stroke "$col" -strokewidth 2 "$@" "PNG32:$id.png"
}
IN='#1E6FD9'; OUT='#3C3C3C'
for pair in "466 $IN" "467 $OUT"; do set -- $pair   # open: folder with an arrow
  icon $1 $2 -draw "polygon 4,10 13,10 15,13 28,13 28,26 4,26" -fill none -draw "line 16,6 16,20" -draw "line 11,11 16,6" -draw "line 21,11 16,6"; done
for pair in "479 $IN" "480 $OUT"; do set -- $pair   # stop
  icon $1 $2 -draw "rectangle 9,9 23,23"; done
for pair in "476 $IN" "475 $OUT"; do set -- $pair   # previous
  icon $1 $2 -draw "rectangle 7,9 9,23" -draw "polygon 24,9 24,23 11,16"; done
for pair in "470 $IN" "469 $OUT"; do set -- $pair   # next
  icon $1 $2 -draw "rectangle 23,9 25,23" -draw "polygon 8,9 8,23 21,16"; done
icon 471 '#2A2A2A' -draw "polygon 10,7 10,25 25,16"                              # play
icon 473 '#2A2A2A' -draw "rectangle 9,8 13,24" -draw "rectangle 19,8 23,24"      # pause
for pair in "477 $IN" "478 $OUT"; do set -- $pair   # reset: a circle with an arrow head
  icon $1 $2 -fill none -strokewidth 3 -draw "arc 7,7 25,25 -60,240" -fill $2 -strokewidth 1 -draw "polygon 21,4 27,10 19,12"; done
speaker="polygon 5,12 10,12 16,6 16,26 10,20 5,20"
icon 483 "$IN" -draw "$speaker" -fill none -strokewidth 2 -draw "arc 14,10 22,22 -60,60" -draw "arc 14,6 28,26 -60,60"
icon 482 "$IN" -draw "$speaker" -strokewidth 2 -draw "line 20,11 28,21" -draw "line 28,11 20,21"
for pair in "459 $IN" "460 $OUT"; do set -- $pair   # volume up
  small $1 $2 -draw "line 3,8 13,8" -draw "line 8,3 8,13"; done
for pair in "462 $IN" "463 $OUT"; do set -- $pair   # volume down
  small $1 $2 -draw "line 3,8 13,8"; done
icon 468 '#7FD07F' -draw "circle 16,16 16,9"                                  # play-state lamp
icon 464 '#8FB8E8' -strokewidth 3 -draw "line 16,5 16,22" -draw "line 9,15 16,22" -draw "line 23,15 16,22" -draw "line 7,27 25,27"
icon 481 '#E8D08F' -fill none -strokewidth 2 -draw "circle 16,16 16,5" -draw "line 16,16 16,9" -draw "line 16,16 21,19"
for pair in "485 $IN" "486 $OUT"; do set -- $pair   # address bar: go, close
  icon $1 $2 -draw "polygon 8,8 8,24 24,16"; done
# Seek-bar strips: played part, part still to come, thumb frames of 6 x 12 (normal, over, pressed).
convert -size 2005x15 xc:'#202020' -fill '#2E8BE6' -draw "rectangle 0,5 2004,9" -fill '#7CC0FF' -draw "line 0,5 2004,5" "PNG24:488.png"
convert -size 2002x15 xc:'#202020' -fill '#505050' -draw "rectangle 0,5 2001,9" -fill '#6A6A6A' -draw "line 0,5 2001,5" "PNG24:489.png"
convert -size 2002x15 xc:'#202020' \
  -fill '#E0E0E0' -draw "rectangle 0,0 5,11" \
  -fill '#FFF4A0' -draw "rectangle 6,0 11,11" \
  -fill '#FF9A30' -draw "rectangle 12,0 17,11" "PNG24:491.png"
icon 501 "$IN" -draw "rectangle 5,5 27,27" -fill white -stroke white -draw "rectangle 10,5 22,12" -draw "rectangle 9,18 23,27"  # save
# Look-up popup, 24 x 24 (its save button takes 501 above): delete word (a minus on a page), close (a cross).
popup() { local id=$1 col=$2; shift 2
  convert -size 24x24 xc:none -fill none -stroke "$col" "$@" "PNG32:$id.png"; }
popup 497 '#C8502E' -strokewidth 2 -draw "rectangle 4,2 19,21" -strokewidth 3 -draw "line 7,12 17,12"
popup 498 '#3C3C3C' -strokewidth 3 -draw "line 6,6 18,18" -draw "line 18,6 6,18"
# Play-list tree (16 x 16): closed and open folder, plain file, video, audio, subtitle, playing,
# queued and downloading talk.
tree() { local id=$1; shift; convert -size 16x16 xc:none -strokewidth 1 "$@" "PNG32:$id.png"; }
tree 316 -fill '#E8B84A' -stroke '#A07820' -draw "polygon 1,3 6,3 7,5 14,5 14,13 1,13"
tree 457 -fill '#F4D27A' -stroke '#A07820' -draw "polygon 1,3 6,3 7,5 12,5 12,7 15,7 12,13 1,13"
tree 456 -fill '#F0F0F0' -stroke '#808080' -draw "polygon 3,1 10,1 13,4 13,15 3,15"
tree 319 -fill '#3C78D8' -stroke '#1F4F9F' -draw "rectangle 1,3 14,12" -fill white -stroke white -draw "polygon 6,5 6,10 10,7"
tree 317 -fill '#2E9E5B' -stroke '#1E6E3B' -draw "ellipse 5,12 3,2 0,360" -draw "line 8,12 8,2" -draw "line 8,2 13,4"
tree 359 -fill '#F0F0F0' -stroke '#808080' -draw "rectangle 1,3 14,12" -stroke '#404040' -draw "line 3,7 12,7" -draw "line 3,10 9,10"
tree 496 -fill '#E8532E' -stroke '#A0331E' -draw "polygon 3,2 3,14 14,8"
tree 523 -fill '#9E9E9E' -stroke '#606060' -draw "circle 8,8 8,2" -fill white -stroke white -draw "line 8,8 8,4" -draw "line 8,8 11,9"
tree 522 -fill '#2E8BE6' -stroke '#1F5F9F' -draw "rectangle 6,1 10,8" -draw "polygon 2,8 14,8 8,14"
# Play-list toolbar (24 x 23), named by command: new folder, remove folder, refresh, open folder,
# subtitle files shown.
bar() { local id=$1; shift; convert -size 24x23 xc:none -strokewidth 1 "$@" "PNG32:$id.png"; }
FOLDER="polygon 2,5 9,5 11,8 21,8 21,19 2,19"
bar 33273 -fill '#E8B84A' -stroke '#A07820' -draw "$FOLDER" -stroke '#1E8E3E' -strokewidth 3 -draw "line 15,10 15,18" -draw "line 11,14 19,14"
bar 33274 -fill '#E8B84A' -stroke '#A07820' -draw "$FOLDER" -stroke '#C62828' -strokewidth 3 -draw "line 11,10 19,18" -draw "line 19,10 11,18"
bar 33276 -fill none -stroke '#1E6FD9' -strokewidth 3 -draw "arc 4,4 20,20 -40,250" -fill '#1E6FD9' -strokewidth 1 -draw "polygon 15,2 21,8 13,10"
bar 33275 -fill '#E8B84A' -stroke '#A07820' -draw "$FOLDER" -fill none -stroke '#303030' -strokewidth 2 -draw "circle 13,13 13,9" -draw "line 16,16 20,20"
bar 33408 -fill '#F0F0F0' -stroke '#606060' -draw "rectangle 2,4 21,18" -stroke '#303030' -strokewidth 2 -draw "line 5,9 17,9" -draw "line 5,13 14,13"
