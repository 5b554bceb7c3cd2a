#!/usr/bin/env bash
# Cross-builds the third-party libraries the Windows program needs, from
# Debian's source packages, into a cache folder that later runs reuse:
#   Tools/Windows/deps.sh FOLDER
# FOLDER/include, FOLDER/lib: libpng and libjpeg-turbo (static; zlib comes
# from libz-mingw-w64-dev); FOLDER/src/hidapi and FOLDER/src/libresample: the
# sources the build compiles into hidapi.dll and resample.dll. Needs a
# deb-src entry for Debian's archive (Tools/dev.sh adds one).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deps="$1"
# Bump when what this script produces changes, so that caches are rebuilt.
stamp_text="velorix-windows-deps 2"
[ "$(cat "$deps/stamp" 2>/dev/null)" = "$stamp_text" ] && exit 0

rm -rf "$deps"
mkdir -p "$deps/download" "$deps/src" "$deps/build"
jobs="$(nproc)"
host=x86_64-w64-mingw32

# The upstream tarball of a Debian source package ("orig"); the Debian
# changes are not needed for these builds.
fetch_source() {
    local package="$1" folder="$2"
    (cd "$deps/download" && apt-get source -q --download-only "$package" >/dev/null 2>&1) || true
    local tarball
    tarball="$(ls "$deps/download/${package}"_*.orig.tar.* 2>/dev/null | head -n 1)"
    if [ -z "$tarball" ]; then
        echo "cannot download the source package $package (is there a deb-src entry?)" >&2
        exit 1
    fi
    mkdir -p "$deps/src/$folder"
    tar -xf "$tarball" -C "$deps/src/$folder" --strip-components=1
}

cmake_build() {
    local source="$1" build="$2"
    shift 2
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/Toolchain-mingw-w64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" "$@" >/dev/null
    cmake --build "$build" --parallel "$jobs" >/dev/null
    cmake --install "$build" >/dev/null
}

echo "Cross-building the Windows libraries into $deps"
fetch_source libpng1.6 libpng
fetch_source libjpeg-turbo libjpeg-turbo
fetch_source hidapi hidapi
fetch_source libresample libresample

# hidapi's Windows backend: tolerate Wine's cfgmgr32, which lacks one call.
patch -d "$deps/src/hidapi" -p1 -s < "$here/hidapi-wine.patch"

cmake_build "$deps/src/libpng" "$deps/build/libpng" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/$host/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$host/include
cmake_build "$deps/src/libjpeg-turbo" "$deps/build/libjpeg-turbo" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
# JUCE's JPEG loader reads the library's internal header too (Debian's
# libjpeg-dev installs it).
cp "$deps/src/libjpeg-turbo/jpegint.h" "$deps/include/"

rm -rf "$deps/build" "$deps/download"
echo "$stamp_text" > "$deps/stamp"
