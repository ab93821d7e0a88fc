#!/usr/bin/env bash
# Installs Quoravel as a desktop program: installs what is missing, builds in Release in
# build-release/, makes the Debian package and installs it with apt-get (with sudo when not run
# as root). `apt-get remove quoravel` removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORAVEL_BUILD_TESTS=OFF > /dev/null
cmake --build build-release -j "$(nproc)"
rm -f build-release/quoravel_*.deb
(cd build-release && cpack -G DEB > /dev/null)
package=$(ls build-release/quoravel_*.deb)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "./$package"
echo "Installed $package: start Quoravel from the desktop's menu, or run quoravel."
