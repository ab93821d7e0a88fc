#!/usr/bin/env bash
# Builds a libFuzzer target with clang, ASan and UBSan and runs it, seeded with the sample PST
# files and, for the 4 KiB pages, compressed blocks and larger B-trees of recent offline stores,
# with OSTs of that layout made from the Unicode samples (bench_ost_layout; the OST sample itself
# is larger than an input may be). Targets: open_store (open and walk, the default), check,
# senders, convert, split (whose inputs start with a byte that chooses the rule: each seed is
# given once per rule).
# Usage: scripts/fuzz.sh [SECONDS] [TARGET]   (default 600 open_store)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
target="fuzz_${2:-open_store}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUORAVEL_FUZZ=ON \
  -DQUORAVEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" > /dev/null
cmake --build build-fuzz --target "$target" bench_ost_layout -j "$(nproc)"
seeds=build-fuzz/seeds
mkdir -p "$seeds"
cp -n ../shared/samples/*.pst "$seeds"/ 2>/dev/null || true
for sample in ../shared/samples/*.pst; do
  seed="$seeds/$(basename "${sample%.pst}")-4k.ost"
  [ -f "$seed" ] || build-fuzz/bench/bench_ost_layout "$sample" "$seed" 2>/dev/null || true  # ANSI ones are refused
done
corpus="build-fuzz/corpus-$target"
mkdir -p "$corpus"
for seed in "$seeds"/*; do
  if [ "$target" != fuzz_split ]; then
    cp -n "$seed" "$corpus"/
    continue
  fi
  for rule in 0 1 2 3 4; do
    ruled="$corpus/rule$rule-$(basename "$seed")"
    [ -f "$ruled" ] || { printf "\\x0$rule"; cat "$seed"; } > "$ruled"
  done
done
# Each input is at most a few samples' size; 2 GB of memory per run is ample and catches blow-ups.
exec "build-fuzz/fuzz/$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -timeout=20 -max_len=2000000 -print_final_stats=1
