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
# clang-format names each file it would change in an error line "<file>:<line>:<column>: error: ...".
output=$(echo "$files" | xargs -P 4 -n 50 clang-format --dry-run --Werror 2>&1)
status=$?
unformatted=$(echo "$output" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    echo "Not formatted (run tools/check-format.sh --fix):"
    echo "$unformatted"
    exit 1
fi
# A failure that names no file (clang-format missing, a broken .clang-format) is no pass either.
if [ $status -ne 0 ]; then
    echo "clang-format failed:"
    echo "$output"
    exit 1
fi
echo "All $(echo "$files" | wc -l) C and C++ files are formatted."
