#!/usr/bin/env bash
# Sets up the machine, builds everything and starts Plastiq on its default model set, for a
# person to use: no time limit, its output as it comes, and a virtual display of its own only
# when no display is set.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
program="$build/bin/Plastiq.exe"
if [ ! -f "$program" ]; then
    echo "Plastiq cannot start yet: the application shell is not built." >&2
    exit 1
fi
cd "$(dirname "$program")"
exec "$build/wine-run.sh" --interactive "$program" "$@"
