#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own
# and runs the whole suite there. Leaks inside the system libraries listed in scripts/lsan.supp
# (and the library faults in scripts/ubsan.supp) are not reported; any other leak, memory error or
# undefined behaviour fails the run.
#   ASAN_BUILD_DIR  build folder (default build-asan)
#   ASAN_JOBS       tests run side by side (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
BUILD_DIR=$BUILD_DIR scripts/build.sh -DTALVEX_SANITIZE=ON -DTALVEX_BENCH=OFF
# intercept_tls_get_addr=0: this compiler's sanitizer misreads the thread-local blocks of libraries
# opened later (the browser module) with this C library, and the leak check's stop-the-world tracer
# crashes on the bogus range. Those blocks stay reachable through each thread's own block.
export ASAN_OPTIONS="intercept_tls_get_addr=0 ${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp print_suppressions=0 ${LSAN_OPTIONS:-}"
# No session bus: without an address libdbus (libvlc's screensaver module) starts dbus-launch
# itself, and its forked child allocates before it runs the program; in a program with other
# threads that can deadlock on the sanitizer's allocator, and the stuck child keeps the window open.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}
# The sound system's plug-ins of the machine's own configuration stay out (PulseAudio's and JACK's
# ALSA modules, which PortAudio opens while it lists the devices): their libraries keep a few bytes
# and are unloaded again before the leak check, which then cannot name them. The tests' own devices
# (~/.asoundrc) are still read.
mkdir -p "$BUILD_DIR"
sed -e '\#"/var/lib/alsa/conf.d"#d' -e '\#"/usr/etc/alsa/conf.d"#d' -e '\#"/etc/alsa/conf.d"#d' \
  /usr/share/alsa/alsa.conf > "$BUILD_DIR/alsa.conf"
export ALSA_CONFIG_PATH="$(cd "$BUILD_DIR" && pwd)/alsa.conf"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 suppressions=$PWD/scripts/ubsan.supp ${UBSAN_OPTIONS:-}"
cd "$BUILD_DIR"
ctest --output-on-failure -j"${ASAN_JOBS:-$(nproc)}"
