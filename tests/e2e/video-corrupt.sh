#!/usr/bin/env bash
# Usage: video-corrupt.sh <orvitel> <orvitel-track> [runner...]
# Video-file mode over a day with one record whose speed no subtitle can show:
# the SRT file must still cover the whole video, that record's entries show
# no data, and the log counts the record.
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
program=$1
track_tool=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$program" "$work/"
cp "$track_tool" "$work/"
exe="$work/$(basename "$program")"
tool="$work/$(basename "$track_tool")"
printf '[GPS]\r\nPort=99\r\n[OutPut]\r\nText2=%%tSpeed%% km/h\r\n[General]\r\nLogLevel=10\r\nLogFile=GpsLog.txt\r\nGpsDataDir=track\r\nGpsTimeShift=0\r\nVideoFileLength=5\r\n' \
  >"$work/GpsSettings.ini"

cd "$work"
mkdir track
for sample in "01.500 10" "02.500 1e300" "03.500 30" "04.500 40"; do
  read -r second speed <<<"$sample"
  LANG=en_US.UTF-8 "$@" "$tool" add track/ "2024-05-17T13:45:$second" "$speed" 4 -180
done

shows=(GpsLog.txt)

status=0
LANG=en_US.UTF-8 LC_ALL= timeout 60 "$@" "$exe" CAM2_240517_134501_000.avi || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -f CAM2_240517_134501_000.srt ] || fail "no SRT file written"
# The video's last second, with the last record; the corrupt record's
# entries between the first and the third record show no speed.
expected=$(printf '%s\r\n' \
  "3" "00:00:01,001 --> 00:00:01,500" "10 km/h" "" "" \
  "4" "00:00:01,501 --> 00:00:02,000" " km/h" "" "" \
  "5" "00:00:02,001 --> 00:00:02,500" " km/h" "" "" \
  "6" "00:00:02,501 --> 00:00:03,000" "30 km/h" "" "" \
  "7" "00:00:03,001 --> 00:00:03,500" "30 km/h" "" "" \
  "8" "00:00:03,501 --> 00:00:04,000" "40 km/h" "" "" \
  "9" "00:00:04,001 --> 00:00:05,000" "40 km/h" "" "" \
  "10" "00:00:05,001 --> 00:00:06,000" " km/h" "" "" | base64 -w0)
actual=$(tail -c +"$(($(grep -abo $'^3\r$' CAM2_240517_134501_000.srt | head -n 1 | cut -d: -f1) + 1))" \
  CAM2_240517_134501_000.srt | base64 -w0)
[ "$actual" = "$expected" ] || {
  echo "--- written:"; cat -A CAM2_240517_134501_000.srt
  fail "the SRT does not cover the video as expected"
}
for line in 'Записей, которые не удалось показать: 1' 'Записано 10 элементов. Из них 6 содержат GPS данные'; do
  grep -qF "$(printf '%s' "$line" | iconv -f UTF-8 -t CP1251)" GpsLog.txt || fail "no '$line' in the log"
done
echo "ok"
