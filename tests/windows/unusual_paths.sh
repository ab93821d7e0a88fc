#!/usr/bin/env bash
# quoravel.exe under Wine with a store in a folder named in two scripts (C:\users\Åsa\Пример.pst)
# and outputs past 260 characters: info names the file, convert and the split modes that make
# folders and several files write there, the files check sound and pffinfo reads them (Linux side), a password file there is read,
# and the profile of --profile lands in %APPDATA%.
# Usage: unusual_paths.sh QUORAVEL_EXE SAMPLE.pst (WINEPREFIX from the caller)
set -uo pipefail
exe="$1" sample="$2"
failed=0
fail() { echo "FAILED: $*"; failed=1; }
run() { wine "$exe" "$@" 2> "$work/stderr" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

drive_c="$WINEPREFIX/drive_c"
work="$drive_c/users/Åsa"
rm -rf "$work"
mkdir -p "$work"
cp "$sample" "$work/Пример.pst"
source='C:\users\Åsa\Пример.pst'

# Six folders of 50 characters each: their files lie about 330 characters deep.
long='C:\users\Åsa'
for i in 1 2 3 4 5 6; do long+='\папка-с-очень-длинным-именем-для-проверки-путей-'$i; done
mkdir -p "$drive_c/$(printf '%s' "${long#C:\\}" | tr '\\' '/')"
[ ${#long} -gt 260 ] || fail "the long folder has only ${#long} characters"

printed=$(run info "$source") || fail "info: $(cat "$work/stderr")"
grep -Fqx "PST Name: $source" <<< "$printed" || fail "info names the file otherwise: $(head -1 <<< "$printed")"

target="$long"'\Копия.pst'
run convert "$source" "$target" > /dev/null || fail "convert to a long path: $(cat "$work/stderr")"
run check "$target" > /dev/null || fail "check of the long path: $(cat "$work/stderr")"
linux_target="$drive_c/$(printf '%s' "${target#C:\\}" | tr '\\' '/')"
pffinfo "$linux_target" > /dev/null 2>&1 || fail "pffinfo cannot read $linux_target"

printf 'Пароль-1\n' > "$work/пароль.txt"
protected="$long"'\Защищённая.pst'
run convert "$source" "$protected" --new-password-file 'C:\users\Åsa\пароль.txt' > /dev/null \
  || fail "convert with a new password: $(cat "$work/stderr")"
run info "$protected" --password-file 'C:\users\Åsa\пароль.txt' > /dev/null \
  || fail "the password read from a file in C:\\users\\Åsa does not open the store: $(cat "$work/stderr")"

for mode in single separate year month; do
  printed=$(run split "$target" --dest "$long" --mode "$mode") \
    || { fail "split --mode $mode: $(cat "$work/stderr")"; continue; }
  files=$(grep -v '^Output folder: ' <<< "$printed")
  [ -n "$files" ] || fail "split --mode $mode wrote no file"
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    checked=$(run check "$file") || fail "split --mode $mode: $file does not check sound: $checked $(cat "$work/stderr")"
  done <<< "$files"
done

appdata="$drive_c/users/$(whoami)/AppData/Roaming/quoravel-profiles"
rm -rf "$appdata"
run split "$source" --dest 'C:\users\Åsa' --mode single --profile Outlook > /dev/null \
  || fail "split --profile: $(cat "$work/stderr")"
grep -q 'SingleFldSplit' "$appdata/Outlook.profile" 2>/dev/null || fail "no profile in %APPDATA%: $appdata"

rm -rf "$work"
[ "$failed" -eq 0 ] && echo "unusual paths: all well"
exit "$failed"
