#!/usr/bin/env bash
# The steps every command starts with: set up the machine, configure and build.
#   source tools/prepare.sh      sets `root` and `build`
# PRESET picks the configure preset (default: "default", Release; "debug" for a Debug build),
# BUILD_DIR the build tree (default: the preset's, build/<preset>), BUILD_JOBS the build's
# parallel jobs (default: the number of processors).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
preset="${PRESET:-default}"
build="${BUILD_DIR:-$root/build/$preset}"
cmake --preset "$preset" -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}"
