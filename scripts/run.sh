#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds a release build and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-release} BUILD_TYPE=Release scripts/build.sh -DTALVEX_TESTS=OFF -DTALVEX_BENCH=OFF
BUILD_DIR=${BUILD_DIR:-build-release}
exec "$BUILD_DIR/Talvex" "$@"
