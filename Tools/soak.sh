#!/usr/bin/env bash
# Runs the editor service against a virtual unit at 1 ms latency for a given
# time (default 600 s) of mixed work and reports whether resident memory,
# open files and threads stay flat. Builds velorix-soak in the normal build
# first. The per-second samples go to <build>/soak.csv.
#   Tools/soak.sh [seconds]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELORIX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target velorix-soak
"$build/Tools/Soak/velorix-soak" "${1:-600}" "$build/soak.csv"
