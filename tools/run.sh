#!/usr/bin/env bash
# Sets up the machine, builds everything and starts Plastiq on its default model set. With a
# display it runs for a person to use: no time limit, its output as it comes. Without a display
# it runs on a virtual one, saves a picture of the main window into the build tree and says where.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
source "$(dirname "$0")/installed-model-set.sh"
program="$build/bin/Plastiq.exe"
drop_stale_default_model_set "${PLASTIQ_WINE_PREFIX:-$build/wineprefix}" "$build/bin"
cd "$(dirname "$program")"

if [ -n "${DISPLAY:-}" ]; then
    exec "$build/wine-run.sh" --interactive "$program" "$@"
fi

. "$root/tools/virtual-display.sh"
start_virtual_display
# A session of its own, so that the program and its Wine loader stop together at the end.
WINE_RUN_TIMEOUT=120 setsid "$build/wine-run.sh" "$program" "$@" &
program_pid=$!
trap 'kill -- "-$program_pid" 2>/dev/null || true; kill "$started_display" 2>/dev/null || true' EXIT

# The main window shows once the model set is loaded; give the view a moment to draw.
for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Morvane Plastiq 3.5' && break
    sleep 0.5
done
sleep 5
mkdir -p "$build/screenshots"
picture="$build/screenshots/plastiq-main-window.png"
# An ordinary capture of the whole screen: what a person in front of it would see.
import -window root "$picture"
echo "Plastiq ran on a virtual display; its main window is pictured in $picture"
