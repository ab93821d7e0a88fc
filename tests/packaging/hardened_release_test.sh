#!/usr/bin/env bash
# The Release build that scripts/install.sh packs (the `package` preset) compiles every source
# and links the executable with the hardening Debian builds packages with, from dpkg-buildflags:
# the stack protector, _FORTIFY_SOURCE, relro and bindnow (-z now). It is configured, not built:
# building the program a second time would double the suite's build.
# Usage: hardened_release_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$source_dir" && cmake --preset package -B "$build" > "$build/configure.log" 2>&1) \
    || { cat "$build/configure.log"; fail "configure"; }
grep -qx "CMAKE_BUILD_TYPE:STRING=Release" "$build/CMakeCache.txt" || fail "not a Release build"

commands=$(grep '"command"' "$build/compile_commands.json")
[ -n "$commands" ] || fail "no compile commands"
for flag in -fstack-protector-strong -D_FORTIFY_SOURCE= -Werror=format-security; do
    unhardened=$(grep -v -e "$flag" <<< "$commands" | grep -o -- '-c [^ "]*' || true)
    [ -z "$unhardened" ] || fail "$(wc -l <<< "$unhardened") sources compiled without $flag, as" \
                                 "$(head -1 <<< "$unhardened")"
done

link_flags=$(awk '/CXX_EXECUTABLE_LINKER__quoravel_/ { found = 1 }
                  found && /^ *LINK_FLAGS = / { print; exit }' "$build/build.ninja")
for flag in -z,relro -z,now; do
    grep -q -- "-Wl,$flag" <<< "$link_flags" || fail "quoravel is linked without $flag: $link_flags"
done
echo "hardened release: every source and the link carry Debian's hardening flags"
