#!/usr/bin/env bash
# Times reading an OST with 4 KiB pages against reading a PST of the same content.
#
#   bench/ost.sh [STORE.pst] [--items N] [--target-bytes B] [--seed S] [--work DIR] [--build DIR]
#                [--no-build] [--runs N]
#
# Without STORE.pst it builds one with bench_generate (default 1000 items, 100M: larger folders
# have heaps of several blocks, which bench_ost_layout refuses) in the work folder (default
# /tmp/quoravel-bench; never inside the repository). bench_ost_layout writes the
# same node database again as an OST of the 4 KiB layout (data blocks deflated where that makes
# them smaller). Then, each file read once beforehand so both start in the page cache, it runs
# on each, --runs times (default 3): `bench_ost_layout --read-blocks` (every block read through
# the NDB: decoded in the PST, inflated in the OST, which is all the two layouts differ in),
# bench_walk (every item, property, recipient and attachment) and `quoravel convert` into a new
# ANSI PST (so that both sources have every message read and written anew, as an OST's always
# are); it prints the best wall and processor time of each. The OST keeps pace when its walk and
# convert take no longer than the PST's by more than its block reads do.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build-bench"
work=/tmp/quoravel-bench
items=1000
target=100M
seed=1
store=""
build_tools=yes
runs=3

while [ $# -gt 0 ]; do
    case "$1" in
        --items) items=$2; shift 2 ;;
        --target-bytes) target=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --no-build) build_tools=no; shift ;;
        --runs) runs=$2; shift 2 ;;
        -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
        -*) echo "ost.sh: unknown option $1" >&2; exit 2 ;;
        *) store=$1; shift ;;
    esac
done

. "$repo/bench/common/prepare.sh"
bench_prepare_work ost.sh
[ "$build_tools" = yes ] && bench_build bench_walk bench_generate bench_ost_layout quoravel
[ -z "$store" ] && bench_generated_store "$items" "$target" "$seed"
ost="$work/$(basename "${store%.pst}").ost"
if [ ! -f "$ost" ] || [ "$ost" -ot "$store" ]; then
    rm -f "$ost"
    "$build/bench/bench_ost_layout" "$store" "$ost"
fi

cat "$store" "$ost" >/dev/null

# The best of --runs runs of a command: "wall/cpu" seconds, cpu being user and system time. On a
# busy machine the processor time is the figure to compare: the wall time waits for the others.
best() {
    local best_wall="" best_cpu="" wall cpu
    for _ in $(seq "$runs"); do
        rm -f "$work/ost-bench-out.pst"
        sync
        /usr/bin/time -o "$work/ost-bench-time.txt" -f "%e %U %S" "$@" >/dev/null 2>&1
        read -r wall user system < <(tail -1 "$work/ost-bench-time.txt")
        cpu=$(awk "BEGIN{print $user + $system}")
        if [ -z "$best_wall" ] || awk "BEGIN{exit !($wall < $best_wall)}"; then best_wall=$wall; fi
        if [ -z "$best_cpu" ] || awk "BEGIN{exit !($cpu < $best_cpu)}"; then best_cpu=$cpu; fi
    done
    rm -f "$work/ost-bench-out.pst" "$work/ost-bench-time.txt"
    echo "$best_wall/$best_cpu"
}

size() { stat -c %s "$1"; }
printf "%-34s %14s %14s\n" "" "PST" "OST (4 KiB)"
printf "%-34s %14s %14s\n" "file bytes" "$(size "$store")" "$(size "$ost")"
printf "%-34s %14s %14s\n" "block reads seconds (wall/cpu)" \
    "$(best "$build/bench/bench_ost_layout" --read-blocks "$store")" \
    "$(best "$build/bench/bench_ost_layout" --read-blocks "$ost")"
printf "%-34s %14s %14s\n" "bench_walk seconds (wall/cpu)" "$(best "$build/bench/bench_walk" "$store")" \
    "$(best "$build/bench/bench_walk" "$ost")"
printf "%-34s %14s %14s\n" "convert --format ansi (wall/cpu)" \
    "$(best "$build/quoravel" convert "$store" "$work/ost-bench-out.pst" --format ansi)" \
    "$(best "$build/quoravel" convert "$ost" "$work/ost-bench-out.pst" --format ansi)"
