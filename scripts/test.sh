#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux suite, then the Windows command
# line cross-built and tested under Wine (scripts/windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
scripts/windows.sh
