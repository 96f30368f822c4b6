#!/usr/bin/env bash
# Start-up time to the first frame of the first window a user can use, and resident memory, of すみれ舎 against a
# plain Qt window with one label, built the same way and started alternately in the same run. Needs a display
# with a window manager, as a desktop has: without one a window is mapped at once, and the start looks faster
# than it is (for example Xvfb :9 & DISPLAY=:9 openbox & DISPLAY=:9 bench/startup.sh).
#   bench/startup.sh [BUILD_DIR] [RUNS]     BUILD_DIR defaults to build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${2:-15}"
cmake --build "$build" --target StartupBench PlainWindowBench >/dev/null
bench="$build/bench/windows"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty"
"$bench/StartupBench" --prepare "$work/book"
for books in 100 1000 5000; do
    "$bench/StartupBench" --library "$work/library$books" "$books"
done

# One start: prints "<milliseconds from exec to the first frame> <resident MiB>".
measure() {
    local start end rss
    start=$(date +%s%N)
    read -r end rss < <("$@")
    awk -v s="$start" -v e="$end" -v r="$rss" 'BEGIN { printf "%.1f %.1f\n", (e - s) / 1e6, r / 1024 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/plain" ; : >"$work/empty.txt" ; : >"$work/selection.txt" ; : >"$work/question.txt"
for _ in $(seq "$runs"); do
    measure "$bench/PlainWindowBench" >>"$work/plain"
    measure "$bench/StartupBench" "$work/empty" >>"$work/empty.txt"
    measure "$bench/StartupBench" "$work/book" >>"$work/selection.txt"
    measure "$bench/StartupBench" "$work/book" "千問" >>"$work/question.txt"
    for books in 100 1000 5000; do
        measure "$bench/StartupBench" "$work/library$books" >>"$work/books$books.txt"
    done
done

# empty: an empty library, up to its message; selection: the book selection open over a library with the
# 1,000-question book; question: that book's first question (a 640 × 480 picture) on screen; booksN: the book
# selection over a library of N books in 50 groups.
plain_ms=$(cut -d' ' -f1 "$work/plain" | median)
for case in empty selection question books100 books1000 books5000; do
    ms=$(cut -d' ' -f1 "$work/$case.txt" | median)
    mib=$(cut -d' ' -f2 "$work/$case.txt" | median)
    ratio=$(awk -v a="$ms" -v b="$plain_ms" 'BEGIN { printf "%.2f", a / b }')
    echo "$case: start ${ms} ms (median of $runs), ${ratio} x the plain window (${plain_ms} ms), resident ${mib} MiB"
done
echo "plain window: resident $(cut -d' ' -f2 "$work/plain" | median) MiB"
