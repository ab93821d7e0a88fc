#!/usr/bin/env bash
# Builds a libFuzzer target with clang, ASan and UBSan and runs it, seeded with the sample PST
# files. Targets: open_store (open and walk, the default), check, senders, convert.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET]   (default 600 open_store)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
target="fuzz_${2:-open_store}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUORAVEL_FUZZ=ON \
  -DQUORAVEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" > /dev/null
cmake --build build-fuzz --target "$target" -j "$(nproc)"
corpus="build-fuzz/corpus-$target"
mkdir -p "$corpus"
cp -n ../shared/samples/*.pst "$corpus"/ 2>/dev/null || true
# Each input is at most a few samples' size; 2 GB of memory per run is ample and catches blow-ups.
exec "build-fuzz/fuzz/$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -timeout=20 -max_len=2000000 -print_final_stats=1
