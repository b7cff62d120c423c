#!/usr/bin/env bash
# Usage: srt-batch.sh <orvitel-track> <orvitel-srt> [runner...]
# orvitel-srt over a folder of real videos, made by ffmpeg on the host at
# test time in each container, with one name that does not decode and one
# file whose header is cut off. Checks the progress lines, the summary, the
# exit status, and that each SRT file runs to the video's duration (ffprobe's)
# rounded up to whole seconds: its last entry is the one that passes it, as
# the writer ends every run. Then a second run that keeps every file, and a
# run that fails for one video and a missing path. Then what a wildcard
# names beside a video, two videos that share an SRT file, and the reasons
# for subtitles without GPS data.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"
track_tool=$1
srt_tool=$2
shift 2
need ffmpeg ffprobe
in_work "$track_tool" "$srt_tool"
tool="./$(basename "$track_tool")"
srt="./$(basename "$srt_tool")"
export LANG=en_US.UTF-8 LC_ALL=
shows=(out err)
# Output as the checks read it: no CR, and the Windows build's separator as "/".
clean() { tr -d '\r' | tr '\\' '/'; }

mkdir track videos videos/more
# A record every second from 13:44:40.4, seen at .9 once the 1.5 s shift applies.
"$@" "$tool" drive track/ 2024-05-17T13:44:40.400 130 >/dev/null
# Each template begins with the speed, which shows "---" without GPS data.
printf '[GPS]\r\nPort=99\r\n[OutPut]\r\nText1=%%Speed%% км/ч\r\nText2=%%Speed%% %%Heading%%°\r\nText3=%%Speed%% %%GPSTime%%\r\nText4=%%Speed%% %%GpsStatus%%\r\nText5=%%Speed%% пятая\r\nText6=%%Speed%% %%GPSDate%%\r\n[General]\r\nGpsDataDir=track\r\nVideoFileLength=5\r\n' |
  iconv -f UTF-8 -t CP1251 >GpsSettings.ini

# name, seconds, ffmpeg options. Lengths stay clear of whole seconds, so that
# a frame's difference between two readers cannot change the rounding.
cases=(
  "CAM1_240517_134501_250.mp4|3.4|-c:v mpeg4"
  "CAM2_240517_134510_000.avi|2.6|-c:v mpeg4"
  "CAM3_240517_134520_500.mov|1.4|-c:v mpeg4"
  "CAM4_240517_134530_999.mkv|2.2|-c:v mpeg4"
  "CAM6_240517_134550_750.WEBM|1.6|-c:v libvpx -deadline realtime -f webm"
  "holiday.mp4|1.4|-c:v mpeg4"
  "more/CAM7_240517_134600_000.mp4|1.4|-c:v mpeg4"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name seconds options <<<"$c"
  # shellcheck disable=SC2086 # the options are words
  ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=25" -t "$seconds" $options \
    "videos/$name"
done
# The header comes first and is cut off: no duration to be read.
ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=25" -t 2.6 -c:v mpeg4 \
  -movflags +faststart whole.mp4
head -c 200 whole.mp4 >videos/CAM5_240517_134540_100.mp4
echo "not a video" >videos/notes.txt

# The settings file beside the tool is found without --settings.
status=0
"$@" "$srt" videos >out 2>err || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
mapfile -t lines < <(clean <out)

expected=(
  "CAM1_240517_134501_250.mp4"
  "CAM2_240517_134510_000.avi"
  "CAM3_240517_134520_500.mov"
  "CAM4_240517_134530_999.mkv"
  "CAM5_240517_134540_100.mp4"
  "CAM6_240517_134550_750.WEBM"
  "holiday.mp4"
)
total=${#expected[@]}
[ ${#lines[@]} -eq $((total + 2)) ] || fail "${#lines[@]} lines for $total videos, a settings line and a summary"
[[ ${lines[0]} == "settings: "*GpsSettings.ini ]] || fail "first line: ${lines[0]}"
[ "${lines[$((total + 1))]}" = "videos: $total; written 6, kept 0, skipped 1, failed 0" ] ||
  fail "summary: ${lines[$((total + 1))]}"
[ ! -s err ] || fail "unexpected messages on standard error"

# The last entry's start (less its 1 ms) and end in ms, the count of
# entries and of those with GPS data.
entries() {
  tr -d '\r' <"$1" | awk -F' --> ' 'text { text = 0; if (!/^---/) d++ }
    / --> / {
      n++; text = 1; split($1, a, /[:,]/); split($2, b, /[:,]/)
      s = ((a[1] * 60 + a[2]) * 60 + a[3]) * 1000 + a[4] - 1
      e = ((b[1] * 60 + b[2]) * 60 + b[3]) * 1000 + b[4] }
    END { print s, e, n, d }'
}

for i in "${!expected[@]}"; do
  name=${expected[$i]}
  line=${lines[$((i + 1))]}
  prefix="$((i + 1))/$total videos/$name: "
  [[ $line == "$prefix"* ]] || fail "line $((i + 1)): $line"
  if [ "$name" = holiday.mp4 ]; then
    [[ $line == *"skipped, the name does not decode"* ]] || fail "not skipped: $line"
    [ ! -e videos/holiday.srt ] || fail "an SRT file for a name that does not decode"
    continue
  fi
  srt_file="videos/${name%.*}.srt"
  [ -f "$srt_file" ] || fail "no $srt_file"
  if [[ $name == CAM5_* ]]; then
    length=5
    [[ $line == *"(length 5 s from VideoFileLength: the video does not tell its duration); --length SECONDS or VideoFileLength sets the length" ]] ||
      fail "no fallback on the line: $line"
  else
    duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "videos/$name")
    length=$(awk -v d="$duration" 'BEGIN { ms = int(d * 1000 + 0.5); print int((ms + 999) / 1000) }')
    [[ $line == *"(length $length s, the video's)" ]] || fail "ffprobe says $duration s: $line"
  fi
  read -r start end count with_data < <(entries "$srt_file")
  [ "$with_data" -gt 0 ] || fail "$srt_file: no entry with GPS data"
  [[ $line == *": $count entries, $with_data with GPS data ("* ]] ||
    fail "$srt_file has $count entries, $with_data with GPS data: $line"
  [ "$start" -le $((length * 1000)) ] && [ "$end" -gt $((length * 1000)) ] &&
    [ "$end" -le $((length * 1000 + 1000)) ] ||
    fail "$srt_file: last entry $start-$end ms does not pass $length s"
  echo "ok   $name: $count entries, length $length s, last entry ends at $end ms"
done
[ ! -e videos/more/CAM7_240517_134600_000.srt ] || fail "a subfolder was entered"
[ ! -e videos/notes.srt ] || fail "a file that is no video was taken"

python3 "$here/srt_reader_check.py" videos/*.srt

# Again: every SRT file is kept as it is, and that is no failure.
mkdir before
cp videos/*.srt before/
status=0
"$@" "$srt" videos >out 2>err || status=$?
[ "$status" -eq 0 ] || fail "exit status $status when every SRT file is kept"
[ "$(clean <out | grep -c 'kept the existing .*\.srt (--force replaces it)$')" -eq 6 ] ||
  fail "not six kept"
clean <out | grep -qx "videos: $total; written 0, kept 6, skipped 1, failed 0" || fail "summary when kept"
for f in before/*.srt; do cmp "$f" "videos/$(basename "$f")" || fail "$f was changed"; done

# An SRT file that cannot be written, and a path that is not there: both
# named, the run goes on, exit status 1.
mkdir blocked blocked/CAM1_240517_134501_250.srt
cp videos/CAM1_240517_134501_250.mp4 videos/CAM2_240517_134510_000.avi blocked/
status=0
"$@" "$srt" --force --settings GpsSettings.ini nowhere blocked >out 2>err || status=$?
[ "$status" -eq 1 ] || fail "exit status $status with a failure"
clean <err | grep -q "nowhere" || fail "the missing path is not named"
clean <err | grep -q "^1/2 blocked/CAM1_240517_134501_250.mp4: failed: .*CAM1_240517_134501_250.srt" ||
  fail "the failure does not name the file"
clean <out | grep -q "^2/2 blocked/CAM2_240517_134510_000.avi: .* entries" || fail "the run did not go on"
clean <out | grep -qx "videos: 2; written 1, kept 0, skipped 0, failed 1; paths not found: 1" ||
  fail "summary with a failure"
echo "ok   kept, failed and missing paths"

# A wildcard names the video's SRT file too: that file is no video, and the
# video's SRT is the one it makes alone.
mkdir wild
cp videos/CAM1_240517_134501_250.mp4 videos/CAM1_240517_134501_250.srt wild/
status=0
"$@" "$srt" --force wild/CAM1_* >out 2>err || status=$?
[ "$status" -eq 0 ] || fail "exit status $status with a file that is no video"
clean <out | grep -qx "wild/CAM1_240517_134501_250.srt: skipped, not a video (avi, mp4, mov, mkv or webm)" ||
  fail "no line for the file that is no video"
clean <out | grep -q "; not videos: 1$" || fail "the summary does not count it"
cmp wild/CAM1_240517_134501_250.srt videos/CAM1_240517_134501_250.srt ||
  fail "the SRT file is not the video's"
# CAM1_X.mkv beside CAM1_X.mp4: the second says whose SRT file it would be.
cp videos/CAM4_240517_134530_999.mkv wild/CAM1_240517_134501_250.mkv
"$@" "$srt" --force wild >out 2>err || fail "a shared SRT file is no failure"
clean <out | grep -qx "2/2 wild/CAM1_240517_134501_250.mp4: skipped, its SRT file CAM1_240517_134501_250.srt is the one of wild/CAM1_240517_134501_250.mkv above" ||
  fail "the second video of one SRT file"
echo "ok   a file that is no video, two videos of one SRT file"

# No GPS data, and why: the folder not set, not there, no day file then.
mkdir plain empty
cp videos/CAM1_240517_134501_250.mp4 plain/
cp videos/CAM1_240517_134501_250.mp4 plain/CAM1_240520_134501_250.mp4
for dir in "" nowhere; do
  sed "s|^GpsDataDir=.*|GpsDataDir=$dir|" GpsSettings.ini >nodata.ini
  "$@" "$srt" --force --settings nodata.ini plain/CAM1_240517_134501_250.mp4 >out 2>err ||
    fail "no GPS data is no failure"
  if [ -z "$dir" ]; then reason="GpsDataDir is not set"; else reason="the track folder nowhere (GpsDataDir) does not exist"; fi
  clean <out | grep -q "0 with GPS data (.*; no GPS data: $reason" || fail "no reason: $reason"
  clean <out | grep -q "; without GPS data: 1 (the video's line says why)$" || fail "no count of it"
done
"$@" "$srt" --force plain/CAM1_240520_134501_250.mp4 empty >out 2>err || fail "exit status"
clean <out | grep -q "no GPS data: the track folder track has no day file for the video's time (2024-05-20.gpsdat)" ||
  fail "no reason for a day without a track file"
clean <out | grep -qx "empty: no video files (avi, mp4, mov, mkv or webm) in this folder" ||
  fail "a folder without videos is not named"
# A name that does not decode says which part.
cp videos/CAM1_240517_134501_250.mp4 plain/CAM9_240517_134501_250.mp4
cp videos/CAM1_240517_134501_250.mp4 plain/CAM1_240230_134501_250.mp4
cp videos/CAM1_240517_134501_250.mp4 plain/CAM1_240517_246001_250.mp4
"$@" "$srt" plain >out 2>err || fail "exit status"
for reason in "CAM9_240517_134501_250.mp4: skipped, the name does not decode: the camera after CAM is not 1 to 8" \
  "CAM1_240230_134501_250.mp4: skipped, the name does not decode: there is no date 240230" \
  "CAM1_240517_246001_250.mp4: skipped, the name does not decode: there is no time 246001_250"; do
  clean <out | grep -qF "$reason" || fail "no reason: $reason"
done
echo "ok   reasons for no GPS data and for names that do not decode"
