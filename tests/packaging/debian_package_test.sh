#!/usr/bin/env bash
# `cpack -G DEB` makes quoravel_*.deb whose control file names the runtime dependencies (Qt 6
# widgets and D-Bus, zlib) and whose files are the installed ones.
# Usage: debian_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" \
    || { cat "$out/cpack.log"; fail "cpack"; }
packages=("$out"/quoravel_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    fail "no single quoravel_*.deb in: $(ls "$out")"
fi
deb=${packages[0]}

[ "$(dpkg-deb -f "$deb" Package)" = quoravel ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6dbus6 libqt6gui6 zlib1g; do
    [[ $depends =~ (^|, )$dependency( |,|$) ]] || fail "Depends lacks $dependency: $depends"
done
for field in Maintainer Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field"
done

contents=$(dpkg-deb -c "$deb")
for file in usr/bin/quoravel usr/share/quoravel/Quoravel.html usr/share/man/man1/quoravel.1 \
            usr/share/applications/quoravel.desktop usr/share/mime/packages/quoravel.xml \
            usr/share/metainfo/org.quoravel.quoravel.metainfo.xml; do
    grep -q " \./$file$" <<< "$contents" || fail "the package lacks $file"
done
echo "debian package: $(basename "$deb"), Depends: $depends"
