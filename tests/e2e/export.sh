#!/usr/bin/env bash
# Usage: export.sh <orvitel-track> <gpx 1.1 schema> [runner...]
# Makes day files with positions, exports them as GPX and CSV with the tool
# (under the runner: Wine for the Windows build), then checks the files on
# the host: the GPX against the GPX 1.1 schema with xmllint, read back by
# GPSBabel and by gpxpy, and the CSV, all against the records' own bytes.
# Also: a range of local times, a damaged day file, standard output.
set -euo pipefail
track_tool=$1
schema=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"
# Debian's interpreter: python3-gpxpy is installed for it, not for others on the PATH.
python=/usr/bin/python3
[ -e "$schema" ] || fail "missing $schema: run scripts/setup.sh"
need "$python" gpsbabel xmllint
in_work "$track_tool"
tool="./$(basename "$track_tool")"

# Moscow 13:45:00-13:45:29 local time (UTC+3), a 31 s stop, 13:46:00-13:46:09,
# a record without a position, and the next morning in Rio: three segments.
mkdir track
"$@" "$tool" drive track/ 2024-05-17T13:45:00.000 30 1000 pos=55.7558,37.6173
"$@" "$tool" drive track/ 2024-05-17T13:46:00.000 10 1000 pos=55.7612,37.6301
"$@" "$tool" add track/ 2024-05-17T13:47:00.000 12.5 1 -180
"$@" "$tool" drive track/ 2024-05-18T08:00:00.000 5 2000 pos=-22.951916,-43.210487
segments=3
: >dump.txt
for day in track/*.gpsdat; do "$@" "$tool" dump "$day" >>dump.txt; done

"$@" "$tool" export --gpx -o drive.gpx track/ || fail "GPX export failed"
"$@" "$tool" export --csv -o drive.csv track/ || fail "CSV export failed"
# Standard output carries the same bytes, with no line ends translated.
"$@" "$tool" export --gpx track/ >stdout.gpx || fail "GPX export to standard output failed"
"$@" "$tool" export --csv track/2024-05-17.gpsdat track/2024-05-18.gpsdat >stdout.csv ||
  fail "CSV export of two files failed"
cmp drive.gpx stdout.gpx || fail "GPX on standard output differs from the file"
cmp drive.csv stdout.csv || fail "CSV on standard output differs from the file"

xmllint --noout --nonet --schema "$schema" drive.gpx || fail "the GPX does not validate"
gpsbabel -t -i gpx -f drive.gpx -o unicsv,utc=0 -F babel.csv || fail "GPSBabel cannot read the GPX"
babel_segments=$(gpsbabel -t -i gpx -f drive.gpx -o gpx -F - | grep -c '<trkseg>' || true)
[ "$babel_segments" -eq "$segments" ] || fail "GPSBabel reads $babel_segments segments, not $segments"
"$python" "$here/export_check.py" dump.txt drive.gpx drive.csv babel.csv "$segments"

# Local times from 13:45:10 to 13:46:05, both ends included: 20 + 6 records.
"$@" "$tool" export --csv --from "2024-05-17 13:45:10" --to "2024-05-17 13:46:05" track/ >range.csv
rows=$(($(wc -l <range.csv) - 1))
[ "$rows" -eq 26 ] || fail "the range holds $rows records, not 26"
head -n 2 range.csv | tail -n 1 | grep -q '^2024-05-17T13:45:10.000,' || fail "the range starts wrong"
tail -n 1 range.csv | grep -q '^2024-05-17T13:46:05.000,' || fail "the range ends wrong"

# A damaged record: what comes before it is exported, the rest is reported.
mkdir damaged
cp track/2024-05-17.gpsdat damaged/
printf '\x07 not a record' >>damaged/2024-05-17.gpsdat
status=0
"$@" "$tool" export --gpx -o damaged.gpx damaged/ 2>damaged.err || status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a damaged day file"
grep -q 'Incorrect version' damaged.err || fail "no report of the damaged record: $(cat damaged.err)"
points=$(grep -c '<trkpt ' damaged.gpx || true)
[ "$points" -eq 40 ] || fail "$points points exported from the damaged day file, not 40"
status=0
"$@" "$tool" export --csv -o missing.csv track/1999-01-01.gpsdat 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a missing day file"

echo "ok: $(grep -c '<trkpt ' drive.gpx) points; GPSBabel: $(($(wc -l <babel.csv) - 1)) points in $babel_segments segments"
