#!/usr/bin/env bash
# Usage: tool-names.sh <orvitel-track> <orvitel-srt> <orvitel-nmea> <nmea capture> runner...
# The Windows tools as a user of a Russian system types them: wildcards the
# tool expands itself (cmd.exe leaves them), a folder named with a letter
# code page 1251 lacks ("Vidéo"), output redirected to a file (UTF-8 bytes)
# and shown on a console (Wine's console on a pty, which shows what the
# console's wide interface got).
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
[ $# -ge 5 ] || { echo "usage: $0 <orvitel-track> <orvitel-srt> <orvitel-nmea> <capture> runner..."; exit 2; }
track_tool=$1 srt_tool=$2 nmea_tool=$3 capture=$(realpath "$4")
shift 4
need ffmpeg
in_work "$track_tool" "$srt_tool" "$nmea_tool"
track="./$(basename "$track_tool")" srt="./$(basename "$srt_tool")" nmea="./$(basename "$nmea_tool")"
# Wine's ANSI code page is then 1251 and the console's 866.
export LANG=ru_RU.UTF-8 LC_ALL=
shows=(out err)
contains() { grep -qF -- "$2" "$1"; }

mkdir Треки Vidéo "My Vidéo"
"$@" "$track" drive 'Треки\' 2024-05-17T13:44:40.400 60 pos=55.75,37.61 >/dev/null
# The track folder's name in the settings file is in the program's code page.
printf '[OutPut]\r\nText2=%%Speed%% км/ч\r\nText3=%%Speed%%\r\n[General]\r\nGpsDataDir=Треки\\\r\nVideoFileLength=3\r\n' |
  iconv -f UTF-8 -t CP1251 >GpsSettings.ini
video() { ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=25" -t 1.4 -c:v mpeg4 "$1"; }
video Vidéo/CAM2_240517_134450_000.mp4
video Vidéo/CAM2_240517_134455_000.mp4
video Vidéo/CAM3_240517_134450_000.mp4
video "My Vidéo/CAM2_240517_134500_000.mp4"
echo "not a video" >Vidéo/notes.txt

# A pattern with a folder, and one that matches nothing, which is named as typed.
status=0
"$@" "$srt" 'Vidéo\CAM2_*' 'Vidéo\CAM9_*' >out 2>err || status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a pattern that matches nothing"
# The video's own length, 1.4 s rounded up: its duration was read through its name.
grep -qF '1/2 Vidéo\CAM2_240517_134450_000.mp4: ' out && grep -F '1/2 ' out | grep -qF 'length 2 s' ||
  fail "the first CAM2 video, with its length"
grep -F '1/2 ' out | grep -q ' [1-9][0-9]* with GPS data' || fail "the records of the track folder"
contains out '2/2 Vidéo\CAM2_240517_134455_000.mp4: ' || fail "the second CAM2 video"
contains err "orvitel-srt: Vidéo\\CAM9_*: no such video file" || fail "the pattern that matches nothing"
for srt_file in Vidéo/CAM2_240517_134450_000.srt Vidéo/CAM2_240517_134455_000.srt; do
  [ -f "$srt_file" ] || fail "no $srt_file"
  iconv -f CP1251 -t UTF-8 "$srt_file" | grep -q ' км/ч' || fail "$srt_file lacks its template's text"
done
[ ! -e Vidéo/CAM3_240517_134450_000.srt ] || fail "CAM3 does not match CAM2_*"

# A pattern in the current folder; a quoted folder with a space, no wildcard.
rm Vidéo/*.srt
(cd Vidéo && "$@" "../$srt" --settings '..\GpsSettings.ini' '*.mp4') >out 2>err ||
  fail "*.mp4 in the current folder"
for n in '1/3 CAM2_240517_134450_000.mp4' '2/3 CAM2_240517_134455_000.mp4' '3/3 CAM3_240517_134450_000.mp4'; do
  contains out "$n: " || fail "*.mp4: no line $n"
done
"$@" "$srt" 'My Vidéo' >out 2>err || fail "a quoted folder"
contains out '1/1 My Vidéo\CAM2_240517_134500_000.mp4: ' || fail "the quoted folder's video"
[ -f "My Vidéo/CAM2_240517_134500_000.srt" ] || fail "no SRT file in the quoted folder"
# Quoted, a wildcard is a character of the name, as in every Windows program.
status=0
"$@" "$srt" 'My Vidéo\CAM2_*' >out 2>err || status=$?
[ "$status" -eq 1 ] && contains err 'My Vidéo\CAM2_*: no such video file' ||
  fail "a quoted wildcard is not expanded"

# The console: every character shows, the program's Russian text too (a value
# the settings message quotes).
printf '[General]\r\nGpsDataDir=Треки\\\r\nSrtEncoding=утф8\r\n' | iconv -f UTF-8 -t CP1251 >Bad.ini
runner=$(printf '%q ' "$@")
script -qec "stty cols 200; $runner $srt --force --settings Bad.ini 'Vidéo\\CAM2_*'" /dev/null \
  </dev/null >tty.raw || true
# What the terminal shows: cursor moves made spaces, other sequences dropped.
perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\e\][^\a]*\a//g; s/\r//g' \
  tty.raw >out
contains out ' Vidéo\CAM2_240517_134450_000.mp4: ' || fail "the console shows the folder's name"
contains out 'Vidéo\CAM2_240517_134450_000.srt: skipped, not a video' || fail "an SRT file CAM2_* names is left alone"
contains out "'утф8'" || fail "the console shows the Russian value"

# A text for the track is stored in the program's code page, as it always was.
"$@" "$track" add 'Треки\' 2024-05-18T10:00:00.000 12.5 4 -180 '1=Привет' >/dev/null
"$@" "$track" dump 'Треки\2024-05-18.gpsdat' >out 2>err || fail "dump of the added record"
grep -qF " 1:$(printf 'Привет' | iconv -f UTF-8 -t CP1251)" out || fail "the text is stored in CP1251"

# The other tools: a file written into the folder, a capture read from it.
"$@" "$track" export --gpx -o 'Vidéo\day.gpx' 'Треки\' >out 2>err || fail "export into Vidéo"
[ "$(gpsbabel -t -i gpx -f Vidéo/day.gpx -o unicsv -F - | tail -n +2 | wc -l)" -eq 60 ] ||
  fail "GPSBabel reads 60 points from Vidéo/day.gpx"
cp "$capture" Vidéo/capture.nmea
"$@" "$nmea" 'Vidéo\capture.nmea' >out 2>err || fail "a capture in Vidéo"
grep -q '^RMC ' out || fail "the capture's sentences"
status=0
"$@" "$nmea" 'Vidéo\none.nmea' >out 2>err || status=$?
[ "$status" -eq 2 ] && contains err 'cannot open Vidéo\none.nmea' || fail "a capture that is not there"
echo "ok"
