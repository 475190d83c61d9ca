#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Wine.
#   tools/test.sh [ctest options...]     e.g. tools/test.sh -R plastiq_image
# PRESET, BUILD_DIR and BUILD_JOBS as in tools/prepare.sh.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"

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
