#!/usr/bin/env bash
# Installs what Quoravel needs to build, run and test on Debian, skipping what is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev
  libgtest-dev googletest
  pff-tools pst-utils python3-pypff
  xvfb xauth
  desktop-file-utils appstream shared-mime-info groff-base  # check the installed desktop files
  dpkg-dev file                                             # cpack -G DEB works out dependencies
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
