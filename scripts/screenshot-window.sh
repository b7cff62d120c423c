#!/usr/bin/env bash
# Takes a picture of the status window ("/NotHide") of a Windows build under
# Wine on a private X display, for looking at the window without a Windows
# desktop. The port is one nobody links, so the labels show a bad port.
#   scripts/screenshot-window.sh ORVITEL_EXE OUTPUT.png [WINEPREFIX]
# The prefix defaults to the Windows build tree's test prefix; its wineserver
# is stopped on the way out, so run this while no tests use that prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
exe=$(realpath "$1")
output=$(realpath -m "$2")
export WINEPREFIX="${3:-$root/build/windows/wineprefix}"
. "$root/cmake/wine-env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvitel-shot.XXXXXX")
xvfb_pid="" orvitel_pid=""
cleanup() {
  [ -z "$orvitel_pid" ] || kill "$orvitel_pid" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fifo="$work/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
read -r n <"$fifo"
export DISPLAY=":$n"
[ -d "$WINEPREFIX" ] || wine wineboot --init </dev/null >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1

cp "$exe" "$work/orvitel.exe"
printf '[GPS]\r\nPort=77\r\n[General]\r\nLogFile=GpsLog.txt\r\n' >"$work/GpsSettings.ini"
(cd "$work" && exec wine ./orvitel.exe /NotHide) &
orvitel_pid=$!
sleep "${SHOT_DELAY:-8}"  # start-up, the first label updates and the tray icon
import -window root "$output"
echo "$output"
