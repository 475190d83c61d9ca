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
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    started_display=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
fi
"$build/wine-run.sh" --server-start

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
