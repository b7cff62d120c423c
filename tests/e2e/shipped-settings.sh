#!/usr/bin/env bash
# Usage: shipped-settings.sh <orvitel> <GpsSettings.ini> [runner...]
# The settings file the package ships lists every key the program reads, and
# reads as no file at all: the program's start-up block is the same with it
# as without it. Its lines are notes (";"), section headers or key=value,
# each ending in CR LF, so that no note can stand for a key.
set -euo pipefail
program=$1
ini=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
exe="./$(basename "$program")"
cd "$work"
export LANG=en_US.UTF-8 LC_ALL=

fail() { echo "FAIL: $1"; exit 1; }

# Which keys there must be is app_tests' business (the file is the list of
# settings written out); here each is listed once and reads as its default.
mapfile -t keys < <(tr -d '\r' <"$ini" | LC_ALL=C grep -ao '^[A-Za-z0-9]*=' | tr -d '=')
[ "${#keys[@]}" -gt 0 ] || fail "no keys"
for key in "${keys[@]}"; do
  [ "$(grep -c "^$key=" "$ini")" -eq 1 ] || fail "$key is not listed once"
done
[ "$(LC_ALL=C grep -ac $'[^\r]$' "$ini")" -eq 0 ] || fail "a line does not end in CR LF"
odd=$(tr -d '\r' <"$ini" | LC_ALL=C grep -aEv '^(; .*|\[(GPS|OutPut|General)\]|[A-Za-z0-9]+=.*)$' || true)
[ -z "$odd" ] || fail "lines that are neither a note, a header nor a key: $odd"

# Without a port the program writes its start-up block and quits.
block() { timeout 60 "$@" "$exe" >/dev/null 2>&1 || true; tr -d '\r' <GpsLog.txt | sed 's/^[^:]*:[^:]*:[^:]*: //'; rm GpsLog.txt; }
defaults=$(block "$@")
cp "$ini" GpsSettings.ini
# A file read adds the encoding it was read in, after the block.
encoding=$(printf 'Кодировка файла настроек: cp1251' | iconv -f UTF-8 -t CP1251)
shipped=$(block "$@")
LC_ALL=C grep -aqxF "$encoding" <<<"$shipped" || fail "the shipped file is not read as code page 1251"
shipped=$(LC_ALL=C grep -avxF "$encoding" <<<"$shipped")
grep -qx 'SrtEncoding=cp1251' <<<"$defaults" || { echo "$defaults"; fail "no settings block in the log"; }
[ "$shipped" = "$defaults" ] || {
  diff <(echo "$defaults") <(echo "$shipped") || true
  fail "the shipped settings do not read as the defaults"
}
echo "ok   $(basename "$ini"): ${#keys[@]} keys, the start-up block of the defaults"
