#!/usr/bin/env bash
# The day report of a whole day at one record a second, in headless Chromium.
#   bench/report_day.sh <orvitel-track> [rounds]
# Writes 86,400 records with positions (a drive that circles all day, so its
# route crosses itself many times: more to draw than a day on the road), times
# the tool writing the page, and opens the page offline in Chromium through
# tests/e2e/report_browser.py, `rounds` times (3 by default). Prints the
# page's size and, per round, the load event and the first frame after it,
# counted from the start of the navigation. A measurement, not a test.
set -euo pipefail
tool=$(realpath "$1")
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir track
"$tool" drive track/ 2024-05-17T00:00:00.000 86400 1000 pos=59.93,30.31
start=$(date +%s%N)
"$tool" report -o day.html track/
end=$(date +%s%N)
echo "records: $("$tool" dump track/2024-05-17.gpsdat | wc -l)"
echo "page: $(wc -c <day.html) bytes, written in $(((end - start) / 1000000)) ms"
for _ in $(seq "$rounds"); do
  /usr/bin/python3 "$here/../tests/e2e/report_browser.py" day.html | /usr/bin/python3 -c '
import json, sys
d = json.load(sys.stdin)
t = d["timings"]
print("chromium: load event %.0f ms, first frame after it %.0f ms; %d route paths, %s plot points,"
      " errors %d, requests outside %d" % (t["load_ms"], t["first_frame_after_load_ms"],
      d["route_paths"], sum(d["plot_points"]), len(d["errors"]), len(d["outside_requests"])))'
done
