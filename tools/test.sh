#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Wine.
#   tools/test.sh [ctest options...]     e.g. tools/test.sh -R plastiq_image
# BUILD_DIR chooses the build tree (default build/default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"

build="${BUILD_DIR:-$root/build/default}"
cmake --preset default -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"

started_display=""
cleanup() {
    "$build/wine-run.sh" --server-stop || true
    [ -n "$started_display" ] && kill "$started_display" 2>/dev/null || true
}
trap cleanup EXIT

# One display and one Wine server serve the whole run.
if [ -z "${DISPLAY:-}" ]; then
    . "$root/tools/virtual-display.sh"
    start_virtual_display
fi
"$build/wine-run.sh" --server-start

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
