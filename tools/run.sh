#!/usr/bin/env bash
# Sets up the machine, builds everything and starts Plastiq on its default model set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
build="${BUILD_DIR:-$root/build/default}"
cmake --preset default -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
program="$build/bin/Plastiq.exe"
if [ ! -f "$program" ]; then
    echo "Plastiq cannot start yet: the application shell is not built." >&2
    exit 1
fi
cd "$(dirname "$program")"
exec "$build/wine-run.sh" "$program"
