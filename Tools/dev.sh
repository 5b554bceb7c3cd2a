#!/usr/bin/env bash
# Development entry point. Installs what is missing (Debian 12, as root or
# with sudo), builds and runs.
#   Tools/dev.sh test   build and run every test: a normal build, then the
#                       whole suite under ASan+UBSan, then the threaded link
#                       and service tests under TSan
#   Tools/dev.sh build  configure and build the normal build only
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

packages=(
    g++ cmake ninja-build pkg-config git ca-certificates
    juce-modules-source libcurl4-gnutls-dev
    libhidapi-dev libresample1-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    sox coreutils util-linux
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

configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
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
    configure_and_build "$root/build-asan" -DVELORIX_SANITIZE=address -DVELORIX_BUILD_BENCHMARKS=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_ctest "$root/build-asan"

    echo "== TSan build (link and service tests)"
    configure_and_build "$root/build-tsan" -DVELORIX_SANITIZE=thread -DVELORIX_BUILD_BENCHMARKS=OFF
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 without_aslr ctest --test-dir "$root/build-tsan" \
        --output-on-failure --parallel "$jobs"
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
    *)
        echo "usage: $0 test|build" >&2
        exit 2
        ;;
esac
