#!/usr/bin/env bash
# Usage: report.sh <orvitel-track> <screenshot.png> [runner...]
# Makes a day with the tool (under the runner: Wine for the Windows build):
# three drives with positions, a 30 s gap between the first two and a lost
# fix before the third; and three videos of two cameras with ffmpeg, one with
# WebVTT and SRT sidecars. The tool writes the day report; headless Chromium
# opens it from the file with the network cut off (report_browser.py) and
# checks what it shows. The screenshot is left for a person to look at.
set -euo pipefail
track_tool=$1
screenshot=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"
python=/usr/bin/python3
need chromium ffmpeg
in_work "$track_tool"
tool="./$(basename "$track_tool")"

mkdir track videos
"$@" "$tool" drive track/ 2024-05-17T13:00:00.000 300 1000 pos=59.93,30.31
"$@" "$tool" drive track/ 2024-05-17T13:05:30.000 200 1000 pos=59.935,30.36
for s in 50 52 54 56 58; do "$@" "$tool" add track/ "2024-05-17T13:08:$s.000" 0 3; done
"$@" "$tool" drive track/ 2024-05-17T13:09:00.000 240 1000 pos=59.94,30.40

video() {  # name seconds [codec options...]
  local name=$1 seconds=$2
  shift 2
  ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=10 -t "$seconds" "$@" "videos/$name"
}
video CAM1_240517_130030_000.mp4 60 -pix_fmt yuv420p
video CAM2_240517_130200_500.mkv 120
video CAM1_240517_130600_000.webm 90 -c:v libvpx -b:v 200k
printf 'WEBVTT\n\n00:00:00.000 --> 00:01:30.000\n59.0 km/h\n' >videos/CAM1_240517_130600_000.vtt
printf '1\r\n00:00:00,000 --> 00:01:30,000\r\n59.0 km/h\r\n' >videos/CAM1_240517_130600_000.srt
: >videos/notes.txt

"$@" "$tool" report --videos videos -o day.html track/ || fail "the report failed"
[ -s day.html ] || fail "no page written"

cat >expected.json <<'JSON'
{"route_runs": 3, "nofix": 1, "plot_points": [300, 200, 240], "cameras": [1, 2, 1],
 "tracks": 1, "start_marked": true, "end_marked": true, "unit": "km/h",
 "no_positions_shown": false,
 "summary": {"sum-with": "740", "sum-without": "5", "sum-first": "2024-05-17 13:00:00",
             "sum-last": "2024-05-17 13:12:59"}}
JSON
"$python" "$here/report_browser.py" day.html --expect expected.json --screenshot "$screenshot"

# The same day without positions: the plot and the videos, and how to record them.
mkdir plain
"$@" "$tool" drive plain/ 2024-05-17T13:00:00.000 120 1000
"$@" "$tool" report --videos videos -o plain.html plain/ || fail "the report without positions failed"
cat >plain.json <<'JSON'
{"route_runs": 0, "nofix": 0, "plot_points": [120], "cameras": [1, 2, 1],
 "no_positions_shown": true, "summary": {"sum-with": "0", "sum-without": "120"}}
JSON
"$python" "$here/report_browser.py" plain.html --expect plain.json

# An input is never written over; the line names the file.
status=0
"$@" "$tool" report -o track/2024-05-17.gpsdat track/ 2>refused.err || status=$?
[ "$status" -eq 1 ] || fail "exit status $status when the output is a day file"
grep -q '2024-05-17.gpsdat' refused.err || fail "the refusal does not name the file: $(cat refused.err)"
status=0
"$@" "$tool" report -o day.html track/ missing.gpsdat 2>missing.err || status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a missing day file"
grep -q 'missing.gpsdat' missing.err || fail "no line names the missing file: $(cat missing.err)"

echo "ok: $(wc -c <day.html) bytes; screenshot in $screenshot"
