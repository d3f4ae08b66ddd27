#!/usr/bin/env bash
# The build's own AppData is the program's data as the build made it: no test may write into it
# (program tests work on copies). "record" notes every file and folder in it with its checksum before
# the tests run; "compare" fails, naming what changed, when it differs after them.
set -u
mode=$1
build=$2
record="$build/appdata-before-tests.txt"
describe() {
  cd "$build/AppData" || exit 1
  find . -type d | LC_ALL=C sort | sed 's/^/folder /'
  find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha1sum
}
case "$mode" in
  record)
    describe > "$record"
    ;;
  compare)
    if [ ! -s "$record" ]; then
      echo "appdata_guard: nothing was recorded before the tests" >&2
      exit 1
    fi
    if ! changes=$(describe | diff "$record" -); then
      echo "The tests changed the build's AppData (< before, > after):" >&2
      echo "$changes" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: appdata_guard.sh record|compare BUILD_DIR" >&2
    exit 2
    ;;
esac
