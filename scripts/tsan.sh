#!/usr/bin/env bash
# Builds the test programs that start threads with ThreadSanitizer, in a folder of their own, and
# runs them (ctest label "threads"). A reported race fails the run.
#   TSAN_BUILD_DIR  build folder (default build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$BUILD_DIR" -DTALVEX_TSAN=ON -DTALVEX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target test_core_notices test_core_data_sql test_core_subtitles \
  test_core_vocabularyanalysis
cd "$BUILD_DIR"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" ctest -L threads --output-on-failure
