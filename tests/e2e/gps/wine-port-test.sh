#!/usr/bin/env bash
# Runs the Windows serial-port tests under Wine with COM17 backed by a pty
# pair that a loop keeps feeding with a capture, as a receiver would, and
# unplugs and replugs it when the test asks; COM19 is a pty that nothing
# writes to but the test itself, through COM20 at the pair's other end.
#   wine-port-test.sh TEST_EXE CAPTURE RUNNER...
# Needs WINEPREFIX with a running wineserver (scripts/test.sh).
set -euo pipefail
test_exe=$1
capture=$2
shift 2
: "${WINEPREFIX:?WINEPREFIX must be set}"

com_port=17
com_link="$WINEPREFIX/dosdevices/com$com_port"
missing_link="$WINEPREFIX/dosdevices/com$((com_port + 1))"
silent_port=$((com_port + 2))
silent_link="$WINEPREFIX/dosdevices/com$silent_port"
peer_link="$WINEPREFIX/dosdevices/com$((silent_port + 1))"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvitel-gps-com.XXXXXX")
socat_pid="" feeder_pid="" test_pid="" silent_pid=""

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  local rc=$?
  stop "$test_pid"
  [ -z "$feeder_pid" ] || stop_feeder
  stop "$socat_pid"
  stop "$silent_pid"
  rm -f "$com_link" "$silent_link" "$peer_link"
  rm -rf "$work"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_port() {
  socat pty,raw,echo=0,link="$work/gps" pty,raw,echo=0,link="$work/feeder" 2>/dev/null &
  socat_pid=$!
  for _ in $(seq 1 100); do
    [ -e "$work/gps" ] && [ -e "$work/feeder" ] && break
    sleep 0.05
  done
  [ -e "$work/feeder" ] || { echo "socat did not create the pty pair" >&2; exit 1; }
  # About one capture a second, like a receiver at 4800 baud.
  (
    exec 3>"$work/feeder"
    while true; do
      cat "$capture" >&3
      sleep 1
    done
  ) &
  feeder_pid=$!
}
stop_feeder() {
  local kids
  kids=$(pgrep -P "$feeder_pid" || true)
  stop "$feeder_pid"
  for kid in $kids; do stop "$kid"; done
}
unplug_port() {
  stop_feeder
  stop "$socat_pid"
  feeder_pid="" socat_pid=""
}

start_port
mkdir -p "$WINEPREFIX/dosdevices"
ln -sfn "$work/gps" "$com_link"
rm -f "$missing_link"
socat pty,raw,echo=0,link="$work/silent" pty,raw,echo=0,link="$work/silent-peer" 2>/dev/null &
silent_pid=$!
for _ in $(seq 1 100); do
  [ -e "$work/silent" ] && [ -e "$work/silent-peer" ] && break
  sleep 0.05
done
ln -sfn "$work/silent" "$silent_link"
ln -sfn "$work/silent-peer" "$peer_link"

# The test asks for the receiver to be unplugged and plugged in again by
# creating files in the signal directory.
export ORVITEL_TEST_COM="\\\\.\\com$com_port"
export ORVITEL_TEST_MISSING_COM="\\\\.\\com$((com_port + 1))"
export ORVITEL_TEST_SILENT_COM="\\\\.\\com$silent_port"
export ORVITEL_TEST_SILENT_PEER_COM="\\\\.\\com$((silent_port + 1))"
export ORVITEL_TEST_SIGNAL_DIR="Z:${work//\//\\}"
"$@" "$test_exe" &
test_pid=$!
unplugged="" replugged=""
while kill -0 "$test_pid" 2>/dev/null; do
  if [ -z "$unplugged" ] && [ -e "$work/unplug" ]; then
    unplug_port
    unplugged=1
  fi
  if [ -z "$replugged" ] && [ -e "$work/replug" ]; then
    start_port
    replugged=1
  fi
  sleep 0.1
done
rc=0
wait "$test_pid" || rc=$?
test_pid=""
exit $rc
