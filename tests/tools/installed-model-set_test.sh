#!/usr/bin/env bash
# The default model set the program installed into a Wine prefix on an earlier run is replaced when
# the program folder's set has changed since, and kept while it is the same.
set -euo pipefail
source "$(dirname "$0")/../../tools/installed-model-set.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A program folder with a two-file set and a prefix holding a copy of it plus the low-resolution
# texture the program adds when installing.
setup() {
    rm -rf "$work"/*
    mkdir -p "$work/bin/csamDefault"
    printf 'QX3D0001\nDEFAULTLOAD skin_hi\n' >"$work/bin/csamDefault/main.qx3d"
    printf 'mesh one' >"$work/bin/csamDefault/skin_hi.tri"
    installed="$work/prefix/drive_c/users/someone/AppData/Roaming/Morvane/Plastiq3/ModelSets/csamDefault"
    mkdir -p "$installed"
    cp "$work/bin/csamDefault"/* "$installed/"
    printf 'small texture' >"$installed/skin_lo.bmp"
}

expect() {
    local name="$1" want="$2" got=kept
    drop_stale_default_model_set "$work/prefix" "$work/bin"
    [ -d "$installed" ] || got=removed
    if [ "$got" != "$want" ]; then
        echo "FAILED: $name: the installed set was $got, expected $want"
        failures=$((failures + 1))
    fi
}

setup
expect "same set" kept
setup
printf 'mesh two' >"$work/bin/csamDefault/skin_hi.tri"
expect "regenerated mesh" removed
setup
printf 'new part' >"$work/bin/csamDefault/ear_hi.tri"
expect "part added" removed
setup
rm -rf "$work/prefix/drive_c/users/someone/AppData"
expect "nothing installed yet" removed

[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"
