#!/usr/bin/env bash
# Installs Quoravel as a desktop program: installs what building needs (not the tests' tools),
# builds the `package` preset (Release, hardened with Debian's build flags) in build-release/,
# makes the Debian package and installs it with apt-get, which brings what it needs to run (with
# sudo when not run as root). `apt-get remove quoravel` removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --build-only
cmake --preset package > /dev/null
cmake --build build-release -j "$(nproc)"
rm -f build-release/quoravel_*.deb
(cd build-release && cpack -G DEB > /dev/null)
package=$(ls build-release/quoravel_*.deb)
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "./$package"
echo "Installed $package: start Quoravel from the desktop's menu, or run quoravel."
