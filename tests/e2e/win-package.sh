#!/usr/bin/env bash
# Usage: win-package.sh <CPackConfig.cmake> <runner...>
# The Windows package as a user gets it: cpack makes the zip, which holds the
# four programs, the settings file and the read-me in its root. Unpacked
# into an empty folder, its settings read as the defaults; with only the
# track folder set, orvitel.exe writes a video's SRT file and orvitel-srt.exe
# those of a folder of real videos (made by ffmpeg on the host), each with
# the shipped (empty) templates.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"
config=$1
shift
need ffmpeg ffprobe unzip
in_work
export LANG=en_US.UTF-8 LC_ALL=

fail() {
  echo "FAIL: $1"
  for f in out GpsLog.txt; do [ -f "$f" ] && { echo "--- $f:"; iconv -f CP1251 -t UTF-8 "$f"; }; done
  exit 1
}

cpack --config "$config" -B "$work/made" >/dev/null
zips=(made/orvitel-*-win64.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "no single orvitel-<version>-win64.zip"
zip=${zips[0]}
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "GpsSettings.ini ReadMe.txt orvitel-nmea.exe orvitel-srt.exe orvitel-track.exe orvitel.exe " ] ||
  fail "the zip holds: $listed"
echo "ok   $(basename "$zip"): $(stat -c %s "$zip") bytes, $listed"

mkdir app
unzip -q "$zip" -d app
[ "$(grep -c $'[^\r]$' app/ReadMe.txt)" -eq 0 ] || fail "ReadMe.txt has lines without CR LF"
bash "$here/shipped-settings.sh" app/orvitel.exe app/GpsSettings.ini "$@"

# Only the track folder changes.
cd app
sed -i 's/^GpsDataDir=\r$/GpsDataDir=track\r/' GpsSettings.ini
[ "$(diff <(unzip -p "../$zip" GpsSettings.ini) GpsSettings.ini | grep -c '^[<>] GpsDataDir=')" -eq 2 ] &&
  [ "$(diff <(unzip -p "../$zip" GpsSettings.ini) GpsSettings.ini | grep -c '^[<>]')" -eq 2 ] ||
  fail "not the GpsDataDir line alone changed"
mkdir track
# A record every second from 13:44:40.4, seen at .9 once the 1.5 s shift applies.
"$@" ./orvitel-track.exe drive track/ 2024-05-17T13:44:40.400 120 >/dev/null

# Video-file mode, VideoFileLength 0: one entry, which the first record ends.
timeout 60 "$@" ./orvitel.exe CAM1_240517_134501_250.avi || fail "orvitel.exe failed"
printf '1\r\n00:00:00,001 --> 00:00:00,650\r\n\r\n\r\n\r\n' | cmp - CAM1_240517_134501_250.srt ||
  fail "orvitel.exe wrote another SRT file"
grep -q "$(printf 'Записано 1 элементов' | iconv -f UTF-8 -t CP1251)" GpsLog.txt ||
  fail "no report in the log"
echo "ok   orvitel.exe CAM1_240517_134501_250.avi"

mkdir videos
ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=25" -t 3.4 -c:v mpeg4 \
  videos/CAM2_240517_134510_500.mp4
ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=25" -t 2.6 -c:v mpeg4 \
  videos/CAM3_240517_134530_000.avi
status=0
timeout 120 "$@" ./orvitel-srt.exe videos >out 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "orvitel-srt.exe exit status $status"
for video in videos/CAM2_240517_134510_500.mp4 videos/CAM3_240517_134530_000.avi; do
  srt="${video%.*}.srt"
  [ -f "$srt" ] || fail "no $srt"
  length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$video" |
    awk '{ ms = int($1 * 1000 + 0.5); print int((ms + 999) / 1000) }')
  # Entries, entries whose text is not empty, and the last one's start (less
  # its 1 ms) and end.
  read -r count texts start end < <(tr -d '\r' <"$srt" | awk -F' --> ' '
    t { t = 0; if ($0 != "") x++ }
    / --> / { n++; t = 1; split($1, a, /[:,]/); split($2, b, /[:,]/)
      s = ((a[1] * 60 + a[2]) * 60 + a[3]) * 1000 + a[4] - 1
      e = ((b[1] * 60 + b[2]) * 60 + b[3]) * 1000 + b[4] }
    END { print n, x + 0, s, e }')
  [ "$texts" -eq 0 ] || fail "$srt: texts from empty templates"
  [ "$start" -le $((length * 1000)) ] && [ "$end" -gt $((length * 1000)) ] ||
    fail "$srt: last entry $start-$end ms does not pass $length s"
  name=$(basename "$video")
  tr -d '\r' <out | grep -Eq "videos.$name: $count entries, [1-9][0-9]* with GPS data \(length $length s, the video.s\); Text[23] in \[OutPut\] is empty, so every entry is blank$" ||
    fail "no line for $name with $count entries and GPS data"
  echo "ok   orvitel-srt.exe $name: $count entries, length $length s"
done
tr -d '\r' <out | grep -qx "videos: 2; written 2, kept 0, skipped 0, failed 0" || fail "summary"
