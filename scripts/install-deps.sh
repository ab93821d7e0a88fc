#!/usr/bin/env bash
# Installs what Quoravel needs to build, run and test on Debian, skipping what is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev libjemalloc-dev
  libgtest-dev googletest
  pff-tools pst-utils python3-pypff
  nodejs
  xvfb xauth
  desktop-file-utils appstream shared-mime-info groff-base  # check the installed desktop files
  dpkg-dev file                                             # cpack -G DEB works out dependencies
)
# The judge of offline stores (OST) with 4 KiB pages, which libpff cannot read: an npm package,
# installed into a fixed tools folder that the tests are told about at configure time.
node_tools="$(cd "$(dirname "$0")/.." && pwd)/.tools/npm"
pst_extractor=pst-extractor@1.12.0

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
command -v npm >/dev/null 2>&1 || missing+=(npm)  # Debian's nodejs comes without it
if [ ${#missing[@]} -eq 0 ]; then
  install_pst_extractor
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_pst_extractor
