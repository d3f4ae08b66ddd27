#!/usr/bin/env bash
# Compares the CPU time of the program's player window with a minimal libvlc player, both playing
# the same 720p clip into a window of the same size under a virtual display.
# Usage: bench/player_cpu.sh <build folder> [seconds]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SECONDS_TO_PLAY=${2:-20}
WORK=$(mktemp -d /tmp/talvex-player-cpu-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
SRC=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$WORK/AppData/CommonData"
cp "$SRC/appdata/CommonData/Player.cfg" "$WORK/AppData/CommonData/"
echo "aout=dummy" >> "$WORK/AppData/CommonData/Player.cfg"   # no sound device here
ln -s "$BUILD/res" "$WORK/res"
cd "$WORK"
ffmpeg -hide_banner -loglevel error -y -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=$((SECONDS_TO_PLAY + 5))" \
  -f lavfi -i "sine=f=440:d=$((SECONDS_TO_PLAY + 5))" -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac clip720.mp4
run() {  # name program
  xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/time -v "$2" "$WORK/clip720.mp4" "$SECONDS_TO_PLAY" 1280 720 \
    > "$WORK/$1.out" 2> "$WORK/$1.time" || true
  local user sys
  user=$(grep "User time" "$WORK/$1.time" | awk '{print $NF}')
  sys=$(grep "System time" "$WORK/$1.time" | awk '{print $NF}')
  echo "$1: user ${user}s system ${sys}s total $(echo "$user + $sys" | bc) s; $(grep -E 'Maximum resident' "$WORK/$1.time" | sed 's/^\s*//'); $(cat "$WORK/$1.out")"
}
run minimal "$BUILD/bench/minimal_player"
run player_window "$BUILD/bench/player_window_cpu"
