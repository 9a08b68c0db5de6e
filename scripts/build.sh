#!/usr/bin/env bash
# Configures and builds into build/ (or $DRAVOLT_BUILD_DIR): the one configuration that
# play.sh and test.sh share (RelWithDebInfo, warnings are errors), so either reuses the
# other's build. Extra arguments go to cmake (the sanitizer builds use their own folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DRAVOLT_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVOLT_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
