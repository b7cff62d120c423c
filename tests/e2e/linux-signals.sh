#!/usr/bin/env bash
# Usage: linux-signals.sh <program>
# The Linux program and its signals: SIGHUP is a shutdown query like SIGTERM;
# the reader thread never takes a shutdown signal; a failed video-file run
# ends with status 1 and the error on standard error.
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $1"; [ -f "$work/GpsLog.txt" ] && { echo "--- log:"; cat -v "$work/GpsLog.txt"; }; exit 1; }

cp "$program" "$work/orvitel"
# A port that never opens: the reader keeps trying, the program stays up.
printf '[GPS]\r\nPort=/nonexistent/gps\r\n[General]\r\nLogFile=GpsLog.txt\r\nGpsDataDir=%s\r\n' \
  "$work/track" >"$work/GpsSettings.ini"
cd "$work"

# Shutdown signals are blocked in every thread but the main one.
./orvitel &
pid=$!
for _ in $(seq 50); do
  [ "$(ls /proc/$pid/task 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
tasks=$(ls /proc/$pid/task)
[ "$(echo "$tasks" | wc -w)" -ge 2 ] || fail "no reader thread"
for task in $tasks; do
  blocked=$(awk '/^SigBlk:/ {print $2}' "/proc/$pid/task/$task/status")
  mask=$((16#$blocked))
  # SIGHUP 1, SIGINT 2, SIGTERM 15: bits 0, 1 and 14.
  want=$(((1 << 0) | (1 << 1) | (1 << 14)))
  if [ "$task" = "$pid" ]; then
    [ $((mask & want)) -eq 0 ] || fail "main thread blocks a shutdown signal ($blocked)"
  else
    [ $((mask & want)) -eq "$want" ] || fail "thread $task takes shutdown signals ($blocked)"
  fi
done

# SIGHUP ends it like a shutdown: status 0, the finishing line last.
kill -HUP "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "SIGHUP: exit status $status"
tail -n 1 GpsLog.txt | grep -q ': ---------Finishing----------'$'\r''$' || fail "SIGHUP: finish marker"

# A video-file run whose subtitle file cannot be written: status 1, the
# error on standard error, no waiting.
status=0
timeout 20 ./orvitel "$work/missing-dir/CAM2_240517_134501_250.avi" 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "failed video run: exit status $status (124 means it stayed resident)"
[ -s err.txt ] || fail "failed video run: nothing on standard error"
tail -n 1 GpsLog.txt | grep -q ': ---------Finishing----------'$'\r''$' || fail "video: finish marker"

# A signal during a video-file run ends it cleanly: the subtitle file is
# whole, status 0, the finishing line last. Ten days of video take a while.
printf '[GPS]\r\nPort=/nonexistent/gps\r\n[General]\r\nLogFile=GpsLog.txt\r\nGpsDataDir=%s\r\nVideoFileLength=864000\r\n' \
  "$work/track" >"$work/GpsSettings.ini"
status=0
./orvitel "$work/CAM2_240517_134501_250.avi" 2>/dev/null &
pid=$!
# Once its handlers are in place (SIGTERM caught), the signal is sent.
for _ in $(seq 100); do
  caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  [ $((16#${caught:-0} & (1 << 14))) -ne 0 ] && break
  sleep 0.01
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "signal during video run: exit status $status"
tail -n 1 GpsLog.txt | grep -q ': ---------Finishing----------'$'\r''$' || fail "signal: finish marker"
tail -c 200 CAM2_240517_134501_250.srt | grep -q '^864001'$'\r''$' || fail "signal: subtitle file not whole"
echo ok
