#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test under Wine.
#   tools/test.sh [ctest options...]     e.g. tools/test.sh -R plastiq_image
# PRESET, BUILD_DIR and BUILD_JOBS as in tools/prepare.sh; TEST_JOBS the tests run at once
# (default: the number of processors and two).
set -euo pipefail
source "$(dirname "$0")/prepare.sh"

. "$root/tools/virtual-display.sh"
started_display=""
second_display=""
cleanup() {
    "$build/wine-run.sh" --server-stop || true
    PLASTIQ_DISPLAY_LANE=2 "$build/wine-run.sh" --server-stop || true
    [ -n "$started_display" ] && kill "$started_display" 2>/dev/null || true
    [ -n "$second_display" ] && kill "$second_display" 2>/dev/null || true
}
trap cleanup EXIT

# Two lanes of window tests, each with a display and a Wine server of its own for the whole run:
# the first on the caller's display (or one started here), the second on one started here.
caller_display="${DISPLAY:-}"
start_virtual_display
second_display=$started_display
export PLASTIQ_SECOND_DISPLAY=$DISPLAY
started_display=""
if [ -n "$caller_display" ]; then
    export DISPLAY=$caller_display
else
    start_virtual_display
fi
"$build/wine-run.sh" --server-start
PLASTIQ_DISPLAY_LANE=2 "$build/wine-run.sh" --server-start

# The window tests spend most of their time waiting for Wine and the display, not computing: one
# of each lane runs beside as many other tests as there are processors.
ctest --test-dir "$build" --output-on-failure -j "${TEST_JOBS:-$(($(nproc) + 2))}" "$@"
