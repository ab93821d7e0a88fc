#!/usr/bin/env bash
# Times the PST engine against cp and the Debian PST readers on one large store.
#
#   bench/run.sh [STORE.pst] [--items N] [--target-bytes B] [--seed S] [--work DIR] [--build DIR]
#                [--no-build] [--quoravel PATH] [--reader-limit SECONDS]
#
# Without STORE.pst it first builds one with bench_generate (default 100000 items, 2G) in the
# work folder (default /tmp/quoravel-bench; never inside the repository). Then, on the same file
# and one after the other, it measures cp, readpst, pffexport, bench_walk and quoravel convert,
# each with wall time and peak resident memory, and prints a table. The file is read once
# beforehand so that every tool starts with it in the page cache. pffexport takes hours on a
# store of gigabytes: --reader-limit stops readpst and pffexport after that many seconds, and
# their row then says "stopped" (the time is a lower bound).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build-bench"
work=/tmp/quoravel-bench
items=100000
target=2G
seed=1
store=""
build_tools=yes
quoravel=""
reader_limit=0

while [ $# -gt 0 ]; do
    case "$1" in
        --items) items=$2; shift 2 ;;
        --target-bytes) target=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --no-build) build_tools=no; shift ;;
        --quoravel) quoravel=$2; shift 2 ;;
        --reader-limit) reader_limit=$2; shift 2 ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
        *) store=$1; shift ;;
    esac
done

. "$repo/bench/common/prepare.sh"
bench_prepare_work run.sh
[ "$build_tools" = yes ] && bench_build bench_walk bench_generate quoravel
[ -z "$store" ] && bench_generated_store "$items" "$target" "$seed"
quoravel=${quoravel:-$build/quoravel}
[ -f "$store" ] || { echo "run.sh: no store at $store" >&2; exit 2; }

results="$work/results.txt"
: > "$results"

# measure NAME LIMIT COMMAND...: runs the command with a fresh output folder (stopped after
# LIMIT seconds unless LIMIT is 0), records "%e %M" and whether it finished.
measure() {
    local name=$1 limit=$2; shift 2
    rm -rf "$work/out"; mkdir -p "$work/out"
    sync  # nothing an earlier tool wrote is still waiting to reach the disk
    local timing="$work/time-$name.txt" status=ok
    /usr/bin/time -o "$timing" -f "%e %M" timeout "$limit" "$@" >"$work/log-$name.txt" 2>&1 || {
        [ $? -eq 124 ] && status=stopped || status=failed
    }
    echo "$name $(grep -Eo '^[0-9.]+ [0-9]+$' "$timing" || echo '0 0') $status" >> "$results"
    rm -rf "$work/out"
}

cat "$store" > /dev/null
# The convert syncs its new file before it writes the header, so cp syncs its copy too.
measure cp 0 sh -c 'cp "$1" "$2" && sync "$2"' cp "$store" "$work/out/copy.pst"
measure readpst "$reader_limit" readpst -q -o "$work/out" -D "$store"
measure pffexport "$reader_limit" pffexport -q -t "$work/out/export" "$store"
measure bench_walk 0 "$build/bench/bench_walk" "$store"
measure convert 0 "$quoravel" convert "$store" "$work/out/converted.pst"

size_mb=$(( $(stat -c %s "$store") / 1000000 ))
echo
echo "Store: $store ($size_mb MB)"
grep -E '^(folders|items) ' "$work/log-bench_walk.txt" || true
echo
awk -v size="$size_mb" '
    { t[$1] = $2; m[$1] = $3; ok[$1] = $4 == "ok"; stopped[$1] = $4 == "stopped" }
    $1 == "cp" { cp = $2 }
    { name[NR] = $1; secs[NR] = $2; rss[NR] = $3; state[NR] = $4 }
    END {
        printf "%-12s %10s %10s %10s %10s\n", "tool", "seconds", "MB/s", "x cp", "peak MB"
        for (i = 1; i <= NR; i++) {
            ratio = cp > 0 ? secs[i] / cp : 0
            speed = secs[i] > 0 ? size / secs[i] : 0
            printf "%-12s %10.2f %10.1f %10.2f %10.1f %s\n", name[i], secs[i], speed, ratio,
                   rss[i] / 1024, state[i] == "ok" ? "" : state[i] == "stopped" ? "(stopped at the limit)" : "(failed: see log-" name[i] ".txt)"
        }
        g1 = !ok["convert"] ? "not measured" : (t["convert"] <= 3 * cp ? "yes" : "NO")
        g2 = !(ok["bench_walk"] && (ok["readpst"] || stopped["readpst"]) && (ok["pffexport"] || stopped["pffexport"])) ? "not measured" : \
             ((t["bench_walk"] < t["readpst"] && t["bench_walk"] < t["pffexport"]) ? "yes" : "NO")
        g3 = !(ok["bench_walk"] && ok["convert"]) ? "not measured" : \
             ((m["bench_walk"] < 300 * 1024 && m["convert"] < 300 * 1024) ? "yes" : "NO")
        printf "\nGoals: convert <= 3 x cp: %s; walk faster than readpst and pffexport: %s; " \
               "peak under 300 MB (walk %.0f, convert %.0f): %s\n",
               g1, g2, m["bench_walk"] / 1024, m["convert"] / 1024, g3
    }' "$results"
