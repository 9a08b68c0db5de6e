#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window where there is a display,
# otherwise a headless autopilot run of the first level that writes a report and a screenshot.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="${DRAVOLT_BUILD_DIR:-$root/build}"
DRAVOLT_BUILD_DIR="$build" bash "$root/scripts/build.sh"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/dravolt" "$@"
fi
out="$root/out"
mkdir -p "$out"
echo "No display found: running the headless autopilot demo of Level1.1."
"$build/dravolt" --headless --autopilot --scene Level1.1 --seconds 120 --until level_finished+4 \
  --data-dir "$out/demo-data" --report "$out/demo-report.json" --screenshot "$out/demo-screenshot.png" "$@"
echo "Report:     $out/demo-report.json"
echo "Screenshot: $out/demo-screenshot.png"
