#!/usr/bin/env bash
# Usage: cut-recordings.sh <video-duration-probe> <orvitel-track> <orvitel-srt> [runner...]
# Recordings as a power loss leaves them: ffmpeg writes each container to a
# pipe, so that it never goes back to fill in lengths or an index, and the
# stream is cut at several points. The probe's length of each is held against
# what ffprobe reads from the frames present (-count_frames, the last packet's
# end), then orvitel-srt writes the SRT files of one cut file of each kind and
# of an MP4 whose movie box was never written, and its lines and the SRT files
# are checked.
set -euo pipefail
. "$(dirname "$0")/../e2e-lib.sh"
need ffmpeg ffprobe
probe=$(realpath "$1")
track_tool=$(realpath "$2")
srt_tool=$(realpath "$3")
shift 3
in_work
export LANG=en_US.UTF-8 LC_ALL=
shows=(out err)

readonly frame=0.04 fragment=0.2
record() {
  ffmpeg -v error -nostdin -f lavfi -i "testsrc=size=32x32:rate=25" \
    -f lavfi -i "sine=frequency=440:sample_rate=8000" -t 6.3 "$@" -
}
record -c:v mpeg4 -c:a pcm_s16le -f avi >stream.avi
record -c:v mpeg4 -c:a flac -f matroska >stream.mkv
# A keyframe every 5 frames: a fragment every 0.2 s.
record -c:v libx264 -g 5 -c:a aac -movflags frag_keyframe+empty_moov -f mp4 >stream.mp4

files=()
for kind in avi mkv mp4; do
  size=$(stat -c %s "stream.$kind")
  for percent in 23 58 87 100; do
    head -c $((size * percent / 100)) "stream.$kind" >"cut$percent.$kind"
    files+=("cut$percent.$kind")
  done
done
# A recording that puts its movie box last, cut before it got there.
ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=25" -t 4.3 -c:v mpeg4 whole.mp4
head -c $(($(stat -c %s whole.mp4) / 2)) whole.mp4 >no-movie.mp4
files+=(no-movie.mp4)

# One start of the probe for all files: under Wine each start costs seconds.
mapfile -t ours < <("$@" "$probe" "${files[@]}" | tr -d '\r')
[ ${#ours[@]} -eq ${#files[@]} ] || fail "probe printed ${#ours[@]} lines for ${#files[@]} files"

# What ffprobe finds in the frames: the video frames decoded at 25 a
# second for AVI (its timestamps are frame numbers), else the latest end
# of a packet of any stream.
frames_end() {
  case $1 in
    *.avi)
      ffprobe -v quiet -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
        -of csv=p=0 "$1" | awk '{ print $1 / 25 }' ;;
    *)
      ffprobe -v quiet -show_entries packet=pts_time,duration_time -of csv=p=0 "$1" |
        awk -F, '$1 != "N/A" { e = $1 + ($2 == "N/A" ? 0 : $2); if (e > m) m = e } END { print m + 0 }' ;;
  esac
}

status=0
declare -A length_of
for i in "${!files[@]}"; do
  file=${files[$i]}
  if [ "$file" = no-movie.mp4 ]; then
    [ "${ours[$i]}" = unknown ] || { echo "FAIL $file: ours ${ours[$i]}, no movie box to tell"; status=1; }
    continue
  fi
  theirs=$(frames_end "$file")
  # A fragmented file counts only whole fragments; ffprobe reads into a cut one.
  below=$frame
  [[ $file == *.mp4 ]] && below=$(awk -v a="$frame" -v b="$fragment" 'BEGIN { print a + b }')
  if awk -v a="${ours[$i]}" -v b="$theirs" -v lo="$below" -v hi="$frame" 'BEGIN {
      exit !(a ~ /^[0-9.]+$/ && a > 0 && a >= b - lo && a <= b + hi) }'; then
    echo "ok   $file: ours ${ours[$i]}, ffprobe's frames end at $theirs"
    length_of[$file]=$(awk -v d="${ours[$i]}" 'BEGIN { ms = int(d * 1000 + 0.5); print int((ms + 999) / 1000) }')
  else
    echo "FAIL $file: ours ${ours[$i]}, ffprobe's frames end at $theirs"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1

# orvitel-srt on the videos of a drive cut off at the middle cut.
mkdir track videos
cp "$track_tool" "$srt_tool" .
"$@" "./$(basename "$track_tool")" drive track/ 2024-05-17T13:44:40.400 130 >/dev/null
printf '[GPS]\r\nPort=99\r\n[OutPut]\r\nText1=%%Speed%% km/h\r\nText2=%%Speed%% km/h\r\nText3=%%Speed%% km/h\r\nText4=%%Speed%% km/h\r\n[General]\r\nGpsDataDir=track\r\nVideoFileLength=5\r\n' >GpsSettings.ini
cp cut58.avi videos/CAM1_240517_134501_250.avi
cp cut58.mkv videos/CAM2_240517_134501_250.mkv
cp cut58.mp4 videos/CAM3_240517_134501_250.mp4
cp no-movie.mp4 videos/CAM4_240517_134501_250.mp4
run=0
"$@" "./$(basename "$srt_tool")" videos >out 2>err || run=$?
[ "$run" -eq 0 ] || fail "orvitel-srt: exit status $run"
# The Windows build's separator reads as "/".
mapfile -t lines < <(tr -d '\r' <out | sed 's|\\|/|g')

expect_line() {
  local number=$1 name=$2 note=$3 after=${4:-}
  [[ ${lines[$number]} == "$number/4 videos/$name: "*" entries, "*" ($note)$after" ]] ||
    fail "line $number: ${lines[$number]}, expected ($note)"
}
expect_line 1 CAM1_240517_134501_250.avi "length ${length_of[cut58.avi]} s, counted from the frames present"
expect_line 2 CAM2_240517_134501_250.mkv "length ${length_of[cut58.mkv]} s, counted from the frames present"
expect_line 3 CAM3_240517_134501_250.mp4 "length ${length_of[cut58.mp4]} s, counted from the frames present"
expect_line 4 CAM4_240517_134501_250.mp4 \
  "length 5 s from VideoFileLength: the video has no movie box (moov), its recording was cut off before it was finished" \
  "; --length SECONDS or VideoFileLength sets the length"

# Each SRT file runs past its length by its last entry, and no further.
for n in 1 2 3 4; do
  srt=$(ls videos/CAM${n}_*.srt)
  case $n in 1) length=${length_of[cut58.avi]} ;; 2) length=${length_of[cut58.mkv]} ;;
    3) length=${length_of[cut58.mp4]} ;; 4) length=5 ;; esac
  read -r start end < <(tr -d '\r' <"$srt" | awk -F' --> ' '/ --> / {
      split($1, a, /[:,]/); split($2, b, /[:,]/)
      s = ((a[1] * 60 + a[2]) * 60 + a[3]) * 1000 + a[4] - 1
      e = ((b[1] * 60 + b[2]) * 60 + b[3]) * 1000 + b[4] }
    END { print s, e }')
  if ! { [ "$start" -le $((length * 1000)) ] && [ "$end" -gt $((length * 1000)) ] &&
    [ "$end" -le $((length * 1000 + 1000)) ]; }; then
    fail "$srt: last entry $start-$end ms does not pass $length s"
  fi
  echo "ok   $srt: length $length s, last entry ends at $end ms"
done
