#!/usr/bin/env bash
# Builds the subtitle fuzzer with clang in its own folder and runs it.
#   FUZZ_SECONDS  how long to run (default 300)     FUZZ_BUILD_DIR  build folder (default build-fuzz)
# Extra arguments go to the fuzzer (for instance a crash file to replay).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DTALVEX_FUZZ=ON -DTALVEX_TESTS=OFF -DTALVEX_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_subtitles -j"$(nproc)"
FUZZER="$BUILD_DIR/tests/fuzz/fuzz_subtitles"
if [ $# -gt 0 ]; then
  exec "$FUZZER" "$@"
fi

# Seeds: every subtitle fixture once per mode (the first byte picks the mode, the second the
# file kind).
CORPUS="$BUILD_DIR/fuzz-corpus"
mkdir -p "$CORPUS"
for f in tests/fixtures/subtitles/*; do
  name=$(basename "$f")
  case "$name" in
    *.srt) kind='\x00' ;; *.ass) kind='\x01' ;; *.ssa) kind='\x02' ;; *.lrc) kind='\x04' ;; *) kind='\x03' ;;
  esac
  for mode in 0 1 2 3 4; do
    { printf "\\x0$mode$kind"; cat "$f"; } > "$CORPUS/seed-$mode-$name"
  done
done
mkdir -p "$BUILD_DIR/fuzz-artifacts"
exec "$FUZZER" -max_total_time="${FUZZ_SECONDS:-300}" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$BUILD_DIR/fuzz-artifacts/" "$CORPUS"
