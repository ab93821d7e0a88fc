#!/usr/bin/env bash
# `cmake --install` into a scratch prefix puts every file where the desktop looks for it, the
# desktop entry and the metainfo pass their validators (the metainfo with its addresses checked
# over the network: it names none unless the build was given them), .pst and .ost files get
# Quoravel's type, and the installed help, man page and bash completion agree on the sub-commands
# and options.
# Usage: installed_files_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null

share=$prefix/share
for file in bin/quoravel \
            share/quoravel/Quoravel.html \
            share/man/man1/quoravel.1.gz \
            share/doc/quoravel/changelog.gz \
            share/doc/quoravel/copyright \
            share/bash-completion/completions/quoravel \
            share/applications/quoravel.desktop \
            share/icons/hicolor/scalable/apps/quoravel.svg \
            share/icons/hicolor/256x256/apps/quoravel.png \
            share/metainfo/org.quoravel.quoravel.metainfo.xml \
            share/mime/packages/quoravel.xml; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/quoravel" ] || fail "bin/quoravel is not executable"
grep -q "PNG image data, 256 x 256" <<< "$(file "$share/icons/hicolor/256x256/apps/quoravel.png")" \
    || fail "the PNG icon is not 256 x 256"

# Hints too: one says when the entry names more than one main category (it would then show in
# more than one menu).
validation=$(desktop-file-validate "$share/applications/quoravel.desktop" 2>&1) || true
[ -z "$validation" ] || fail "desktop-file-validate: $validation"

validate_metainfo() {  # validate_metainfo FILE [OPTION]...: appstreamcli's verdict, shown on failure
    local verdict
    verdict=$(appstreamcli validate --no-color "$@" 2>&1) || fail "metainfo $1: $verdict"
}
metainfo=$share/metainfo/org.quoravel.quoravel.metainfo.xml
validate_metainfo "$metainfo"
# With the addresses given, each screenshot in docs/screenshots is listed with its caption; the
# addresses are made up here, so they are checked for form only.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cmake -DOUTPUT="$prefix/with-addresses.metainfo.xml" -DAPP_ID=org.quoravel.quoravel \
      -DHOMEPAGE=https://quoravel.example.org -DSCREENSHOTS_URL=https://quoravel.example.org/screenshots \
      -P "$source_dir/packaging/metainfo.cmake"
validate_metainfo "$prefix/with-addresses.metainfo.xml" --no-net
captions=$(grep -c "<caption>" "$prefix/with-addresses.metainfo.xml")
screenshots=$(find "$source_dir/docs/screenshots" -name "*.png" | wc -l)
[ "$captions" -eq "$screenshots" ] || fail "$captions captions for $screenshots screenshots"
for screenshot in "$source_dir"/docs/screenshots/*.png; do
    grep -q "<image>https://quoravel.example.org/screenshots/$(basename "$screenshot")</image>" \
        "$prefix/with-addresses.metainfo.xml" || fail "the metainfo lacks $(basename "$screenshot")"
done

# The desktop entry's icon and file type resolve to what is installed beside it.
grep -qx "Icon=quoravel" "$share/applications/quoravel.desktop" || fail "desktop entry icon"
grep -qx "Exec=quoravel %f" "$share/applications/quoravel.desktop" || fail "desktop entry Exec"
XDG_DATA_DIRS=$share update-mime-database "$share/mime"
for pattern in '*.pst' '*.ost'; do
    grep -qxF "50:application/vnd.ms-outlook:$pattern" "$share/mime/globs2" || fail "no file type for $pattern"
done
grep -q "^MimeType=application/vnd.ms-outlook;" "$share/applications/quoravel.desktop" || fail "desktop entry MimeType"

# Help, man page and completion name the same sub-commands and the same options per sub-command.
quoravel=$prefix/bin/quoravel
help_commands=$("$quoravel" --help | sed -n 's/^  quoravel \([a-z][a-z]*\).*/\1/p' | sort -u)
[ "$(echo "$help_commands" | wc -l)" -ge 6 ] || fail "--help lists too little: $help_commands"

completion() {  # completion() WORD... : what bash completion offers for the last word
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _quoravel
             printf "%s\n" "${COMPREPLY[@]}"' _ "$share/bash-completion/completions/quoravel" "$@"
}
manual=$(zcat "$share/man/man1/quoravel.1.gz" | groff -man -Tascii -P-cbou)
for command in $help_commands; do
    "$quoravel" help "$command" > /dev/null 2>&1 || [ "$command" = help ] || fail "help $command"
    grep -qx "$command" <<< "$(completion quoravel "${command:0:3}")" || fail "completion lacks $command"
    grep -q "quoravel $command" <<< "$manual" || fail "man page lacks $command"
    [ "$command" = help ] && continue
    options=$("$quoravel" help "$command" | grep -o -- '--[a-z-]*' | sort -u)
    offered=$(completion quoravel "$command" -- | sort -u)
    [ "$options" = "$offered" ] || fail "completion of $command offers [$offered], help says [$options]"
    for option in $options; do
        # The tag of an OPTIONS entry sits at the section's indent, the entry's text deeper.
        grep -qE -- "^ {7}$option( |$)" <<< "$manual" || fail "the man page has no entry for $option"
    done
done
for value in size date sender single separate year month; do
    grep -qx "$value" <<< "$(completion quoravel split --mode "")" || fail "completion lacks --mode $value"
done
for section in "EXIT STATUS" "PASSWORDS"; do
    grep -q "^$section" <<< "$manual" || fail "man page lacks $section"
done
echo "installed files: all in place"
