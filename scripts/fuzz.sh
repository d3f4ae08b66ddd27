#!/usr/bin/env bash
# Builds a fuzzer with clang in its own folder and runs it.
#   FUZZ_SECONDS  how long to run (default 300)     FUZZ_BUILD_DIR  build folder (default build-fuzz)
#   FUZZ_TIMEOUT  seconds one input may take (default 10; more on a busy machine)
#   FUZZ_TARGET   fuzz_subtitles (default: normaliser, readers, loader) or fuzz_sentence_view
#                 (a loaded sentence through the reading view's text and the desktop subtitles' drawing)
# Extra arguments go to the fuzzer (for instance a crash file to replay).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DTALVEX_FUZZ=ON -DTALVEX_TESTS=OFF -DTALVEX_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
TARGET=${FUZZ_TARGET:-fuzz_subtitles}
cmake --build "$BUILD_DIR" --target "$TARGET" -j"$(nproc)"
FUZZER="$BUILD_DIR/tests/fuzz/$TARGET"
if [ $# -gt 0 ]; then
  exec "$FUZZER" "$@"
fi
# Font caches that the font library keeps until exit are no leak of ours (scripts/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp print_suppressions=0 ${LSAN_OPTIONS:-}"
run() {
  mkdir -p "$BUILD_DIR/fuzz-artifacts"
  exec "$FUZZER" -max_total_time="${FUZZ_SECONDS:-300}" -max_len=1048576 -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
    -artifact_prefix="$BUILD_DIR/fuzz-artifacts/" "$1"
}

if [ "$TARGET" = fuzz_sentence_view ]; then
  # Seeds: every subtitle fixture as its kind (the first byte: 0 .srt, 2 .ass, 4 .lrc, 6 .mysub; the
  # second picks the window's width and the font's size), and single sentences of up to 1 MB (first
  # byte 1): words, Chinese, an ASS drawing, brace runs, control bytes.
  CORPUS="$BUILD_DIR/fuzz-corpus-view"
  mkdir -p "$CORPUS"
  for f in tests/fixtures/subtitles/*; do
    name=$(basename "$f")
    case "$name" in
      *.srt) kind='\x00' ;; *.ass|*.ssa) kind='\x02' ;; *.lrc) kind='\x04' ;; *) kind='\x06' ;;
    esac
    for look in 0 4 26; do
      { printf "$kind\\x$(printf %02x $look)"; cat "$f"; } > "$CORPUS/seed-$look-$name"
    done
  done
  python3 - "$CORPUS" <<'PY'
import os, sys
corpus = sys.argv[1]
limit = (1 << 20) - 2
pieces = {
    "words": b"Hello there, how are you today? ",
    "chinese": "\u4f60\u597d\uff0c\u4e16\u754c\u3002".encode("gb18030"),
    "drawing": b"{\\p1}m 0 0 l 100 0 100 100{\\p0}Hello there. ",
    "braces": b"{}{{\\an8}}}{",
    "control": b"a\x00b\x01\r\n\t\x7f\x81",
}
for name, piece in pieces.items():
    line = (piece * (limit // len(piece) + 1))[:limit]
    for look in (0, 13):
        open(os.path.join(corpus, "seed-line-%s-%d" % (name, look)), "wb").write(bytes([1, look]) + line)
    open(os.path.join(corpus, "seed-short-%s" % name), "wb").write(bytes([1, 1]) + piece * 3)
# Files whose one sentence is a line of 1 MB.
words = pieces["words"] * (limit // len(pieces["words"]))
files = {
    "srt": (0, b"1\n00:00:01,000 --> 00:00:02,000\n" + words[:limit - 64] + b"\n"),
    "lrc": (4, b"[00:01.00]" + words[:limit - 32] + b"\n"),
    "ass": (2, b"[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,{\\p1}" +
               (b"m 0 0 l 100 0 100 100 " * (limit // 22))[:limit - 200] + b"{\\p0}Hello there.\n"),
}
for name, (kind, data) in files.items():
    open(os.path.join(corpus, "seed-file-%s" % name), "wb").write(bytes([kind, 0]) + data[:limit])
PY
  run "$CORPUS"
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
run "$CORPUS"
