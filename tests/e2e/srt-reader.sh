#!/usr/bin/env bash
# Usage: srt-reader.sh <orvitel> <orvitel-track> <orvitel-srt> [runner...]
# SRT files written by the program's video-file mode and by orvitel-srt, in
# code page 1251 and in UTF-8, read back by libavformat's SRT reader
# (srt_reader_check.py). Also: the UTF-8 file is the code page 1251 file
# after a byte-order mark, converted; orvitel-srt writes the program's bytes
# for the same video and length. ffmpeg runs on the host for both targets.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"
program=$1
track_tool=$2
srt_tool=$3
shift 3
need ffmpeg ffprobe
in_work "$program" "$track_tool" "$srt_tool"
exe="./$(basename "$program")"
tool="./$(basename "$track_tool")"
srt="./$(basename "$srt_tool")"
# Dates and numbers in the texts follow the regional settings: one for all runs.
export LANG=en_US.UTF-8 LC_ALL=
shows=(GpsLog.txt)

settings() {
  printf '[GPS]\r\nPort=99\r\n[OutPut]\r\nText2=%%Speed%% км/ч, курс %%Heading%%° %%GpsStatus%% «%%GPSTime%%»\r\n[General]\r\nLogFile=GpsLog.txt\r\nGpsDataDir=track\r\nVideoFileLength=12\r\n%s' "$1" |
    iconv -f UTF-8 -t CP1251 >GpsSettings.ini
}

mkdir track
"$@" "$tool" drive track/ 2024-05-17T13:44:50.400 60 >/dev/null
video=CAM2_240517_134501_250

# The program, with the default encoding and then with UTF-8.
settings ""
timeout 60 "$@" "$exe" "$video.avi" || fail "video-file mode failed"
mv "$video.srt" program-cp1251.srt
settings $'SrtEncoding=utf-8\r\n'
timeout 60 "$@" "$exe" "$video.avi" || fail "video-file mode failed with SrtEncoding=utf-8"
mv "$video.srt" program-utf-8.srt
grep -q "SrtEncoding=utf-8" GpsLog.txt || fail "no SrtEncoding line in the log"
{ printf '\xEF\xBB\xBF'; iconv -f CP1251 -t UTF-8 program-cp1251.srt; } | cmp - program-utf-8.srt ||
  fail "the UTF-8 file is not the code page 1251 file converted after a byte-order mark"

# orvitel-srt on an empty file, which tells no duration: VideoFileLength
# applies, as in the program. The settings say UTF-8; the option wins.
touch "$video.avi"
for encoding in cp1251 utf-8; do
  timeout 60 "$@" "$srt" --force --encoding "$encoding" "$video.avi" >/dev/null ||
    fail "orvitel-srt failed with --encoding $encoding"
  mv "$video.srt" "tool-$encoding.srt"
  cmp "tool-$encoding.srt" "program-$encoding.srt" ||
    fail "orvitel-srt and the program differ in $encoding"
done

python3 "$here/srt_reader_check.py" program-cp1251.srt program-utf-8.srt tool-cp1251.srt tool-utf-8.srt
