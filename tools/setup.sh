#!/usr/bin/env bash
# Prepares a Debian machine for building and testing: Debian packages, then the
# cross-built dependencies in a cache prefix outside the repository.
# Idempotent: a stamp in the prefix records what was built; a rerun does nothing.
set -euo pipefail

PREFIX="${PLASTIQ_DEPS:-/var/cache/plastiq-deps}"
SRC_CACHE="${PLASTIQ_DEPS_SRC:-/var/cache/plastiq-deps-src}"
JOBS="$(nproc)"
here="$(cd "$(dirname "$0")" && pwd)"
TOOLCHAIN="$here/../cmake/mingw-w64-x86_64.cmake"
STAMP_VERSION="deps-v2 jpeg-turbo2.1.5 boost1.74 gtest"

PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools cmake ninja-build wine wine64 xvfb
          libgl1-mesa-dri dpkg-dev bison nasm googletest libjama-dev libtnt-dev libutfcpp-dev
          imagemagick x11-apps xauth clang-format)

log() { printf '[setup] %s\n' "$*"; }

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# The address, release and key of the machine's own "deb" entry for the main archive, as
# "URI<tab>SUITE<tab>SIGNED-BY" (SIGNED-BY may be empty): from deb822 files first, then from
# one-line entries. A mirror or snapshot configured here then serves the sources too.
machine_main_archive() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v RS= -F '\n' '{
            types = ""; uris = ""; suites = ""; comps = ""; key = ""
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^#/) continue
                split($i, kv, ":[ \t]*")
                value = substr($i, length(kv[1]) + 2); sub(/^[ \t]+/, "", value)
                if (kv[1] == "Types") types = value
                else if (kv[1] == "URIs") uris = value
                else if (kv[1] == "Suites") suites = value
                else if (kv[1] == "Components") comps = value
                else if (kv[1] == "Signed-By") key = value
            }
            if (types !~ /(^| )deb( |$)/ || comps !~ /(^| )main( |$)/) next
            split(uris, u, " "); n = split(suites, s, " ")
            for (j = 1; j <= n; j++) if (s[j] !~ /-/) { print u[1] "\t" s[j] "\t" key; exit }
        }' "$file" | head -n 1
    done | head -n 1 | grep . && return 0
    [ -f /etc/apt/sources.list ] || return 1
    awk '$1 == "deb" {
        i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++
        key = ""; if (match($0, /signed-by=[^] ]+/)) key = substr($0, RSTART + 10, RLENGTH - 10)
        if ($(i + 1) !~ /-/ && $0 ~ / main( |$)/) { print $i "\t" $(i + 1) "\t" key; exit }
    }' /etc/apt/sources.list | grep .
}

add_deb_src() {
    local list=/etc/apt/sources.list.d/plastiq-deb-src.sources
    [ -f "$list" ] && return 0
    local entry uri suite key
    if ! entry=$(machine_main_archive); then
        echo "setup: no Debian main archive among the configured package sources" >&2
        return 1
    fi
    IFS=$'\t' read -r uri suite key <<<"$entry"
    log "adding deb-src for $suite main from $uri"
    {
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: $suite"
        echo "Components: main"
        [ -n "$key" ] && echo "Signed-By: $key"
    } > "$list"
    apt-get update -qq
}

fetch_source() { # $1 = source package, $2 = glob of the unpacked folder
    mkdir -p "$SRC_CACHE"
    local dir
    dir=$(find "$SRC_CACHE" -maxdepth 1 -type d -name "$2" | head -n 1)
    if [ -z "$dir" ]; then
        (cd "$SRC_CACHE" && apt-get source -qq "$1" >/dev/null)
        dir=$(find "$SRC_CACHE" -maxdepth 1 -type d -name "$2" | head -n 1)
    fi
    echo "$dir"
}

build_jpeg() {
    local src; src=$(fetch_source libjpeg-turbo 'libjpeg-turbo-*')
    log "building libjpeg-turbo from $src"
    rm -rf "$SRC_CACHE/build-jpeg"
    cmake -S "$src" -B "$SRC_CACHE/build-jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DPLASTIQ_DEPS="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DWITH_SIMD=ON >/dev/null
    cmake --build "$SRC_CACHE/build-jpeg" -j "$JOBS" >/dev/null
    cmake --install "$SRC_CACHE/build-jpeg" >/dev/null
}

build_boost() {
    local src; src=$(fetch_source boost1.74 'boost1.74-*')
    log "building Boost from $src"
    (
        cd "$src"
        [ -f tools/build/src/engine/jamgram.cpp ] ||
            (cd tools/build && bison -y -d -o src/engine/jamgram.cpp src/engine/jamgram.y)
        [ -x b2 ] || ./bootstrap.sh --with-toolset=gcc >/dev/null
        cat > "$SRC_CACHE/user-config.jam" <<JAM
using gcc : mingw : x86_64-w64-mingw32-g++-posix : <archiver>x86_64-w64-mingw32-ar <ranlib>x86_64-w64-mingw32-ranlib <rc>x86_64-w64-mingw32-windres ;
JAM
        ./b2 -q -j"$JOBS" --user-config="$SRC_CACHE/user-config.jam" \
            --build-dir="$SRC_CACHE/build-boost" --stagedir="$SRC_CACHE/stage-boost" \
            toolset=gcc-mingw target-os=windows threadapi=win32 address-model=64 architecture=x86 \
            threading=multi link=static runtime-link=shared variant=release --layout=system \
            --with-thread --with-system --with-filesystem --with-serialization --with-chrono \
            stage >"$SRC_CACHE/boost-build.log" 2>&1 || { tail -40 "$SRC_CACHE/boost-build.log"; exit 1; }
        mkdir -p "$PREFIX/include" "$PREFIX/lib"
        rm -rf "$PREFIX/include/boost"
        # The staged tree is made of relative links into libs/: copy what they point to.
        cp -rL boost "$PREFIX/include/boost"
        cp "$SRC_CACHE"/stage-boost/lib/libboost_*.a "$PREFIX/lib/"
    )
}

build_gtest() {
    log "building GoogleTest"
    rm -rf "$SRC_CACHE/build-gtest"
    cmake -S /usr/src/googletest -B "$SRC_CACHE/build-gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DPLASTIQ_DEPS="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build "$SRC_CACHE/build-gtest" -j "$JOBS" >/dev/null
    cmake --install "$SRC_CACHE/build-gtest" >/dev/null
}

link_header_only() {
    # Only these folders of the host's /usr/include reach the cross compiler: glibc's
    # headers elsewhere in /usr/include break mingw's.
    mkdir -p "$PREFIX/include"
    ln -sfn /usr/include/jama "$PREFIX/include/jama"
    ln -sfn /usr/include/tnt "$PREFIX/include/tnt"
    ln -sfn /usr/include/utf8cpp "$PREFIX/include/utf8cpp"
    ln -sfn /usr/include/utf8cpp/utf8.h "$PREFIX/include/utf8.h"
    ln -sfn /usr/include/utf8cpp/utf8 "$PREFIX/include/utf8"
}

main() {
    install_packages
    if [ -f "$PREFIX/.stamp" ] && [ "$(cat "$PREFIX/.stamp")" = "$STAMP_VERSION" ]; then
        link_header_only
        return 0
    fi
    add_deb_src
    mkdir -p "$PREFIX"
    build_jpeg
    build_boost
    build_gtest
    link_header_only
    echo "$STAMP_VERSION" > "$PREFIX/.stamp"
    log "dependencies ready in $PREFIX"
}

main "$@"
