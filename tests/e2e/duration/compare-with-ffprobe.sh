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
here=$(cd "$(dirname "$0")" && pwd)
probe=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# file, frame rate, seconds, ffmpeg output options[, the exact milliseconds
# expected]. Audio rides along so that the video stream is not the only one;
# in the first AVI it is listed first.
cases=(
  "audio-first.avi|25|3.4|-map 1:a -map 0:v -c:v mpeg4 -c:a pcm_s16le"
  "ntsc.avi|30000/1001|3.4|-c:v mpeg4 -an"
  "movie-last.mp4|25|2.6|-c:v mpeg4 -c:a aac"
  "fast-start.mp4|25|4.2|-c:v libx264 -c:a aac -movflags +faststart"
  "quicktime.mov|25|3.0|-c:v mpeg4 -c:a aac"
  "matroska.mkv|25|3.4|-c:v mpeg4 -c:a flac"
  "web.webm|25|2.2|-c:v libvpx -deadline realtime -c:a libopus"
  # Fragmented: the movie header covers the movie box's own samples only.
  "fragments.mp4|25|7.3|-c:v libx264 -g 25 -c:a aac -movflags frag_keyframe"
  "fragments-empty-movie.mp4|25|7.3|-c:v libx264 -g 25 -c:a aac -movflags frag_keyframe+empty_moov"
  "fragments-base-moof.mov|25|7.3|-c:v libx264 -g 25 -c:a aac -movflags empty_moov+default_base_moof"
)

files=()
for c in "${cases[@]}"; do
  IFS='|' read -r file rate seconds options <<<"$c"
  # shellcheck disable=SC2086 # the options are words
  ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=32x32:rate=$rate" \
    -f lavfi -i "sine=frequency=440:sample_rate=8000" -t "$seconds" $options "$file"
  files+=("$file")
done
# ffmpeg writes no fragment header (mehd); a copy with one stating ffprobe's
# length to the millisecond must read as exactly that, not as the fragments'
# end a frame short of it.
stated=$(ffprobe -v error -show_entries format=duration -of csv=p=0 fragments-base-moof.mov |
  awk '{ printf "%d", $1 * 1000 }')
python3 "$here/add_mehd.py" fragments-base-moof.mov fragments-stated.mov "$stated"
cases+=("fragments-stated.mov|25|||$stated")
files+=(fragments-stated.mov)

# One start of the probe for all files: under Wine each start costs seconds.
mapfile -t ours < <("$@" "$probe" "${files[@]}" | tr -d '\r')
[ ${#ours[@]} -eq ${#files[@]} ] || { echo "probe printed ${#ours[@]} lines for ${#files[@]} files"; exit 1; }

status=0
for i in "${!cases[@]}"; do
  IFS='|' read -r file rate _ _ exact <<<"${cases[$i]}"
  theirs=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
  if [ -n "${exact:-}" ] && [ "${ours[$i]}" != "$(awk -v ms="$exact" 'BEGIN { printf "%.6f", ms / 1000 }')" ]; then
    echo "FAIL $file: ours ${ours[$i]}, its fragment header states $exact ms"
    status=1
    continue
  fi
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
