#!/usr/bin/env bash
# Installs what Quoravel needs on Debian, skipping what is already there:
#   scripts/install-deps.sh               to build, run and test it (scripts/test.sh, CI)
#   scripts/install-deps.sh --build-only  to build it and make its package (scripts/install.sh)
#   scripts/install-deps.sh --windows     to test it and also cross-build and test the Windows
#                                         command line under Wine (scripts/windows.sh)
set -euo pipefail

# To build the program and its Debian package. What the program needs to run, the package
# depends on, so apt-get brings it with the package.
build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev libjemalloc-dev
  dpkg-dev file  # cpack -G DEB works out the package's dependencies
)
# To cross-build the command line for Windows and run its tests under Wine.
windows_packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 wine googletest)
# To test it: GoogleTest, the independent PST readers that judge every file Quoravel writes, a
# display server for the wizard's screenshots, and the checkers of the installed files and the
# package.
test_packages=(
  libgtest-dev googletest
  pff-tools pst-utils python3-pypff
  nodejs
  xvfb xauth
  desktop-file-utils appstream shared-mime-info groff-base lintian
)
# The judge of offline stores (OST) with 4 KiB pages, which libpff cannot read: an npm package,
# installed into a fixed tools folder that the tests are told about at configure time.
node_tools="$(cd "$(dirname "$0")/.." && pwd)/.tools/npm"
pst_extractor=pst-extractor@1.12.0

case "${1:-}" in
  --build-only) packages=("${build_packages[@]}"); for_tests=false ;;
  "") packages=("${build_packages[@]}" "${test_packages[@]}"); for_tests=true ;;
  --windows) packages=("${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"); for_tests=true ;;
  *) echo "usage: $0 [--build-only | --windows]" >&2; exit 2 ;;
esac

install_pst_extractor() {
  [ -f "$node_tools/node_modules/pst-extractor/package.json" ] && return 0
  echo "Installing $pst_extractor into $node_tools"
  npm install --prefix "$node_tools" --no-audit --no-fund "$pst_extractor"
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
if $for_tests; then
  command -v npm >/dev/null 2>&1 || missing+=(npm)  # Debian's nodejs comes without it
fi
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if $for_tests; then
  install_pst_extractor
fi
