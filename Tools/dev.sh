#!/usr/bin/env bash
# Development entry point. Installs what is missing (Debian 12, as root or
# with sudo), builds and runs.
#   Tools/dev.sh test   build and run every test: a normal build, then the
#                       whole suite under ASan+UBSan, then the threaded link
#                       and service tests under TSan, then a short run of
#                       every fuzz target (Tools/fuzz.sh)
#   Tools/dev.sh build  configure and build the normal build only
#   Tools/dev.sh run    build the editor and start it with a virtual unit
#                       attached (on a private Xvfb when there is no display)
#   Tools/dev.sh package  the normal build, then the Debian package in
#                       build/package/
#   Tools/dev.sh windows  the Windows program, cross-built with MinGW-w64 into
#                       build-windows/, and its installer in
#                       build-windows/package/
#   Tools/dev.sh run-windows  the Windows editor under Wine with a virtual
#                       unit attached (on a private Xvfb when there is no
#                       display)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

packages=(
    g++ cmake ninja-build pkg-config git ca-certificates
    # the include-graph check (Tools/include-graph.py)
    python3
    juce-modules-source libcurl4-gnutls-dev
    libhidapi-dev libresample1-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    sox coreutils util-linux
    # every build goes through ccache; the base folder lets a clone in
    # another folder reuse the objects
    ccache
    # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-dev
    # the Debian package: dpkg-shlibdeps and the file type check cpack uses
    dpkg-dev file
    # what the package test holds the package to: lintian, the AppStream and
    # desktop-entry validators, and man with col to read the manual pages
    lintian appstream desktop-file-utils man-db bsdextrautils
    # JUCE's graphics and GUI modules, and fonts to draw with
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxrender-dev libxcomposite-dev
    libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev fonts-dejavu-core
    # the GUI tests and screenshots: a virtual X server and X tools
    xvfb xauth x11-utils xdotool imagemagick
    # the Windows program: MinGW-w64, zlib for it, the tools that fetch and
    # patch the sources of the other libraries, Wine to run it, NSIS
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev patch
    wine wine64 nsis
)

install_missing() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Compiler launcher options for cmake: ccache when it is installed.
ccache_options() {
    if command -v ccache >/dev/null 2>&1; then
        echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    fi
}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"

configure_and_build() {
    local dir="$1"
    shift
    # shellcheck disable=SC2046
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(ccache_options) "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

build_targets() {
    local dir="$1"
    shift
    # shellcheck disable=SC2046
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(ccache_options) >/dev/null
    cmake --build "$dir" --parallel "$jobs" --target "$@"
}

run_ctest() {
    local dir="$1"
    shift
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" "$@"
}

# TSan needs a memory layout without high-entropy ASLR; setarch -R gives it one.
without_aslr() {
    setarch "$(uname -m)" -R "$@"
}

run_tests() {
    echo "== normal build"
    configure_and_build "$root/build"
    run_ctest "$root/build"

    echo "== ASan+UBSan build"
    configure_and_build "$root/build-asan" -DVELORIX_SANITIZE=address -DVELORIX_BUILD_BENCHMARKS=OFF \
        -DVELORIX_BUILD_GUI=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_ctest "$root/build-asan"

    echo "== TSan build (link and service tests)"
    configure_and_build "$root/build-tsan" -DVELORIX_SANITIZE=thread -DVELORIX_BUILD_BENCHMARKS=OFF \
        -DVELORIX_BUILD_GUI=OFF
    # The fault matrix's backup cells read the whole unit many times over:
    # minutes under TSan for a read path the other cells share.
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 without_aslr ctest --test-dir "$root/build-tsan" \
        --output-on-failure --parallel "$jobs" -E 'FaultMatrix.*/Backup_'


    # A regression in a reader shows up within seconds; Tools/fuzz.sh with a
    # longer time is the real search.
    echo "== fuzz targets (8 s each)"
    VELORIX_FUZZ_BUILD="$root/build-fuzz" bash "$root/Tools/fuzz.sh" 8

    run_windows_tests
}

# Starts the editor against a virtual unit whose contents persist in
# $VELORIX_VIRTUAL_UNIT (default ~/.local/share/velorix-virtual-unit), from the
# build folder $VELORIX_BUILD_DIR (default build/).
run_editor() {
    local build="${VELORIX_BUILD_DIR:-$root/build}"
    build_targets "$build" VelorixEditor velorix-virtual-hid velorix-virtual-unit
    local unit="${VELORIX_VIRTUAL_UNIT:-$HOME/.local/share/velorix-virtual-unit}"
    local control="$build/Tools/VirtualHid/velorix-virtual-unit"
    if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
        source "$root/Tools/xvfb.sh"
        start_xvfb 1920x1080
        trap stop_xvfb EXIT
        echo "No display found: the editor runs on a virtual X server (Xvfb) at $DISPLAY."
        echo "  See it:  DISPLAY=$DISPLAY import -window root screenshot.png"
    fi
    echo "Virtual unit kept in $unit"
    echo "  Control: $control $unit state|unplug|plug|bootloader|normal|preset N|select N|knob ID VALUE"
    echo "  Log:     ${XDG_CONFIG_HOME:-$HOME/.config}/Velorix/Velorix Log.txt"
    LD_PRELOAD="$build/Tools/VirtualHid/libvelorix-virtual-hid.so" VELORIX_VIRTUAL_UNIT="$unit" \
        "$build/Source/VelorixEditor"
}

make_package() {
    configure_and_build "$root/build"
    cpack -G DEB --config "$root/build/CPackConfig.cmake" -B "$root/build/package"
}

# The Windows program ----------------------------------------------------

windows_build="$root/build-windows"
windows_deps="${VELORIX_WINDOWS_DEPS:-$HOME/.cache/velorix/windows-deps}"

# apt-get source needs a deb-src entry for Debian's archive.
ensure_debian_sources() {
    local entry=/etc/apt/sources.list.d/velorix-deb-src.sources
    [ -f "$entry" ] && return 0
    grep -qsE '^deb-src +[^ ]*debian\.org/debian/? +bookworm ' /etc/apt/sources.list && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Adding Debian's source packages to apt (for the Windows libraries)"
    $sudo tee "$entry" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo apt-get update -q
}

# Cross-builds the Windows program and its installer into build-windows/
# (the artwork comes from the normal build, the third-party libraries from a
# cache folder).
build_windows() {
    ensure_debian_sources
    source "$root/Tools/Windows/wine.sh"
    # The build runs the archive generator under Wine.
    prepare_wine_prefix
    build_targets "$root/build" VelorixImagePack
    bash "$root/Tools/Windows/deps.sh" "$windows_deps"
    # shellcheck disable=SC2046
    cmake -S "$root" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release $(ccache_options) \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/Toolchain-mingw-w64.cmake" \
        -DVELORIX_WINDOWS_DEPS="$windows_deps" \
        -DVELORIX_ARTWORK_PACK="$root/build/Tools/Artwork/VelorixImages.pack" \
        -DVELORIX_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$windows_build" --parallel "$jobs" "$@"
}

# The GUI-free test binaries (link, service, files, archives, CLI) and the
# editor end to end, all under Wine.
run_windows_tests() {
    echo "== Windows build, tests under Wine"
    build_windows
    run_ctest "$windows_build"
}

# The Windows editor under Wine against a virtual unit kept in
# $VELORIX_VIRTUAL_UNIT (default ~/.local/share/velorix-virtual-unit-windows).
run_windows_editor() {
    build_windows --target velorix-virtual-unit-editor velorix-virtual-unit
    local unit="${VELORIX_VIRTUAL_UNIT:-$HOME/.local/share/velorix-virtual-unit-windows}"
    mkdir -p "$unit"
    if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
        source "$root/Tools/xvfb.sh"
        start_xvfb 1920x1080
        trap stop_xvfb EXIT
        echo "No display found: the editor runs on a virtual X server (Xvfb) at $DISPLAY."
        echo "  DISPLAY=$DISPLAY"
        echo "  See it:  DISPLAY=$DISPLAY import -window root screenshot.png"
    fi
    local folder="$windows_build/virtual-unit"
    echo "Virtual unit kept in $unit"
    echo "  Control: wine $folder/velorix-virtual-unit.exe '$(wine_path "$unit")' state|unplug|plug|param 3|..."
    echo "  Log:     $(wine_appdata)/Velorix/Velorix Log.txt"
    (cd "$folder" && VELORIX_VIRTUAL_UNIT="$(wine_path "$unit")" wine VelorixEditor.exe)
}

case "${1:-}" in
    test)
        install_missing
        run_tests
        ;;
    build)
        install_missing
        configure_and_build "$root/build"
        ;;
    run)
        install_missing
        run_editor
        ;;
    package)
        install_missing
        make_package
        ;;
    windows)
        install_missing
        build_windows
        echo "Installer: $(ls "$windows_build"/package/*-setup.exe)"
        ;;
    run-windows)
        install_missing
        run_windows_editor
        ;;
    *)
        echo "usage: $0 test|build|run|package|windows|run-windows" >&2
        exit 2
        ;;
esac
