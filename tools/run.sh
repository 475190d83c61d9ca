#!/usr/bin/env bash
# Sets up the machine, builds everything and starts Plastiq on its default model set. With a
# display it runs for a person to use: no time limit, its output as it comes. Without a display
# it runs on a virtual one, saves a picture of the main window into the build tree and says where.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
program="$build/bin/Plastiq.exe"
cd "$(dirname "$program")"

if [ -n "${DISPLAY:-}" ]; then
    exec "$build/wine-run.sh" --interactive "$program" "$@"
fi

for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
display_pid=$!
export DISPLAY=":$n"
# A session of its own, so that the program and its Wine loader stop together at the end.
WINE_RUN_TIMEOUT=120 setsid "$build/wine-run.sh" "$program" "$@" &
program_pid=$!
trap 'kill -- "-$program_pid" 2>/dev/null || true; kill "$display_pid" 2>/dev/null || true' EXIT

# The main window shows once the model set is loaded; give the view a moment to draw.
for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Morvane Plastiq' && break
    sleep 0.5
done
sleep 5
mkdir -p "$build/screenshots"
picture="$build/screenshots/plastiq-main-window.png"
"$root/tools/screenshot.py" "$picture"
echo "Plastiq ran on a virtual display; its main window is pictured in $picture"
