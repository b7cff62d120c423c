#!/usr/bin/env bash
# Usage: sidecars.sh <orvitel> <orvitel-track> <orvitel-srt> <screenshot.png> [runner...]
# The five sidecars of one clip, written by orvitel-srt --formats and by the
# program's video-file mode (under the runner: Wine for the Windows build),
# read back on the host by the programs their users read them with:
# ffprobe and ffmpeg (the .vtt and .ass against the .srt), ffmpeg's
# subtitles filter (libass draws the .ass onto the clip's picture), headless
# Chromium (a <video> with the .vtt as its <track>), GPSBabel and gpxpy (the
# .gpx) and Python's csv (the .csv), all in sidecars_check.py. Also: the
# clip's track is the export of the video's span; the default writes the
# SRT file alone, byte for byte the one written beside the others; the ASS
# picture is the frame size each container states; keep and --force per file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"
program=$1
track_tool=$2
srt_tool=$3
screenshot=$4
shift 4
# Debian's interpreter: python3-gpxpy is installed for it.
python=/usr/bin/python3
need ffmpeg ffprobe gpsbabel chromium "$python"
in_work "$program" "$track_tool" "$srt_tool"
trap '[ -n "${SIDECARS_KEEP:-}" ] || rm -rf "$work"' EXIT; echo "work: $work"
exe="./$(basename "$program")"
tool="./$(basename "$track_tool")"
srt="./$(basename "$srt_tool")"
export LANG=en_US.UTF-8 LC_ALL=
shows=(GpsLog.txt)

# GpsTimeShift (0 unless given): the records of the video's span are those
# of the day files that much later. The template holds what WebVTT and ASS
# must escape.
settings() {
  printf '[GPS]\r\nPort=99\r\n[OutPut]\r\nText2=%%Speed%% км/ч <%%Heading%%°> & {%%GPSTime%%} -->\r\n[General]\r\nLogFile=GpsLog.txt\r\nGpsDataDir=track\r\nGpsTimeShift=%s\r\nVideoFileLength=30\r\n%s' "${2:-0}" "$1" |
    iconv -f UTF-8 -t CP1251 >GpsSettings.ini
}

# Two runs with a 15 s stop between them inside the clip's 30 s: two segments.
mkdir track
"$@" "$tool" drive track/ 2024-05-17T13:44:50.400 20 1000 pos=55.7558,37.6173 >/dev/null
"$@" "$tool" drive track/ 2024-05-17T13:45:25.000 20 1000 pos=55.7612,37.6301 >/dev/null
video=CAM2_240517_134501_250
ffmpeg -v error -f lavfi -i testsrc=size=640x360:rate=10:duration=30 -c:v libvpx -b:v 200k "$video.webm" ||
  fail "ffmpeg could not make the test video"

# orvitel-srt writes all five; the program's video-file mode, the same bytes.
settings ""
"$@" "$srt" --formats srt,vtt,ass,gpx,csv "$video.webm" >tool.out || fail "orvitel-srt failed: $(cat tool.out)"
line=$(grep "^1/1 " tool.out)
for ext in srt vtt ass gpx csv; do
  [ -s "$video.$ext" ] || fail "no $video.$ext"
  case "$line" in *"$video.$ext"*) ;; *) fail "the video's line does not name $video.$ext: $line" ;; esac
done
mkdir tool
cp "$video".{srt,vtt,ass,gpx,csv} tool/
rm "$video".{srt,vtt,ass,gpx,csv}
settings $'SubtitleFormats=srt,vtt,ass,gpx,csv\r\n'
timeout 60 "$@" "$exe" "$video.webm" || fail "video-file mode failed"
for ext in srt vtt ass gpx csv; do
  cmp "$video.$ext" "tool/$video.$ext" || fail "the program and orvitel-srt differ in the .$ext"
done
grep -q "SubtitleFormats=srt,vtt,ass,gpx,csv" GpsLog.txt || fail "no SubtitleFormats line in the log"

# The default writes the SRT file alone, the same bytes.
mkdir default
(cd default && cp ../GpsSettings.ini . && ln -s ../track track)
settings ""
cp GpsSettings.ini default/
(cd default && timeout 60 "$@" "../$exe" "$video.webm") || fail "video-file mode failed by default"
[ "$(ls default | grep -c "^$video")" -eq 1 ] || fail "the default wrote more than the SRT: $(ls default)"
cmp "default/$video.srt" "$video.srt" || fail "the default SRT differs from the one written with the others"

# The clip's track is the export of the video's span, both ends included.
"$@" "$tool" export --gpx --from "2024-05-17 13:45:01.250" --to "2024-05-17 13:45:31.250" -o span.gpx track/
"$@" "$tool" export --csv --from "2024-05-17 13:45:01.250" --to "2024-05-17 13:45:31.250" -o span.csv track/
cmp "$video.gpx" span.gpx || fail "the clip's GPX is not the export of its span"
cmp "$video.csv" span.csv || fail "the clip's CSV is not the export of its span"
# With the default shift the span takes the records 1.5 s later, as stored.
mkdir shifted
(cd shifted && ln -s ../track track && cp "../$video.webm" . && settings "" 1500 &&
  "$@" "../$srt" --settings GpsSettings.ini --formats csv "$video.webm" >/dev/null)
"$@" "$tool" export --csv --from "2024-05-17 13:45:02.750" --to "2024-05-17 13:45:32.750" -o span-shifted.csv track/
cmp "shifted/$video.csv" span-shifted.csv || fail "with GpsTimeShift the clip's CSV is not the export of its span"
gpsbabel -t -i gpx -f "$video.gpx" -o unicsv,utc=0 -F babel.csv || fail "GPSBabel cannot read the clip's GPX"

"$python" "$here/sidecars_check.py" "$video" "$screenshot" || fail "a reader disagrees"

# Keep and --force per file: an existing .vtt is kept, the rest written.
echo "mine" >"$video.vtt"
rm "$video.ass"
"$@" "$srt" --formats vtt,ass "$video.webm" >keep.out || fail "orvitel-srt failed: $(cat keep.out)"
[ "$(cat "$video.vtt")" = mine ] || fail "an existing .vtt was replaced without --force"
[ -s "$video.ass" ] || fail "the missing .ass was not written beside the kept .vtt"
grep -q "wrote $video.ass; kept the existing $video.vtt (--force replaces it)" keep.out ||
  fail "the line does not say which was kept: $(cat keep.out)"
"$@" "$srt" --formats vtt,ass "$video.webm" | grep -q "written 0, kept 1" || fail "all kept is not a kept video"
"$@" "$srt" --force --formats vtt "$video.webm" >force.out
cmp "$video.vtt" "tool/$video.vtt" || fail "--force did not replace the .vtt"
grep -q "wrote $video.vtt (replaced $video.vtt)" force.out || fail "no replaced note: $(cat force.out)"

# The ASS picture is the frame size the container states, in each container.
for container in avi:320x240:mpeg4 mp4:480x272:libx264 mkv:800x448:mpeg4; do
  IFS=: read -r ext size codec <<<"$container"
  ffmpeg -v error -f lavfi -i "testsrc=size=$size:rate=5:duration=2" -c:v "$codec" "$video.$ext"
  "$@" "$srt" --force --formats ass "$video.$ext" >/dev/null
  grep -q "^PlayResX: ${size%x*}"$'\r'"$" "$video.ass" && grep -q "^PlayResY: ${size#*x}"$'\r'"$" "$video.ass" ||
    fail "the .ass of the $ext is not $size: $(grep PlayRes "$video.ass")"
  rm "$video.$ext"
done
: >"$video.avi"
"$@" "$srt" --force --formats ass "$video.avi" >/dev/null
grep -q $'^PlayResX: 1920\r$' "$video.ass" || fail "a video without a frame size is not 1920x1080"
echo "ok: $line"
