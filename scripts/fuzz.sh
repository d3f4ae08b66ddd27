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
# file kind: 0 .srt, 1 .ass, 2 .ssa, 3 .mysub, 4 .lrc, 5 .script, 6 .jar), a playback data file,
# and one line of 1 MB (inputs go up to 1 MB: long lines must stay fast).
CORPUS="$BUILD_DIR/fuzz-corpus"
mkdir -p "$CORPUS"
for f in tests/fixtures/subtitles/*; do
  name=$(basename "$f")
  case "$name" in
    *.srt) kind='\x00' ;; *.ass) kind='\x01' ;; *.ssa) kind='\x02' ;; *.lrc) kind='\x04' ;; *) kind='\x03' ;;
  esac
  for mode in 0 1 2 3 4 5; do
    { printf "\\x0$mode$kind"; cat "$f"; } > "$CORPUS/seed-$mode-$name"
  done
done
python3 - "$CORPUS" <<'PY'
import os, sqlite3, sys, tempfile
corpus = sys.argv[1]
path = tempfile.mktemp(suffix=".script")
db = sqlite3.connect(path)
db.execute("create table tablename(linecnt, starttime, endtime, fgnstartpos, fgntxtlen, chnstartpos, chntxtlen,"
           " fgntxt, chntxt)")
for i in range(5):
    db.execute("insert into tablename values(?,?,?,0,0,0,0,?,?)",
               (i, i * 1000, i * 1000 + 900, "It*s line %d." % i, "tmpchntxt"))
db.commit()
db.close()
data = open(path, "rb").read()
os.unlink(path)
for kind in (5, 6):
    open(os.path.join(corpus, "seed-5-data-%d" % kind), "wb").write(bytes([5, kind]) + data)
line = b"\x81m 3" * (1 << 18)
open(os.path.join(corpus, "seed-4-long-line"), "wb").write(b"\x04\x00" + line[: (1 << 20) - 2])
PY
mkdir -p "$BUILD_DIR/fuzz-artifacts"
exec "$FUZZER" -max_total_time="${FUZZ_SECONDS:-300}" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$BUILD_DIR/fuzz-artifacts/" "$CORPUS"
