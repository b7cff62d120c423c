#!/usr/bin/env bash
# Usage: compare-with-ffprobe.sh <video-duration-probe> [runner...]
# Makes short videos in each container with ffmpeg, on the host also for the
# Windows build, and checks that the probe reads each one's duration within
# one frame of ffprobe's. ffmpeg is a test dependency (scripts/setup.sh): a
# machine without it fails here rather than passing untested.
set -euo pipefail
for tool in ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "$tool is missing; scripts/setup.sh installs it"; exit 1; }
done
probe=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# file, frame rate, seconds, ffmpeg output options. Audio rides along so that
# the video stream is not the only one; in the first AVI it is listed first.
cases=(
  "audio-first.avi|25|3.4|-map 1:a -map 0:v -c:v mpeg4 -c:a pcm_s16le"
  "ntsc.avi|30000/1001|3.4|-c:v mpeg4 -an"
  "movie-last.mp4|25|2.6|-c:v mpeg4 -c:a aac"
  "fast-start.mp4|25|4.2|-c:v libx264 -c:a aac -movflags +faststart"
  "quicktime.mov|25|3.0|-c:v mpeg4 -c:a aac"
  "matroska.mkv|25|3.4|-c:v mpeg4 -c:a flac"
  "web.webm|25|2.2|-c:v libvpx -deadline realtime -c:a libopus"
)

files=()
for c in "${cases[@]}"; do
  IFS='|' read -r file rate seconds options <<<"$c"
  # shellcheck disable=SC2086 # the options are words
  ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=$rate" \
    -f lavfi -i "sine=frequency=440:sample_rate=8000" -t "$seconds" $options "$file"
  files+=("$file")
done

# One start of the probe for all files: under Wine each start costs seconds.
mapfile -t ours < <("$@" "$probe" "${files[@]}" | tr -d '\r')
[ ${#ours[@]} -eq ${#files[@]} ] || { echo "probe printed ${#ours[@]} lines for ${#files[@]} files"; exit 1; }

status=0
for i in "${!cases[@]}"; do
  IFS='|' read -r file rate _ _ <<<"${cases[$i]}"
  theirs=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
  if awk -v a="${ours[$i]}" -v b="$theirs" -v r="$rate" 'BEGIN {
      split(r, f, "/"); frame = (f[2] ? f[2] / f[1] : 1 / f[1])
      d = a - b; if (d < 0) d = -d
      exit !(a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && d <= frame) }'; then
    echo "ok   $file: ours ${ours[$i]}, ffprobe $theirs"
  else
    echo "FAIL $file: ours ${ours[$i]}, ffprobe $theirs"
    status=1
  fi
done
exit $status
