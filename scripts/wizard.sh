#!/usr/bin/env bash
# Installs what is missing, builds the quoravel executable alone (not the tests) and starts the
# wizard. The wizard needs a display; without one, the command line (quoravel help) still works.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DQUORAVEL_WERROR=ON > /dev/null
cmake --build build -j "$(nproc)" --target quoravel
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "The wizard needs a display (X11 or Wayland), and none is set (DISPLAY, WAYLAND_DISPLAY)." >&2
  echo "Built: build/quoravel. Without a display, use the command line: build/quoravel help" >&2
  exit 1
fi
exec build/quoravel "$@"
