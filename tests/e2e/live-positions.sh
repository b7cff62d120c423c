#!/usr/bin/env bash
# A drive with positions, fed at receiver pace through a pty, recorded by the
# built program with RecordPosition=1 and the talkers given; then the day file
# is read back in the documented layout and the export, validated against the
# GPX 1.1 schema and read with gpxpy, is compared with the capture's positions.
# Then the SRT file of a video taken during the drive, with a template of
# %Latitude% and %Longitude%, is written by the program in video-file mode and
# by the SRT tool; both must show the day file's positions in turn.
# An orvitel.exe runs under Wine behind a COM port (the environment
# scripts/test.sh sets up), with its tools under the runner given.
#   live-positions.sh PROGRAM TRACK_TOOL SRT_TOOL CAPTURE TALKERS GPX_SCHEMA [RUNNER...]
# With ORVITEL_KEEP_GPX=FILE the export is kept there.
set -euo pipefail
program=$1
track_tool=$2
srt_tool=$3
capture=$4
talkers=$5
schema=$6
runner=("${@:7}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvitel-positions.XXXXXX")
. "$here/e2e-lib.sh"
. "$here/drive-lib.sh"

cleanup() {
  local rc=$?
  end_drive $rc "$work"
  rm -rf "$work"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for tool in socat xmllint python3; do
  command -v $tool >/dev/null || fail "missing $tool: run scripts/setup.sh"
done

pty_pair "$work"

mkdir "$work/track"
cp "$program" "$work/"
exe="$work/$(basename "$program")"
if [[ $program == *.exe ]]; then
  : "${WINEPREFIX:?WINEPREFIX must be set}"
  . "$here/../../cmake/wine-env.sh"
  export ORVITEL_NO_ERROR_BOX=1
  com_port=43  # apart from the ports other tests link
  com_link="$WINEPREFIX/dosdevices/com$com_port"
  ln -sfn "$work/gps" "$com_link"
  port=$com_port
  track_dir=$(wine winepath -w "$work/track" 2>/dev/null | tr -d '\r')\\
else
  port=$work/gps
  track_dir=$work/track/
fi
# settings VIDEO_SECONDS
settings() {
  printf '[GPS]\r\nPort=%s\r\nSpeed=4800\r\nRecordPosition=1\r\nRmcTalkers=%s\r\nWeekRollover=0\r\n[OutPut]\r\nText1=%%Latitude%% %%Longitude%%\r\n[General]\r\nLogLevel=10\r\nLogFile=GpsLog.txt\r\nGpsDataDir=%s\r\nVideoFileLength=%s\r\n' \
    "$port" "$talkers" "$track_dir" "$1" >"$work/GpsSettings.ini"
}
settings 0

record_drive "$work" "./$(basename "$program")" "$capture"

ls "$work/track/"*.gpsdat >/dev/null 2>&1 || fail "no day file after a drive of $(cat "$work/fed.txt") epochs"
# A drive across local midnight has two day files; records are back to back
# in a day file, so the checks read both as one, in date order.
day_file="$work/drive.gpsdat"
cat "$work/track/"*.gpsdat >"$day_file"
cp "$track_tool" "$work/"
(cd "$work" && "${runner[@]}" "./$(basename "$track_tool")" export --gpx -o drive.gpx track) ||
  fail "the export failed"
xmllint --noout --nonet --schema "$schema" "$work/drive.gpx" || fail "the GPX does not validate"
"$here/positions_check.py" "$capture" "$talkers" "$day_file" "$work/drive.gpx"
[ -z "${ORVITEL_KEEP_GPX:-}" ] || cp "$work/drive.gpx" "$ORVITEL_KEEP_GPX"

read -r video seconds < <("$here/srt_positions_check.py" video "$day_file")
settings "$seconds"
rm -f "$work/GpsLog.txt"
if [[ $program == *.exe ]]; then
  (cd "$work" && timeout 60 wine "./$(basename "$exe")" "$video") || fail "video-file mode failed"
else
  (cd "$work" && timeout 60 "$exe" "$video") || fail "video-file mode failed"
fi
[ -f "$work/${video%.*}.srt" ] || fail "video-file mode wrote no SRT file for $video"
mkdir "$work/videos"
: >"$work/videos/$video"
cp "$srt_tool" "$work/"
(cd "$work" && "${runner[@]}" "./$(basename "$srt_tool")" --settings GpsSettings.ini \
  --length "$seconds" videos) || fail "the SRT tool failed"
"$here/srt_positions_check.py" check "$capture" "$talkers" "$day_file" "$work/${video%.*}.srt" \
  "$work/videos/${video%.*}.srt"
