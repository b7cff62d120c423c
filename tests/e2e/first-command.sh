#!/usr/bin/env bash
# Usage: first-command.sh <source dir>
# The README's first command, `bash scripts/run-sample.sh`, in a copy of the
# tracked files as a fresh clone has them (no build tree): it succeeds twenty
# times in a row, shows the subtitles and the log, and leaves every program
# and tool the README names built.
set -euo pipefail
src=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/orvitel
mkdir "$clone"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -C "$clone" -xf -
else
  # Sources without their history: everything but the build trees.
  tar -C "$src" --exclude=./build -cf - . | tar -C "$clone" -xf -
fi
cd "$clone"
# Beside the other tests: a few cores for the one cold build.
export CMAKE_BUILD_PARALLEL_LEVEL=4

fail() { echo "FAIL: $1"; exit 1; }

runs=20
for run in $(seq "$runs"); do
  status=0
  bash scripts/run-sample.sh >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$work/out"; fail "run $run ended with status $status"; }
  srt=$(sed -n '/^== samples\/CAM2_240517_134501_250.srt/,/^== samples\/GpsLog.txt/p' "$work/out")
  # The heading, the first 24 lines of subtitles and the next heading.
  [ "$(wc -l <<<"$srt")" -eq 26 ] || { cat "$work/out"; fail "run $run did not show 24 lines of subtitles"; }
  grep -q '^00:00:00,001 --> 00:00:00,650$' <<<"$srt" || fail "run $run shows no first entry"
  grep -q -- '---------Finishing----------' "$work/out" || fail "run $run shows no end of the log"
done

for tool in src/orvitel tools/orvitel-srt/orvitel-srt tools/orvitel-track/orvitel-track \
  tools/orvitel-nmea/orvitel-nmea; do
  [ -x "build/default/$tool" ] || fail "build/default/$tool was not built"
done
# The README's next step works as written.
build/default/tools/orvitel-srt/orvitel-srt --settings samples/GpsSettings.ini --force \
  samples/CAM2_240517_134501_250.avi >"$work/srt" || { cat "$work/srt"; fail "orvitel-srt failed"; }
echo "ok   scripts/run-sample.sh: $runs runs from a fresh copy, every tool built"
