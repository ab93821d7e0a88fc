#!/usr/bin/env bash
# Times the convert and every split rule against cp on one large store, interleaved.
#
#   bench/split.sh [STORE.pst] [--pairs N] [--size-mb M] [--work DIR] [--build DIR] [--no-build]
#                  [--readpst] [--tools "cp convert single separate date sender size ansi check"]
#                  [--quoravel PATH] [--before PATH] [--cpus LIST]
#
# Without STORE.pst it takes (or makes, as run.sh does) the generated 100000-item store in the
# work folder. Each round runs, one after the other and each after a sync: cp of the store and
# a sync of the copy, `quoravel convert`, then `quoravel split` by each rule over every folder:
# single, separate, date with one range covering every date, sender with every sender address
# the store holds (as `quoravel senders` lists them), and size with a quarter of the store as
# the limit (--size-mb M to give another, in MB). `quoravel convert --format ansi` and
# `quoravel check` are there on request (--tools names the ones to run, default "cp convert
# single separate date sender size"); --readpst adds readpst to each round. It prints every
# round, then the median and the spread of each tool, each as a multiple of cp's median, with
# the median processor time (user and system; it moves less than wall time on a busy machine)
# and the peak resident memory. --quoravel times another executable; --before PATH times a second
# one (an earlier build) right after each run of the first, as "TOOL-before", so that the two
# meet the same load. --cpus LIST runs every tool on those processors only (taskset -c), as on
# a machine of that many cores where this one has more. Last it checks the outputs of the
# splits of the last round: every output passes `quoravel check` and pffinfo, and the outputs
# of each split together hold as many items as the source.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build-bench"
work=/tmp/quoravel-bench
pairs=5
size_mb=""
store=""
build_tools=yes
with_readpst=no
quoravel=""
before=""
cpus=""
tools="cp convert single separate date sender size"

while [ $# -gt 0 ]; do
    case "$1" in
        --pairs) pairs=$2; shift 2 ;;
        --size-mb) size_mb=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --no-build) build_tools=no; shift ;;
        --readpst) with_readpst=yes; shift ;;
        --quoravel) quoravel=$2; shift 2 ;;
        --before) before=$2; shift 2 ;;
        --tools) tools=$2; shift 2 ;;
        --cpus) cpus=$2; shift 2 ;;
        -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
        -*) echo "split.sh: unknown option $1" >&2; exit 2 ;;
        *) store=$1; shift ;;
    esac
done

. "$repo/bench/common/prepare.sh"
bench_prepare_work split.sh
if [ "$build_tools" = yes ]; then bench_build bench_generate quoravel; fi
quoravel=${quoravel:-$build/quoravel}
if [ -z "$store" ]; then bench_generated_store 100000 2G 1; fi
[ -f "$store" ] || { echo "split.sh: no store at $store" >&2; exit 2; }

[ -n "$size_mb" ] || size_mb=$(( $(stat -c %s "$store") / 4 / 1048576 ))
every_date=(--range "1970-01-01 00:00:00..3000-12-31 23:59:59")
senders=()
case " $tools " in *" sender "*)
    while IFS=$'\t' read -r _ address; do
        [ -n "$address" ] && senders+=(--sender "$address")
    done < <("$quoravel" senders "$store")
    echo "Sender split: ${#senders[@]} arguments for every sender address of the store" >&2 ;;
esac

results="$work/split-results.txt"
: > "$results"
out="$work/split-out"

# measure ROUND NAME COMMAND...: a fresh output folder, a sync, then "%e %M %U %S" of the command.
measure() {
    local round=$1 name=$2; shift 2
    case " $tools " in *" $name "*) ;; *) [ "$name" = readpst ] || return 0 ;; esac
    rm -rf "$out"; mkdir -p "$out"
    sync
    local timing="$work/split-time.txt"
    local pinned=()
    [ -n "$cpus" ] && pinned=(taskset -c "$cpus")
    if ! "${pinned[@]}" /usr/bin/time -o "$timing" -f "%e %M %U %S" "$@" >"$work/split-log-$name.txt" 2>&1; then
        echo "split.sh: $name failed in round $round (see $work/split-log-$name.txt)" >&2
        exit 1
    fi
    echo "$round $name $(tail -1 "$timing")" | tee -a "$results"
    if [ -n "$before" ] && [ "$1" = "$quoravel" ]; then
        shift
        rm -rf "$out"; mkdir -p "$out"
        sync
        "${pinned[@]}" /usr/bin/time -o "$timing" -f "%e %M %U %S" "$before" "$@" >"$work/split-log-$name-before.txt" 2>&1 ||
            { echo "split.sh: $name-before failed in round $round" >&2; exit 1; }
        echo "$round $name-before $(tail -1 "$timing")" | tee -a "$results"
    fi
}

# split_args MODE: the arguments of `quoravel split` for a rule, one a line.
split_args() {
    local IFS=$'\n'
    case "$1" in
        date) printf '%s\n' --mode date "${every_date[@]}" ;;
        sender) printf '%s\n' --mode sender "${senders[@]}" ;;
        size) printf '%s\n' --mode size --size "$size_mb" --unit MB ;;
        *) printf '%s\n' --mode "$1" ;;
    esac
}

cat "$store" > /dev/null
for round in $(seq 1 "$pairs"); do
    measure "$round" cp sh -c 'cp "$1" "$2" && sync "$2"' cp "$store" "$out/copy.pst"
    measure "$round" convert "$quoravel" convert "$store" "$out/converted.pst"
    measure "$round" ansi "$quoravel" convert "$store" "$out/converted-ansi.pst" --format ansi
    measure "$round" check "$quoravel" check "$store"
    for mode in single separate date sender size; do
        mapfile -t args < <(split_args "$mode")
        measure "$round" "$mode" "$quoravel" split "$store" --dest "$out" "${args[@]}"
    done
    [ "$with_readpst" = yes ] && measure "$round" readpst readpst -q -o "$out" -D "$store"
done

echo
echo "Store: $store ($(( $(stat -c %s "$store") / 1000000 )) MB), $pairs rounds"
awk '
    {
        secs[$2] = secs[$2] " " $3; cpu[$2] = cpu[$2] " " ($5 + $6)
        if ($4 > peak[$2]) peak[$2] = $4
        if (!($2 in seen)) { order[++n] = $2; seen[$2] = 1 }
    }
    function median(list,    a, k, i, j, t) {
        k = split(list, a, " ")
        for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
        lo = a[1]; hi = a[k]
        return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    END {
        cp = median(secs["cp"])
        printf "%-8s %9s %9s %9s %8s %9s %9s\n", "tool", "median s", "min s", "max s", "x cp", "cpu s", "peak MB"
        for (i = 1; i <= n; i++) {
            m = median(secs[order[i]]); low = lo; high = hi
            printf "%-8s %9.2f %9.2f %9.2f %8.2f %9.2f %9.1f\n", order[i], m, low, high, m / cp,
                   median(cpu[order[i]]), peak[order[i]] / 1024
        }
    }' "$results"

echo
echo "Checking the outputs of the last round..."
source_total=$("$quoravel" info "$store" | sed -n 's/^Total Mails: //p')
for mode in single separate date sender size; do
    case " $tools " in *" $mode "*) ;; *) continue ;; esac
    rm -rf "$out"; mkdir -p "$out"
    mapfile -t args < <(split_args "$mode")
    "$quoravel" split "$store" --dest "$out" "${args[@]}" > "$work/split-outputs.txt"
    total=0
    while read -r path; do
        "$quoravel" check "$path" > /dev/null || { echo "check fails: $path"; exit 1; }
        pffinfo "$path" > /dev/null || { echo "pffinfo fails: $path"; exit 1; }
        total=$(( total + $("$quoravel" info "$path" | sed -n 's/^Total Mails: //p') ))
    done < <(tail -n +2 "$work/split-outputs.txt")
    echo "$mode: $(( $(wc -l < "$work/split-outputs.txt") - 1 )) outputs, $total of $source_total items, all pass check and pffinfo"
done
rm -rf "$out"
