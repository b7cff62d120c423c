#!/usr/bin/env bash
# Usage: torn-tail.sh <orvitel> <orvitel-track> <log: expect|ignore>
# The Linux program records from a pty-backed port fed with fixes while
# today's day file ends in a torn tail: first half a record, then, in a second
# run, a tail of zeros. Each run must move the tail to a new side file before
# its first append, append whole records after the old ones, and leave a day
# file that loads to its end. With "expect" the program's log must name the
# bytes moved.
set -euo pipefail
program=$1
track_tool=$2
log_check=$3
work=$(mktemp -d)
socat_pid="" feeder_pid="" orvitel_pid=""

. "$(dirname "$0")/e2e-lib.sh"
cleanup() {
  local rc=$?
  stop "$orvitel_pid"
  stop "$feeder_pid"
  stop "$socat_pid"
  if [ $rc -ne 0 ] && [ $rc -ne 77 ]; then
    echo "--- log"; iconv -f CP1251 -t UTF-8 "$work/GpsLog.txt" 2>/dev/null || true
    echo "--- files"; ls -la "$work/track" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit $rc
}
trap cleanup EXIT


checksum() {
  local s=$1 x=0 i c
  for ((i = 0; i < ${#s}; i++)); do
    printf -v c '%d' "'${s:i:1}"
    x=$((x ^ c))
  done
  printf '%02X' "$x"
}
# A fresh fix every half second, with the current UTC time and date.
feed() {
  local body
  while true; do
    body="GPRMC,$(date -u +%H%M%S).00,A,5545.12345,N,03737.54321,E,12.5,90.0,$(date -u +%d%m%y),,,A"
    printf '$%s*%s\r\n' "$body" "$(checksum "$body")"
    sleep 0.5
  done
}

cp "$program" "$work/"
tool="$work/$(basename "$track_tool")"
cp "$track_tool" "$tool"
exe="$work/$(basename "$program")"
mkdir "$work/track"
printf '[GPS]\r\nPort=%s\r\nSpeed=4800\r\n[General]\r\nLogLevel=10\r\nLogFile=GpsLog.txt\r\nGpsDataDir=%s\r\n' \
  "$work/gps" "$work/track/" >"$work/GpsSettings.ini"

socat -d -d pty,raw,echo=0,link="$work/gps" pty,raw,echo=0,link="$work/feeder" 2>"$work/socat.err" &
socat_pid=$!
wait_for 10 test -e "$work/feeder" -a -e "$work/gps" || fail "socat made no pty pair"
feed >"$work/feeder" &
feeder_pid=$!

today=$(date +%F)
day="$work/track/$today.gpsdat"
"$tool" add "$work/track/" "${today}T00:00:01.000" 5
"$tool" add "$work/track/" "${today}T00:00:02.000" 6
record=$(stat -c %s "$day")
record=$((record / 2))

# True once the day file loads to its end with at least N records.
loads_with() {
  local lines
  lines=$("$tool" dump "$day" 2>/dev/null | wc -l) || return 1
  [ "$lines" -ge "$1" ]
}

# run TAIL_FILE SIDE_NUMBER: appends the tail, records a few seconds, checks.
run() {
  local tail=$1 n=$2 before whole
  cp "$day" "$work/whole"
  cat "$tail" >>"$day"
  whole=$(stat -c %s "$work/whole")
  (cd "$work" && exec "$exe" >"$work/orvitel.out" 2>&1) &
  orvitel_pid=$!
  if ! wait_for 20 loads_with $((whole / record + 2)); then
    # After midnight the program appends to the next day's file.
    [ "$(date +%F)" = "$today" ] || { echo "skipped: the day changed during the run"; exit 77; }
    fail "run $n: no records appended"
  fi
  stop "$orvitel_pid"
  orvitel_pid=""
  [ "$(date +%F)" = "$today" ] || { echo "skipped: the day changed during the run"; exit 77; }

  cmp "$day.torn-$n" "$tail" || fail "run $n: side file $today.gpsdat.torn-$n is not the tail"
  cmp -n "$whole" "$day" "$work/whole" || fail "run $n: the records before the tail changed"
  [ $((($(stat -c %s "$day") - whole) % record)) -eq 0 ] || fail "run $n: appends are not whole records"
  "$tool" dump "$day" >"$work/dump" || fail "run $n: the day file does not load to its end"
  echo "   run $n: $(($(wc -l <"$work/dump") - whole / record)) records appended after the mend"
  if [ "$log_check" = expect ]; then
    local line
    line=$(printf 'В конце файла %s были нечитаемые данные: %s байт перенесено в файл %s' \
      "$day" "$(stat -c %s "$tail")" "$day.torn-$n" | iconv -f UTF-8 -t CP1251)
    grep -qF "$line" "$work/GpsLog.txt" || fail "run $n: no log line for the moved bytes"
  fi
}

echo "== half a record at the end"
head -c 30 "$day" >"$work/half"
run "$work/half" 1
echo "== a tail of zeros; the earlier side file stays"
head -c 4096 /dev/zero >"$work/zeros"
run "$work/zeros" 2
cmp "$day.torn-1" "$work/half" || fail "the first side file changed"
echo "ok"
