#!/usr/bin/env bash
# Start-up benchmark of the editor against a virtual unit, on a private Xvfb:
# time from process start to the main window mapped, and peak RSS once the
# unit's contents are read; five runs, medians printed last, then the
# median of each start-up phase the editor logs (settings, image pack and
# fonts, each page built, the window, its backdrop and controls first drawn).
#   Benchmarks/startup-benchmark.sh [BUILD]      (default BUILD: build)
# Run on purpose; it is not a pass/fail test. The RSS includes the virtual
# unit, which runs inside the editor's process.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
editor="$build/Source/VelorixEditor"
standin="$build/Tools/VirtualHid/libvelorix-virtual-hid.so"
runs=5

work="$(mktemp -d)"
source "$root/Tools/xvfb.sh"
end_editor_session_on_exit "$work"

start_xvfb 1920x1080
unset XDG_CONFIG_HOME

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf "%-5s %12s %14s\n" run "mapped (ms)" "peak RSS (MB)"
for run in $(seq "$runs"); do
    export HOME="$work/home-$run"
    mkdir -p "$HOME"
    log="$HOME/.config/Velorix/Velorix Log.txt"
    start="$(now_ms)"
    LD_PRELOAD="$standin" VELORIX_VIRTUAL_UNIT="$work/unit" "$editor" >/dev/null 2>&1 &
    editor_pid=$!
    until xdotool search --onlyvisible --name '^Velorix$' >/dev/null 2>&1; do
        kill -0 "$editor_pid" 2>/dev/null || { echo "the editor ended early" >&2; exit 1; }
    done
    mapped=$(( $(now_ms) - start ))
    for _ in $(seq 600); do grep -q "Refreshing complete" "$log" 2>/dev/null && break; sleep 0.1; done
    grep -q "Refreshing complete" "$log" || { echo "the refresh did not complete" >&2; exit 1; }
    sleep 0.5
    rss_kb="$(awk '/VmHWM/ { print $2 }' "/proc/$editor_pid/status")"
    kill "$editor_pid"
    wait "$editor_pid" 2>/dev/null || true
    editor_pid=""
    rss_mb="$(awk -v k="$rss_kb" 'BEGIN { printf "%.1f", k / 1024 }')"
    printf "%-5s %12s %14s\n" "$run" "$mapped" "$rss_mb"
    echo "$mapped" >>"$work/mapped"
    echo "$rss_mb" >>"$work/rss"
    # "Start-up phases (ms): log and settings 1.2, ...; total 95.0" as
    # "phase<TAB>ms" lines.
    grep -m 1 "Start-up phases (ms):" "$log" | tr -d '\r' | sed 's/.*(ms): //; s/; /, /' | tr ',' '\n' |
        sed 's/^ *//; s/ \([0-9.]*\)$/\t\1/' >>"$work/phases"
done
printf "%-5s %12s %14s\n" median "$(median <"$work/mapped")" "$(median <"$work/rss")"
echo
echo "start-up phase (median of $runs, ms)"
cut -f1 "$work/phases" | awk '!seen[$0]++' | while IFS= read -r phase; do
    printf "  %-28s %8s\n" "$phase" "$(awk -F'\t' -v p="$phase" '$1 == p { print $2 }' "$work/phases" | median)"
done
