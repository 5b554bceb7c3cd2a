#!/usr/bin/env bash
# Start-up benchmark of the Windows editor under Wine against the virtual
# unit, on a private Xvfb, the way of startup-benchmark.sh: time from
# process start to the main window mapped, and to the unit's contents read;
# one start to warm the Wine prefix, then five runs, medians printed last.
#   Benchmarks/startup-benchmark-wine.sh [BUILD]   (default BUILD: build-windows)
# Run on purpose; it is not a pass/fail test. Wine's own start is included.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-windows}"
folder="$build/virtual-unit"
runs=5

work="$(mktemp -d)"
source "$root/Tools/xvfb.sh"
source "$root/Tools/Windows/wine.sh"
end_editor_session_on_exit "$work"
trap 'wineserver -k 2>/dev/null || true; end_editor_session' EXIT

start_xvfb 1920x1080
prepare_wine_prefix "$work/wine"
log="$(wine_appdata)/Velorix/Velorix Log.txt"
unit="$(wine_path "$work")\\unit"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf "%-5s %12s %14s\n" run "mapped (ms)" "refreshed (ms)"
for run in $(seq 0 "$runs"); do
    rm -f "$log"
    start="$(now_ms)"
    (cd "$folder" && VELORIX_VIRTUAL_UNIT="$unit" exec wine VelorixEditor.exe) >/dev/null 2>&1 &
    editor_pid=$!
    until xdotool search --onlyvisible --name '^Velorix$' >/dev/null 2>&1; do
        kill -0 "$editor_pid" 2>/dev/null || { echo "the editor ended early" >&2; exit 1; }
        sleep 0.01
    done
    mapped=$(( $(now_ms) - start ))
    until grep -q "Refreshing complete" "$log" 2>/dev/null; do
        kill -0 "$editor_pid" 2>/dev/null || { echo "the editor ended early" >&2; exit 1; }
        sleep 0.01
    done
    refreshed=$(( $(now_ms) - start ))
    kill "$editor_pid"
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=""
    wineserver -w
    [ "$run" = 0 ] && { printf "%-5s %12s %14s\n" warm-up "$mapped" "$refreshed"; continue; }
    printf "%-5s %12s %14s\n" "$run" "$mapped" "$refreshed"
    echo "$mapped" >>"$work/mapped"
    echo "$refreshed" >>"$work/refreshed"
done
printf "%-5s %12s %14s\n" median "$(median <"$work/mapped")" "$(median <"$work/refreshed")"
