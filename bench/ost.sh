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
# Unicode PST; it prints the best wall time of each. The OST keeps pace when its walk and convert
# take no longer than the PST's by more than its block reads do.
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

# Best wall time of --runs runs of a command, in seconds.
best() {
    local best_time="" t
    for _ in $(seq "$runs"); do
        rm -f "$work/ost-bench-out.pst"
        sync
        t=$( { /usr/bin/time -f "%e" "$@" >/dev/null 2>/dev/null; } 2>&1 | tail -1)
        if [ -z "$best_time" ] || awk "BEGIN{exit !($t < $best_time)}"; then best_time=$t; fi
    done
    rm -f "$work/ost-bench-out.pst"
    echo "$best_time"
}

size() { stat -c %s "$1"; }
printf "%-28s %12s %12s\n" "" "PST" "OST (4 KiB)"
printf "%-28s %12s %12s\n" "file bytes" "$(size "$store")" "$(size "$ost")"
printf "%-28s %12s %12s\n" "block reads seconds" "$(best "$build/bench/bench_ost_layout" --read-blocks "$store")" \
    "$(best "$build/bench/bench_ost_layout" --read-blocks "$ost")"
printf "%-28s %12s %12s\n" "bench_walk seconds" "$(best "$build/bench/bench_walk" "$store")" \
    "$(best "$build/bench/bench_walk" "$ost")"
printf "%-28s %12s %12s\n" "quoravel convert seconds" \
    "$(best "$build/quoravel" convert "$store" "$work/ost-bench-out.pst")" \
    "$(best "$build/quoravel" convert "$ost" "$work/ost-bench-out.pst")"
