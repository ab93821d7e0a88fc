#!/usr/bin/env bash
# Builds the libFuzzer target with clang and runs it, seeded with the sample PST files and, for
# the 4 KiB pages, compressed blocks and larger B-trees of recent offline stores, with OSTs of
# that layout made from the Unicode samples (bench_ost_layout; the OST sample itself is larger
# than an input may be).
# Usage: scripts/fuzz.sh [SECONDS]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUORAVEL_FUZZ=ON \
  -DQUORAVEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" > /dev/null
cmake --build build-fuzz --target fuzz_open_store bench_ost_layout -j "$(nproc)"
mkdir -p build-fuzz/corpus
cp -n ../shared/samples/*.pst build-fuzz/corpus/ 2>/dev/null || true
for sample in ../shared/samples/*.pst; do
  seed="build-fuzz/corpus/$(basename "${sample%.pst}")-4k.ost"
  [ -f "$seed" ] || build-fuzz/bench/bench_ost_layout "$sample" "$seed" 2>/dev/null || true  # ANSI ones are refused
done
# Each input is at most a few samples' size; 2 GB of memory per run is ample and catches blow-ups.
exec build-fuzz/fuzz/fuzz_open_store build-fuzz/corpus -max_total_time="$seconds" -rss_limit_mb=2048 \
  -timeout=20 -max_len=2000000 -print_final_stats=1
