#!/usr/bin/env bash
# `cpack -G DEB` makes quoravel_*.deb whose control file names the runtime dependencies (Qt 6
# widgets and D-Bus, zlib) and whose files are the installed ones, that lintian passes without an
# error or a warning, and whose changelog and metainfo name the package's version as the latest.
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
for file in usr/bin/quoravel usr/share/quoravel/Quoravel.html usr/share/man/man1/quoravel.1.gz \
            usr/share/doc/quoravel/changelog.gz usr/share/doc/quoravel/copyright \
            usr/share/applications/quoravel.desktop usr/share/mime/packages/quoravel.xml \
            usr/share/metainfo/org.quoravel.quoravel.metainfo.xml; do
    grep -q " \./$file$" <<< "$contents" || fail "the package lacks $file"
done

# Lintian's info tags (hardening among them) are shown but pass: this build is not the hardened
# Release one that scripts/install.sh packs.
verdict=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || fail "lintian: $verdict"
grep -v "^running with root privileges" <<< "$verdict" || true

# A new version needs its entry in the changelog and a release in the metainfo.
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$out/root"
changelog_version=$(dpkg-parsechangelog -l "$out/root/usr/share/doc/quoravel/changelog.gz" -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's latest entry is $changelog_version, the package $version"
release=$(grep -m1 -o '<release version="[^"]*"' "$out/root/usr/share/metainfo/org.quoravel.quoravel.metainfo.xml")
[ "$release" = "<release version=\"$version\"" ] || fail "the metainfo's latest release is $release, the package $version"
echo "debian package: $(basename "$deb"), Depends: $depends"
