#!/usr/bin/env bash
# Builds the fuzz targets with clang and fuzzes each for the given time, two side by side (one per core),
# printing for each target its runs, runs per second (of the clock and of its own CPU time) and coverage.
# Each target's corpus grows in WORK/NAME/corpus from its seeds in fuzz/corpus/NAME, so a later run goes on
# where this one stopped; a finding is written beside it and named. Exits 1 when any target found something.
#
#   scripts/fuzz-all.sh [-w WORK] DURATION [TARGET...]
#
# DURATION is in minutes ("5"), or in seconds with an "s" ("30s"); WORK defaults to build/fuzz-runs.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/fuzz-all.sh [-w WORK] MINUTES|SECONDSs [TARGET...]" >&2
    exit 2
}

work=build/fuzz-runs
if [ "${1:-}" = "-w" ]; then
    [ $# -ge 2 ] || usage
    work=$2
    shift 2
fi
[ $# -ge 1 ] || usage
case "$1" in
*s) seconds=${1%s} ;;
*) seconds=$((${1} * 60)) ;;
esac
shift
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || usage
if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(for source in fuzz/*Fuzzer.cpp; do basename "$source" .cpp; done)
fi

./scripts/install-deps.sh
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUMIRE_FUZZ=ON \
    -DSUMIRE_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

# Books are edited with flushes to disk; memory keeps the runs short where it can be had.
memory=/dev/shm
[ -d "$memory" ] || memory=${TMPDIR:-/tmp}

# Fuzzes one target and prints its line; the status file says whether it found something.
fuzz_one() {
    local name=$1
    local dir="$work/$name"
    local status=0
    # The malloc limit catches a passing spike of memory with the input that made it, which the limit of the
    # resident set alone misses.
    TMPDIR="$memory" "$build/fuzz/$name" -max_total_time="$seconds" -len_control=0 -timeout=10 -malloc_limit_mb=512 \
        -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" "fuzz/corpus/$name" >"$dir/log" 2>&1 ||
        status=$?
    # This background shell has run nothing but the fuzzer yet: its children's CPU time is the fuzzer's.
    times >"$dir/times"
    local cpu runs coverage found
    cpu=$(awk 'NR == 2 { gsub(/[ms]/, " "); print $1 * 60 + $2 + $3 * 60 + $4 }' "$dir/times")
    runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$dir/log")
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$dir/log" | tail -n 1 || true)
    found=$(grep -oE 'Test unit written to .*' "$dir/log" | sed 's/Test unit written to //' | tr '\n' ' ' || true)
    if [ "$status" -ne 0 ] && [ -z "$found" ]; then
        found="exit status $status, see $dir/log"
    fi
    echo "${found:-nothing}" >"$dir/status"
    awk -v name="$name" -v runs="${runs:-0}" -v seconds="$seconds" -v cpu="$cpu" -v coverage="$coverage" \
        -v files="$(find "$dir/corpus" -type f | wc -l)" -v found="${found:-nothing}" 'BEGIN {
            printf "%-20s %10d runs %7d/s %7d/s of CPU  %-18s corpus %5d  found: %s\n", name, runs,
                runs / seconds, (cpu > 0 ? runs / cpu : 0), coverage, files, found
        }'
}

echo "fuzzing ${#targets[@]} targets for $seconds s each, two at a time, in $work"
running=0
for name in "${targets[@]}"; do
    mkdir -p "$work/$name/corpus"
    rm -f "$work/$name/status"
    if [ "$running" -ge 2 ]; then
        wait -n
        running=$((running - 1))
    fi
    fuzz_one "$name" &
    running=$((running + 1))
done
wait

failed=0
for name in "${targets[@]}"; do
    if [ "$(cat "$work/$name/status")" != nothing ]; then
        echo "$name found something: $(cat "$work/$name/status")"
        tail -n 40 "$work/$name/log"
        failed=1
    fi
done
exit "$failed"
