#!/usr/bin/env bash
# Times each split rule and the sender scan in the wizard against the same on the command line,
# on one store, in interleaved rounds.
#
#   bench/wizard.sh [STORE.pst] [--rounds N] [--rules "single separate date sender size scan"]
#                   [--work DIR] [--build DIR] [--no-build]
#
# Without STORE.pst it takes the generated 20000-item store of the work folder (s20k.pst; see
# README.md for making it). The wizard is driven offscreen by bench_wizard from its main page
# and timed from the click on "Split PST file" to the completion step (the scan: from the
# sender page's opening to its end); the command line is timed as a whole process under
# /usr/bin/time: `quoravel split --mode ...` with every folder, and `quoravel senders`. The rules
# as both take them: single, separate, date (one range from 2000 to 2030, which holds every
# item of a generated store), sender (every address the scan lists, as the sender page ticks
# them all) and size (a quarter of the store, in MB). Each run gets an empty output folder and a
# sync first; the wizard's mail profiles live in the work folder. It prints every run, then per
# rule the medians, the spread and the wizard's time as a multiple of the command line's, and
# the median processor time (user and system): the wizard's over the timed span, the command
# line's of the whole process; with the load average before and after.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build-bench"
work=/tmp/quoravel-bench
rounds=5
rules="single separate date sender size scan"
store=""
build_tools=yes

while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --rules) rules=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --no-build) build_tools=no; shift ;;
        -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
        -*) echo "wizard.sh: unknown option $1" >&2; exit 2 ;;
        *) store=$1; shift ;;
    esac
done

. "$repo/bench/common/prepare.sh"
bench_prepare_work wizard.sh
if [ "$build_tools" = yes ]; then bench_build bench_wizard quoravel; fi
quoravel="$build/quoravel"
driver="$build/bench/bench_wizard"
[ -n "$store" ] || store="$work/s20k.pst"
[ -f "$store" ] || { echo "wizard.sh: no store at $store" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/wizard-config"  # the wizard's profile registry, not the user's
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/wizard-runtime}"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
out="$work/wizard-out"
results="$work/wizard-results.txt"
: > "$results"

# The sender rule on the command line names every address the scan lists, in its order.
senders=()
while IFS=$'\t' read -r _ address; do senders+=(--sender "$address"); done < <("$quoravel" senders "$store")
size_mb=$(( $(stat -c %s "$store") / 4 / 1048576 ))
cli_args() {
    case "$1" in
        single|separate) echo "--mode $1" ;;
        date) echo "--mode date" ;;
        sender) echo "--mode sender" ;;
        size) echo "--mode size --size $size_mb --unit MB" ;;
    esac
}

fresh() { rm -rf "$out"; mkdir -p "$out"; sync; }

# wizard ROUND RULE: the driver prints "RULE SECONDS COUNT CPU" for the run alone.
wizard() {
    fresh
    local line
    if ! line=$("$driver" "$store" --rule "$2" --dest "$out" --size-mb "$size_mb" 2>"$work/wizard-log-$2.txt"); then
        echo "wizard.sh: the wizard's $2 failed in round $1 (see $work/wizard-log-$2.txt)" >&2
        exit 1
    fi
    echo "$1 $2 wizard $(echo "$line" | cut -d' ' -f2-)" | tee -a "$results"
}

# cli ROUND RULE: wall seconds of the whole command, and its count of items copied or senders.
cli() {
    fresh
    local timing="$work/wizard-time.txt" log="$work/wizard-log-cli-$2.txt" count
    local -a command
    if [ "$2" = scan ]; then
        command=("$quoravel" senders "$store")
    else
        # shellcheck disable=SC2207
        command=("$quoravel" split "$store" --dest "$out" $(cli_args "$2"))
        [ "$2" = date ] && command+=(--range "2000-01-01 00:00:00..2030-12-31 23:59:59")
        [ "$2" = sender ] && command+=("${senders[@]}")
    fi
    if ! /usr/bin/time -o "$timing" -f "%e %U %S" "${command[@]}" >"$log" 2>&1; then
        echo "wizard.sh: the command line's $2 failed in round $1 (see $log)" >&2
        exit 1
    fi
    if [ "$2" = scan ]; then count=$(grep -c $'\t' "$log" || true)
    else count=$(sed -n 's/^Copied \([0-9]*\) of.*/\1/p' "$log" | tail -1); fi
    echo "$1 $2 cli $(awk -v count="${count:-?}" '{ printf "%s %s %.2f", $1, count, $2 + $3 }' "$timing")" | tee -a "$results"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
cat "$store" > /dev/null
for round in $(seq 1 "$rounds"); do
    for rule in $rules; do
        # Which goes first alternates, so that neither always finds the caches as the other left them.
        if [ $(( round % 2 )) -eq 1 ]; then wizard "$round" "$rule"; cli "$round" "$rule"
        else cli "$round" "$rule"; wizard "$round" "$rule"; fi
    done
done
rm -rf "$out"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "Store: $store ($(( $(stat -c %s "$store") / 1000000 )) MB), $rounds rounds, size limit $size_mb MB"
echo "Load average before: $load_before; after: $load_after"
awk '
    {
        key = $2 " " $3; secs[key] = secs[key] " " $4; count[key] = $5; cpus[key] = cpus[key] " " $6
        if (!($2 in seen)) { order[++n] = $2; seen[$2] = 1 }
    }
    function median(list,    a, k, i, j, t) {
        k = split(list, a, " ")
        for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
        lo = a[1]; hi = a[k]
        return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
    }
    END {
        printf "%-9s %9s %13s %9s %13s %7s %5s %9s %9s %8s\n", "rule", "wizard s", "min-max", "cli s", "min-max", \
               "x cli", "goal", "wiz cpu", "cli cpu", "count"
        for (i = 1; i <= n; i++) {
            r = order[i]
            w = median(secs[r " wizard"]); wlo = lo; whi = hi
            c = median(secs[r " cli"]); clo = lo; chi = hi
            goal = r == "scan" ? 1.2 : 1.1
            printf "%-9s %9.2f %6.2f-%-6.2f %9.2f %6.2f-%-6.2f %7.2f %5.1f %9.2f %9.2f %8s\n", r, w, wlo, whi, c, clo, chi, \
                   w / c, goal, median(cpus[r " wizard"]), median(cpus[r " cli"]), \
                   count[r " wizard"] == count[r " cli"] ? count[r " cli"] : count[r " wizard"] "/" count[r " cli"]
        }
    }' "$results"
