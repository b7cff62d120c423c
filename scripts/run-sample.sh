#!/usr/bin/env bash
# The program's main job on the shipped sample: set up, build, and write the
# subtitles of samples/CAM2_240517_134501_250.avi from the sample track files.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
# The program and every tool the README goes on to describe.
cmake --build --preset default --target orvitel orvitel-srt orvitel-track orvitel-nmea

# The program reads its settings from beside itself.
program=build/default/src/orvitel
cp samples/GpsSettings.ini "$(dirname "$program")/GpsSettings.ini"
rm -f samples/CAM2_240517_134501_250.srt samples/GpsLog.txt

"$program" samples/CAM2_240517_134501_250.avi

echo "== samples/CAM2_240517_134501_250.srt (first entries, shown as UTF-8)"
# sed reads to the end, where head would stop early and, under pipefail, fail
# the script whenever tr had not finished writing.
iconv -f CP1251 -t UTF-8 samples/CAM2_240517_134501_250.srt | tr -d '\r' | sed -n '1,24p'
echo "== samples/GpsLog.txt (end)"
iconv -f CP1251 -t UTF-8 samples/GpsLog.txt | tr -d '\r' | tail -n 8
