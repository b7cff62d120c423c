#!/usr/bin/env bash
# Usage: startup.sh <program> [runner...]
# Starts the program beside a settings file with an empty Port and checks that
# it writes its start-up block, quits on its own and exits with status 0.
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$program" "$work/"
exe="$work/$(basename "$program")"
printf '[GPS]\r\nPort=\r\n[General]\r\nLogLevel=10\r\nLogFile=GpsLog.txt\r\n' >"$work/GpsSettings.ini"

cd "$work"
status=0
timeout 60 "$@" "$exe" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }

log="$work/GpsLog.txt"
[ -f "$log" ] || { echo "no log written"; ls -la "$work"; exit 1; }
fail() { echo "$1"; echo "--- log:"; cat -v "$log"; exit 1; }
lines=$(wc -l <"$log")
[ "$lines" -eq 30 ] || fail "expected 30 lines, got $lines"
sed -n 1p "$log" | grep -q ': COM port is not set. exiting'$'\r''$' || fail "first line"
sed -n 2p "$log" | grep -q ': ---------Starting----------'$'\r''$' || fail "start marker"
grep -q ': PortName=\\\\\.\\com'$'\r''$' "$log" || fail "port name line"
grep -q ': SendSubtitleToKestrovan=True'$'\r''$' "$log" || fail "send line"
tail -n 1 "$log" | grep -q ': ---------Finishing----------'$'\r''$' || fail "finish marker last"
echo "ok"
