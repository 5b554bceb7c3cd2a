#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan+UBSan, libFuzzer) and runs each for a
# given time, starting from the committed seeds (Tests/Fuzz/corpus) and what
# earlier runs found (kept in the build folder, not in the repository).
#   Tools/fuzz.sh [seconds per target] [target...]
# Targets: data_file archive wav aiff impulse_import hex protocol
# library_files (default: all).
# Environment: VELORIX_FUZZ_BUILD (default build-fuzz), FUZZ_JOBS (parallel
# fuzzing processes per target, default 1). Exits non-zero when a target
# finds a failing input; the input is left in <build>/artifacts.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELORIX_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(data_file archive wav aiff impulse_import hex protocol library_files)
jobs="${FUZZ_JOBS:-1}"

# ccache when it is installed, with the clone as base folder.
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=true
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root/Tests/Fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
build="$(cd "$build" && pwd)"

mkdir -p "$build/artifacts"
failed=0
printf '%-16s %12s %10s %s\n' target executions exec/s result
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    mkdir -p "$work"
    dict=()
    [ -f "$root/Tests/Fuzz/$target.dict" ] && dict=(-dict="$root/Tests/Fuzz/$target.dict")
    log="$build/$target.log"
    status=0
    # Leaks count as findings; an input that takes over 30 s (a hang: none
    # takes a second, but a loaded machine stretches wall-clock time) and
    # memory beyond 2 GB too.
    # Parallel jobs write their logs (fuzz-<n>.log) to the working folder.
    parallel=()
    [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
    (cd "$build" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz_$target" "${dict[@]}" "${parallel[@]}" -max_total_time="$seconds" -timeout=30 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" "$work" "$root/Tests/Fuzz/corpus/$target") \
        >"$log" 2>&1 || status=$?
    # With several jobs each worker writes its own fuzz-<n>.log.
    executions="$( (cat "$log" "$build"/fuzz-*.log 2>/dev/null || true) | awk '/stat::number_of_executed_units/ {sum += $2} END {print sum + 0}')"
    rate="$( (cat "$log" "$build"/fuzz-*.log 2>/dev/null || true) | awk '/stat::average_exec_per_sec/ {sum += $2} END {print sum + 0}')"
    rm -f "$build"/fuzz-*.log
    if [ "$status" -eq 0 ]; then
        printf '%-16s %12s %10s %s\n' "$target" "$executions" "$rate" ok
    else
        failed=1
        printf '%-16s %12s %10s %s\n' "$target" "$executions" "$rate" "FAILED (see $log)"
        grep -m 20 -E 'ERROR|check failed|runtime error|SUMMARY|Test unit written' "$log" || tail -n 30 "$log"
    fi
done
exit "$failed"
