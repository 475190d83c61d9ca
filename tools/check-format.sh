#!/usr/bin/env bash
# Fails when a tracked C or C++ file is not formatted as .clang-format says, and names it.
#   tools/check-format.sh          check
#   tools/check-format.sh --fix    format them in place
set -uo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
    echo "$files" | xargs -P 4 -n 20 clang-format -i
    exit 0
fi
unformatted=$(echo "$files" | xargs -P 4 -n 20 sh -c 'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' check)
if [ -n "$unformatted" ]; then
    echo "Not formatted (run tools/check-format.sh --fix):"
    echo "$unformatted"
    exit 1
fi
echo "All $(echo "$files" | wc -l) C and C++ files are formatted."
