#!/usr/bin/env bash
# Installs what is missing, builds (the same build as play.sh: warnings are errors) and runs
# every test.
#   --sanitize   also builds and runs the tests with address and undefined-behaviour sanitizers
#   --tsan       also runs the cross-thread tests under the thread sanitizer
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=0; tsan=0
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=1 ;;
    --tsan) tsan=1 ;;
    *) echo "unknown option: $a" >&2; exit 2 ;;
  esac
done
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"
build="${DRAVOLT_BUILD_DIR:-$root/build}"
DRAVOLT_BUILD_DIR="$build" bash "$root/scripts/build.sh"
(cd "$build" && ctest --output-on-failure -j "$jobs")
if [ "$sanitize" = 1 ]; then
  DRAVOLT_BUILD_DIR="$root/build-asan" bash "$root/scripts/build.sh" -DDRAVOLT_SANITIZE=ON -DDRAVOLT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
fi
if [ "$tsan" = 1 ]; then
  # The tests that cross threads: workers posting to the main-thread queue (engine core), the
  # service worker handing store and advert answers over (to the clients and to the game's
  # services and adverts on them), writers sharing a cloud folder, the pool of threads drawing
  # a software frame's bands, and the pictures a load draws on the other cores (in its last
  # step, and ahead of it while the steps before run).
  cmake -S "$root" -B "$root/build-tsan" -DDRAVOLT_WERROR=ON -DDRAVOLT_TSAN=ON -DDRAVOLT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$root/build-tsan" --target test_core test_services_platform test_services test_render test_run -j "$jobs"
  (cd "$root/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs" -R 'Thread|AdvertClient|PlayGamesClient|HuaweiGameClient|GameServicesTest|AdvertOutcomeTest|AdvertTest|WorkerPool|FrameBands|Band|PicturesAhead|Prepared|LevelPictures')
fi
