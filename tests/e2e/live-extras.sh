#!/usr/bin/env bash
# A drive whose receiver sends GGA beside RMC, fed at receiver pace through a
# pty to the built program, with templates of %Satellites%, %HDOP%,
# %Altitude% and %FixQuality%.
#   extras:  with RecordExtras=1 the day file's records are version 4 and
#            hold the values fed; the SRT files of the program's video-file
#            mode and of orvitel-srt show them (read back by ffprobe and
#            ffmpeg), and the GPX export, validated against the GPX 1.1
#            schema, gives them to GPSBabel and gpxpy; orvitel-track dump
#            shows them.
#   default: with RecordExtras left out, the records are version 3 and the
#            day file, SRT and GPX are those of the same drive without its
#            GGA sentences, but for what holds the PC's clock.
# An orvitel.exe runs under Wine behind a COM port (the environment
# scripts/test.sh sets up), with its tools under the runner given.
#   live-extras.sh MODE PROGRAM TRACK_TOOL SRT_TOOL CAPTURE GPX_SCHEMA COM_PORT [RUNNER...]
set -euo pipefail
mode=$1
program=$2
track_tool=$3
srt_tool=$4
capture=$5
schema=$6
com_port=$7
runner=("${@:8}")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # Debian's, for which python3-gpxpy is installed
work=$(mktemp -d "${TMPDIR:-/tmp}/orvitel-extras.XXXXXX")
run=""
. "$here/e2e-lib.sh"
. "$here/drive-lib.sh"

cleanup() {
  local rc=$?
  end_drive $rc "${run:+$work/$run}"
  rm -rf "$work"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for tool in socat xmllint gpsbabel ffmpeg ffprobe "$python"; do
  command -v "$tool" >/dev/null || fail "missing $tool: run scripts/setup.sh"
done
[ -e "$schema" ] || fail "missing $schema: run scripts/setup.sh"
# Numbers and times in the texts follow the regional settings: one for all runs.
export LANG=en_US.UTF-8 LC_ALL=
cp "$track_tool" "$srt_tool" "$work/"
exe="./$(basename "$program")"
track="./$(basename "$track_tool")"
srt="./$(basename "$srt_tool")"
windows=""
if [[ $program == *.exe ]]; then
  : "${WINEPREFIX:?WINEPREFIX must be set}"
  . "$here/../../cmake/wine-env.sh"
  export ORVITEL_NO_ERROR_BOX=1
  windows=1
  com_link="$WINEPREFIX/dosdevices/com$com_port"
fi

# settings DIR EXTRA_LINES VIDEO_SECONDS: the position keys the latitude
# each entry shows; the capture's dates are older than the program.
settings() {
  local port=$1/gps track_dir=$1/track/
  if [ -n "$windows" ]; then
    port=$com_port
    track_dir=$(wine winepath -w "$1/track" 2>/dev/null | tr -d '\r')\\
  fi
  printf '[GPS]\r\nPort=%s\r\nRecordPosition=1\r\nWeekRollover=0\r\n%s[OutPut]\r\nText1=%%Latitude%% %%Satellites%% %%HDOP%% %%Altitude%% %%FixQuality%%\r\n[General]\r\nLogLevel=10\r\nLogFile=GpsLog.txt\r\nGpsDataDir=%s\r\nVideoFileLength=%s\r\n' \
    "$port" "$2" "$track_dir" "$3" >"$1/GpsSettings.ini"
}

# drive NAME CAPTURE EXTRA_LINES: the program records the capture in
# $work/NAME, which then holds drive.gpx, program.srt and tool.srt.
drive() {
  run=$1
  local dir=$work/$1 fed
  mkdir -p "$dir/track" "$dir/videos"
  # The program reads the settings file beside itself.
  cp "$program" "$dir/"
  pty_pair "$dir"
  [ -z "$windows" ] || ln -sfn "$dir/gps" "$com_link"
  settings "$dir" "$3" 0
  record_drive "$dir" "$exe" "$2"
  stop "$socat_pid"
  socat_pid=""
  fed=$(cat "$dir/fed.txt")
  ls "$dir/track/"*.gpsdat >/dev/null 2>&1 || fail "no day file after a drive of $fed epochs"

  (cd "$dir" && "${runner[@]}" "$work/$track" export --gpx -o drive.gpx track) ||
    fail "the export failed"
  xmllint --noout --nonet --schema "$schema" "$dir/drive.gpx" || fail "the GPX does not validate"
  gpsbabel -t -i gpx -f "$dir/drive.gpx" -o unicsv,utc=0 -F "$dir/babel.csv" ||
    fail "GPSBabel cannot read the GPX"

  local video seconds
  read -r video seconds < <("$python" "$here/extras_check.py" video "$dir/track")
  settings "$dir" "$3" "$seconds"
  rm -f "$dir/GpsLog.txt"
  if [ -n "$windows" ]; then
    (cd "$dir" && timeout 60 wine "$exe" "$video") || fail "video-file mode failed"
  else
    (cd "$dir" && timeout 60 "$exe" "$video") || fail "video-file mode failed"
  fi
  [ -f "$dir/${video%.*}.srt" ] || fail "video-file mode wrote no SRT file for $video"
  mv "$dir/${video%.*}.srt" "$dir/program.srt"
  : >"$dir/videos/$video"
  (cd "$dir" && "${runner[@]}" "$work/$srt" --settings GpsSettings.ini --length "$seconds" videos) ||
    fail "the SRT tool failed"
  mv "$dir/videos/${video%.*}.srt" "$dir/tool.srt"
  cmp "$dir/program.srt" "$dir/tool.srt" || fail "the program and orvitel-srt wrote different SRT files"
  "$python" "$here/srt_reader_check.py" "$dir/program.srt" >/dev/null || fail "the SRT reads wrong"
  run=""
}

case "$mode" in
  extras)
    drive extras "$capture" $'RecordExtras=1\r\n'
    for day in "$work/extras/track/"*.gpsdat; do
      (cd "$work/extras" && "${runner[@]}" "$work/$track" dump "track/$(basename "$day")") |
        tr -d '\r' >>"$work/extras/dump.txt" || fail "the dump failed"
    done
    "$python" "$here/extras_check.py" extras "$capture" "$work/extras"
    ;;
  default)
    drive with-gga "$capture" ""
    grep -v '^\$..GGA,' "$capture" >"$work/without-gga.nmea"
    drive without-gga "$work/without-gga.nmea" ""
    "$python" "$here/extras_check.py" same "$work/with-gga" "$work/without-gga"
    ;;
  *) fail "unknown mode $mode" ;;
esac
