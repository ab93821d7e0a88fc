#!/usr/bin/env bash
# scripts/install-deps.sh installs what building and testing need, and with --build-only (as
# scripts/install.sh runs it) what building and packing need and none of the tests' tools.
# apt-get, dpkg-query, npm and sudo are stand-ins here that record what they are asked and find
# nothing installed; nothing is installed for real.
# Usage: install_deps_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the script, so that the tools folder it installs pst-extractor into is a fresh one.
mkdir -p "$scratch/repo/scripts" "$scratch/bin"
cp "$source_dir/scripts/install-deps.sh" "$scratch/repo/scripts/"
for tool in apt-get npm; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$scratch" > "$scratch/bin/$tool"
done
printf '#!/bin/sh\nexit 1\n' > "$scratch/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' > "$scratch/bin/sudo"
chmod +x "$scratch"/bin/*

run() {  # run [OPTION]: the calls the script made, one per line
    rm -f "$scratch/calls"
    PATH="$scratch/bin:$PATH" bash "$scratch/repo/scripts/install-deps.sh" "$@" > /dev/null
    cat "$scratch/calls"
}
installs() {  # installs CALLS PACKAGE: whether apt-get was asked to install PACKAGE
    grep "^apt-get install " <<< "$1" | tr ' ' '\n' | grep -qx "$2"
}

build_tools=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools zlib1g-dev dpkg-dev)
test_tools=(libgtest-dev googletest pff-tools pst-utils python3-pypff nodejs xvfb lintian appstream)

calls=$(run --build-only)
for package in "${build_tools[@]}"; do
    installs "$calls" "$package" || fail "--build-only does not install $package: $calls"
done
for package in "${test_tools[@]}"; do
    ! installs "$calls" "$package" || fail "--build-only installs the tests' $package"
done
! grep -q "^npm " <<< "$calls" || fail "--build-only installs npm packages: $calls"

calls=$(run)
for package in "${build_tools[@]}" "${test_tools[@]}"; do
    installs "$calls" "$package" || fail "install-deps.sh does not install $package: $calls"
done
grep -q "^npm install .*pst-extractor@" <<< "$calls" || fail "no pst-extractor: $calls"

[ "$(head -1 <<< "$calls")" = "apt-get update -qq" ] || fail "apt-get install before apt-get update"
echo "install-deps: build-only and full lists as expected"
