#!/usr/bin/env bash
# Cross-builds the command line for 64-bit Windows (build-windows/quoravel.exe, a console program
# linked statically: nothing else is needed on the Windows machine) and tests it under Wine:
#  1. the engine's, the run library's and the command line's GoogleTest cases, built for Windows
#     and run under Wine (those that need the Linux side's readers or POSIX signals are left out);
#  2. the Windows program against the native one on the samples: info, senders, check, convert
#     and every split mode, their files judged equal by the independent readers (Linux side);
#  3. a store under a non-ASCII path (C:\users\Åsa\Пример.pst) and one past 260 characters.
# Installs what is missing first, with sudo when not run as root. Usage: scripts/windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build-windows
samples=$(cd "${QUORAVEL_SAMPLES_DIR:-../shared/samples}" && pwd)

# The Linux side (the native program and the readers that judge the files) and the cross tools.
scripts/install-deps.sh --windows

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQUORAVEL_WERROR=ON -DQUORAVEL_SAMPLES_DIR="Z:$samples" "${launcher[@]}" > /dev/null
tests=(test_pst test_store test_runs test_cli)
cmake --build "$build" --target quoravel "${tests[@]}" -j "$(nproc)"
if [ ! -x build/quoravel ]; then
  cmake -S . -B build -G Ninja -DQUORAVEL_WERROR=ON "${launcher[@]}" > /dev/null
fi
cmake --build build --target quoravel -j "$(nproc)"

# A Wine of its own, made on the first run (that takes a while), quiet, in UTC as the Linux runs.
export WINEPREFIX="$root/$build/wine" WINEDEBUG=-all WINEARCH=win64 TZ=UTC
[ -f "$WINEPREFIX/system.reg" ] || { echo "Making the Wine prefix $WINEPREFIX"; wineboot --init > /dev/null 2>&1; }
# One Wine server for the whole run: one that quits between two programs, as it does when idle,
# can take the next program's connection down with it.
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
failed=0
started=$SECONDS

for test in "${tests[@]}"; do
  echo "== $test.exe under Wine"
  wine "$build/tests/$test.exe" --gtest_brief=1 || failed=1
done

echo "== the Windows program against the Linux one on the samples"
/usr/bin/python3 tests/windows/same_results.py build/quoravel "$build/quoravel.exe" "$samples" "$build/same-results" \
  || failed=1

echo "== paths in other scripts and past 260 characters"
bash tests/windows/unusual_paths.sh "$build/quoravel.exe" "$samples/aspose-source.pst" || failed=1

echo "Under Wine: $((SECONDS - started)) s"
exit "$failed"
