#!/usr/bin/env bash
# Usage: tool-errors.sh <orvitel-track> <orvitel-nmea> <orvitel-srt> [runner...]
# The tools when a write cannot happen or must not: a day file named as the
# export's output (in any spelling), a missing or blocked track folder, full
# standard output; a folder named without its trailing separator; times as
# users type them; and --help, which is no error.
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
track_tool=$1
nmea_tool=$2
srt_tool=$3
shift 3
in_work "$track_tool" "$nmea_tool" "$srt_tool"
track="./$(basename "$track_tool")"
nmea="./$(basename "$nmea_tool")"
srt="./$(basename "$srt_tool")"
shows=(err)
clean() { tr -d '\r' <"$1" | tr '\\' '/'; }
# run EXPECTED-STATUS COMMAND...: stdout to out, stderr to err.
run() {
  local expected=$1 status=0
  shift
  "$@" >out 2>err || status=$?
  [ "$status" -eq "$expected" ] || fail "exit status $status, not $expected: $*"
}
has() { clean "$1" | grep -qF -- "$2" || fail "$1 lacks \"$2\": $(clean "$1")"; }

# A folder named without its trailing separator is still the folder.
mkdir d
run 0 "$@" "$track" drive d 2024-05-17T13:45:00.000 3
[ -f d/2024-05-17.gpsdat ] || fail "drive d did not write d/2024-05-17.gpsdat"
[ ! -e d2024-05-17.gpsdat ] || fail "drive d wrote beside the folder"
run 0 "$@" "$track" add d 2024-05-17T13:46:00.000 12.5
[ "$(stat -c %s d/2024-05-17.gpsdat)" -gt 0 ] || fail "nothing appended"
# A torn end is moved aside first, as the recorder does: the file may
# shrink, and the append still succeeds.
printf 'a torn record, longer than the one appended after it, by a good bit' >>d/2024-05-17.gpsdat
run 0 "$@" "$track" add d 2024-05-17T13:47:00.000 3
[ "$(ls d | wc -l)" -eq 2 ] || fail "the torn end was not moved to a side file: $(ls d)"
cp d/2024-05-17.gpsdat day.copy

# Nothing written: a non-zero status and a line naming the day file and why.
run 1 "$@" "$track" drive missing/ 2024-05-17T13:45:00.000 3
has err "missing/2024-05-17.gpsdat: no such folder"
[ ! -e missing ] || fail "a missing folder was made"
mkdir -p blocked/2024-05-17.gpsdat
run 1 "$@" "$track" add blocked 2024-05-17T13:45:00.000 1
has err "cannot append to blocked/2024-05-17.gpsdat:"
run 2 "$@" "$track" add d 2024-05-17 1
has err '"2024-05-17" is not a time'

# An export never replaces what it reads, however the output is spelled.
ln d/2024-05-17.gpsdat linked.dat
mkdir sub
for output in d/2024-05-17.gpsdat ./d//2024-05-17.gpsdat sub/../d/2024-05-17.gpsdat linked.dat; do
  run 2 "$@" "$track" export --gpx -o "$output" d/2024-05-17.gpsdat
  has err "nothing written"
  run 2 "$@" "$track" export --csv -o "$output" d
  cmp -s d/2024-05-17.gpsdat day.copy || fail "the day file changed through -o $output"
done
run 2 "$@" "$track" export --csv -o d/2024-05-18.gpsdat d
[ ! -e d/2024-05-18.gpsdat ] || fail "an export wrote a day file"
echo "a recording" >clip.MP4
run 2 "$@" "$track" export --gpx -o clip.MP4 d
[ "$(cat clip.MP4)" = "a recording" ] || fail "an export wrote over a video"

# Times: a date alone is its whole day; a wrong value is named.
run 0 "$@" "$track" export --csv --from 2024-05-17 --to 2024-05-17 -o day.csv d
[ "$(clean day.csv | wc -l)" -eq 6 ] || fail "a date alone does not select its day: $(cat day.csv)"
run 0 "$@" "$track" export --csv --from 2024-05-18 d
[ "$(clean out | wc -l)" -eq 1 ] || fail "--from the next day selects records"
run 2 "$@" "$track" export --csv --from 2024-05-18 --to 2024-05-17 d
has err "--from 2024-05-18T00:00:00 is after --to 2024-05-17T23:59:59.999"
run 2 "$@" "$track" export --csv --from "2024-05-17 25:00:00" d
has err '--from "2024-05-17 25:00:00" is not a time'

# A GPX of records without positions says why it is empty.
run 0 "$@" "$track" export --gpx -o day.gpx d
has err "5 of 5 records have no position"
has err "RecordPosition=1"

# A decoder whose output cannot be written fails.
printf '\r\n$GPRMC,101500.00,A,5545.12345,N,03737.54321,E,0.012,,140326,,,A*75\r\n' >capture.nmea
status=0
"$@" "$nmea" capture.nmea >/dev/full 2>err || status=$?
[ "$status" -eq 1 ] || fail "orvitel-nmea exits $status on a full disk"
has err "cannot write the output"

# --help is an answer, not an error.
run 0 "$@" "$track" export --help
has out "orvitel-track export"
for tool in "$track" "$nmea" "$srt"; do
  run 0 "$@" "$tool" --help
  has out "usage: "
done
has out "--force"
echo "ok"
