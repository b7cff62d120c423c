#!/usr/bin/env bash
# The Windows program end to end under Wine: a pty behind COM41 fed with a
# recorded drive at receiver pace (times and dates made current), a stand-in
# "Kestrovan" window that records what it receives and sends requests and
# commands, then the ways the program ends.
#   shell-e2e.sh ORVITEL_EXE PEER_EXE CAPTURE
# Needs WINEPREFIX and DISPLAY with a running wineserver (scripts/test.sh).
set -euo pipefail

orvitel_exe=$1
peer_exe=$2
capture=$3
: "${WINEPREFIX:?WINEPREFIX must be set}"
: "${DISPLAY:?DISPLAY must be set}"
here=$(dirname "$0")
. "$here/e2e-lib.sh"
. "$here/wine-lib.sh"

com_port=41  # apart from the ports other tests link
com_link="$WINEPREFIX/dosdevices/com$com_port"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvitel-shell.XXXXXX")
socat_pid="" peer_pid="" feeder_pid="" orvitel_pid=""

cleanup() {
  local rc=$?
  stop "$orvitel_pid"
  stop "$feeder_pid"
  stop "$peer_pid"
  stop "$socat_pid"
  if [ -L "$com_link" ] && [ "$(readlink "$com_link")" = "$work/gps" ]; then rm -f "$com_link"; fi
  if [ $rc -ne 0 ]; then
    echo "--- peer log"; cat "$work/peer.log" 2>/dev/null || true
    echo "--- program log"; cat -v "$work/run/GpsLog.txt" 2>/dev/null || true
    echo "--- program stderr"; cat "$work/orvitel.err" 2>/dev/null || true
    echo "--- files"; ls -la "$work/run" "$work/run/track" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step() { echo "== $*"; }

# --- the peer and its commands --------------------------------------------
expect_peer() {  # expect_peer RESULT COMMAND...
  peer_gives "$@" || fail "'${*:2}' gave '$reply', expected '$1'"
}
received() { grep -c -F -- "$1" "$work/peer.log" || true; }
has_received() { grep -qs -F -- "$1" "$work/peer.log"; }

# --- the receiver -----------------------------------------------------------
checksum() {
  local s=$1 x=0 i c
  for ((i = 0; i < ${#s}; i++)); do
    printf -v c '%d' "'${s:i:1}"
    x=$((x ^ c))
  done
  printf '%02X' "$x"
}
# Replays the capture forever, one epoch (ended by its $GPRMC) a second, with
# the current UTC time and date in every $GPRMC so that the fix is today's.
feed() {
  local line body fields
  while true; do
    while IFS= read -r line || [ -n "$line" ]; do
      line=${line%$'\r'}
      [ -n "$line" ] || continue
      if [[ $line == '$GPRMC,'* ]]; then
        body=${line#\$}
        body=${body%\**}
        IFS=, read -r -a fields <<<"$body"
        fields[1]="$(date -u +%H%M%S).00"
        fields[9]=$(date -u +%d%m%y)
        body=$(IFS=,; echo "${fields[*]}")
        # read -a drops trailing empty fields: restore the sentence's count.
        while [ "$(tr -cd , <<<"$body" | wc -c)" -lt "$(tr -cd , <<<"$line" | wc -c)" ]; do
          body+=","
        done
        printf '$%s*%s\r\n' "$body" "$(checksum "$body")"
        sleep 1
      else
        printf '%s\r\n' "$line"
      fi
    done <"$capture"
  done
}

# --- the program --------------------------------------------------------------
mkdir -p "$work/run"
cp "$orvitel_exe" "$work/run/orvitel.exe"
track_dir=$(winpath "$work/run/track")
cat >"$work/run/GpsSettings.ini" <<INI
[GPS]
Port=$com_port
Speed=4800
[OutPut]
Text1=Speed %Speed%
Text2=Fixed text
Text3=Q:%QustomText3%
[General]
LogLevel=10
LogFile=GpsLog.txt
GpsDataDir=$track_dir
SendSubtitleToKestrovan=1
INI
sed -i 's/$/\r/' "$work/run/GpsSettings.ini"

log_lines() { if [ -f "$work/run/GpsLog.txt" ]; then wc -l <"$work/run/GpsLog.txt"; else echo 0; fi; }
finish_marker=': ---------Finishing----------'$'\r''$'
finish_markers_after() {  # finish_markers_after LINE: finish markers past that line
  tail -n +$(($1 + 1)) "$work/run/GpsLog.txt" | grep -c -- "$finish_marker" || true
}
run_from=0  # the log's length when the running program started

start_orvitel() {  # start_orvitel [ARGUMENTS...]
  run_from=$(log_lines)
  (cd "$work/run" && exec wine ./orvitel.exe "$@" 2>>"$work/orvitel.err") &
  orvitel_pid=$!
}
start_orvitel_with_error_box() {  # as start_orvitel, errors shown in a box
  run_from=$(log_lines)
  (cd "$work/run" && ORVITEL_NO_ERROR_BOX='' exec wine ./orvitel.exe "$@" 2>>"$work/orvitel.err") &
  orvitel_pid=$!
}
# finish_orvitel [MARKERS]: waits for the program to end; checks status 0, the
# finish marker last in the log and written once (MARKERS with other runs'
# markers in between).
finish_orvitel() {
  local status=0
  wait_for 30 bash -c "! kill -0 $orvitel_pid 2>/dev/null" || fail "program did not end"
  wait "$orvitel_pid" || status=$?
  orvitel_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  tail -n 1 "$work/run/GpsLog.txt" | grep -q -- "$finish_marker" ||
    fail "the last log line is not the finish marker"
  [ "$(finish_markers_after "$run_from")" -eq "${1:-1}" ] ||
    fail "$(finish_markers_after "$run_from") finish markers, expected ${1:-1}"
}
run_beside() {  # run_beside ARGUMENTS...: a second start that must end by itself
  local status=0
  (cd "$work/run" && timeout 60 wine ./orvitel.exe "$@" 2>>"$work/orvitel.err") || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status of a start beside the running one"
}

step "COM$com_port on a pty, the peer window, the receiver"
socat -d -d pty,raw,echo=0,link="$work/gps" pty,raw,echo=0,link="$work/feeder" 2>"$work/socat.err" &
socat_pid=$!
wait_for 10 test -e "$work/feeder" -a -e "$work/gps" || fail "socat made no pty pair"
ln -sfn "$work/gps" "$com_link"

: >"$work/commands.txt"
wine "$peer_exe" "$(winpath "$work/peer.log")" "$(winpath "$work/commands.txt")" &
peer_pid=$!
wait_for 30 grep -qs '^ready' "$work/peer.log" || fail "peer window not ready"
# The notification area comes up with the first window of the session; an
# icon added before it would only come back with "TaskbarCreated".
wait_for 30 peer_gives 1 tray-ready || fail "no notification area"

feed >"$work/feeder" &
feeder_pid=$!

step "tray mode: texts reach Kestrovan"
start_orvitel
wait_for 30 has_received 'from=orvitel size=14 data=Say2Fixed text' || fail "no Say2 text"
wait_for 30 grep -qs 'from=orvitel .* data=Say1Speed [1-9]' "$work/peer.log" ||
  fail "no Say1 text with a speed from a fresh fix"
has_received 'data=Say3Q:' || fail "no Say3 text"
expect_peer 0 visible
expect_peer 1 tray-probe

step "a kind-1 request is answered with its expansion"
expect_peer 0 request 'Now %Speed% km/h'
grep -B1 "^done $seq " "$work/peer.log" | head -n 1 |
  grep -q '^recv kind=1 from=orvitel size=[0-9]* data=Now [0-9][0-9.,]* km/h$' ||
  fail "no reply right inside the request"

step "a request sent while a Say text is on its way is answered inside it"
# Kestrovan may ask while one of the program's texts waits for it to take it.
expect_peer 1 request-on Say2 'Inside %Speed% km/h'
wait_for 30 grep -qs '^request-inside Say2' "$work/peer.log" || fail "no Say2 text to ask inside"
grep -B1 '^request-inside Say2' "$work/peer.log" | head -n 1 |
  grep -q '^recv kind=1 from=orvitel size=[0-9]* data=Inside [0-9][0-9.,]* km/h$' ||
  fail "a request crossing a Say text went unanswered"

step "the day's track file grows while the fix is fresh"
ls "$work/run/track/"*.gpsdat >/dev/null 2>&1 || fail "no track file"
record=63  # a record without custom texts
# Every day file together: after local midnight the records go to the next.
track_size() { cat "$work/run/track/"*.gpsdat | wc -c; }
size1=$(track_size)
since=$SECONDS
track_has() { [ "$(track_size)" -ge "$1" ]; }
wait_for 30 track_has $((size1 + 3 * record)) || fail "track not growing"
size2=$(track_size)
echo "   $(((size2 - size1) / record)) records in about $((SECONDS - since)) s"
[ $((size1 % record)) -eq 0 ] && [ $((size2 % record)) -eq 0 ] || fail "track not whole records"

step "commands change what slots send"
expect_peer 0 command 'Text1=abc'
wait_for 15 has_received 'data=Say1abc' || fail "Text1 command had no effect"
expect_peer 0 command 'QustomText3=Zed'
wait_for 15 has_received 'data=Say3Q:Zed' || fail "QustomText3 command had no effect"

step "unchanged texts again after the 10 s window"
received_twice() { [ "$(received "$1")" -ge 2 ]; }
wait_for 30 received_twice 'data=Say2Fixed text' || fail "no re-send of Say2"

step "odd WM_COPYDATA messages"
for kind in 0 3 0x7FFFFFFF 0xFFFFFFFFFFFFFFFF; do expect_peer 0 copydata "$kind" self 'Text1=bad'; done
expect_peer 0 null-data 2
expect_peer 0 null-data 7
before=$(received 'from=orvitel size=0 data=')
expect_peer 0 null-data 1
[ "$(received 'from=orvitel size=0 data=')" -gt "$before" ] || fail "empty request not answered"
for kind in 1 2 5; do expect_peer 0 fill "$kind" 256; done
# Larger cross-process messages never arrive under Wine: the send waits
# forever, before the program sees anything.
for kind in 1 2 9; do expect_peer 0 fill "$kind" 2000000; done
expect_peer 0 copydata 2 0 'QustomText'
expect_peer 0 copydata 2 0 'Text9=x'
expect_peer 0 copydata 1 0 'nobody asked'
expect_peer 0 copydata 1 orvitel 'loop %Speed%'
expect_peer 0 request 'still here'
grep -B1 "^done $seq " "$work/peer.log" | head -n 1 | grep -q 'data=still here$' ||
  fail "no answer after the odd messages"
! has_received 'data=Say1bad' || fail "a kind other than 2 changed a template"

step "the icon comes back when the taskbar is recreated"
expect_peer 1 tray-delete
expect_peer 0 tray-probe
expect_peer 0 taskbar-created
expect_peer 1 tray-probe

step "a session that goes on without a shutdown query leaves the program running"
expect_peer 0 end-session 0
expect_peer 1 exists
expect_peer 1 tray-probe

step "a second ordinary start writes one line and quits; the first runs on"
before=$(log_lines)
run_beside
[ "$(log_lines)" -eq $((before + 1)) ] || fail "the second start wrote $(($(log_lines) - before)) lines"
tail -n 1 "$work/run/GpsLog.txt" | grep -q 'GpsSettings\.ini\. ' ||
  fail "the second start's line does not name the settings file"
run_beside /NotHide
[ "$(log_lines)" -eq $((before + 2)) ] || fail "the second start with /NotHide wrote more"
expect_peer 1 tray-probe
expect_peer 0 request 'still answering'

step "a video file's subtitles are made beside the running program"
before=$(log_lines)
run_beside CAM1_240517_134501_250.avi
[ -f "$work/run/CAM1_240517_134501_250.srt" ] || fail "no subtitles beside the running program"
tail -n +$((before + 1)) "$work/run/GpsLog.txt" | grep -q -- '---------Starting----------' ||
  fail "the video-file run wrote no start-up block"
expect_peer 1 tray-probe

step "the shutdown query lets the session end and the program ends in order"
expect_peer 1 query-end-session
# The end of the session follows at once: the program has either torn itself
# down already or does so now, never twice.
peer end-session 1
finish_orvitel 2  # the video-file run's marker, then its own
expect_peer no-window tray-probe

step "/NotHide shows the window; the tray menu's Exit ends the program"
start_orvitel /NotHide
wait_for 30 peer_gives 1 exists || fail "no window"
wait_for 10 peer_gives 1 visible || fail "window not shown"
expect_peer 1 tray-click 0x200  # a mouse move opens nothing
expect_peer 0 menu-open
expect_peer 1 tray-click 517  # right button released
wait_for 10 peer_gives 1 menu-open || fail "no menu after a right click"
expect_peer 1 menu-key 0x1B  # Escape: the menu closes, the program stays
wait_for 10 peer_gives 0 menu-open || fail "menu did not close"
expect_peer 1 visible
expect_peer 1 tray-click 515  # left double click
wait_for 10 peer_gives 1 menu-open || fail "no menu after a double click"
expect_peer 1 menu-key 0x28  # down to "Exit"
expect_peer 1 menu-key 0x0D  # and choose it
finish_orvitel

step "closing the shown window ends the program"
start_orvitel /NotHide
wait_for 30 peer_gives 1 visible || fail "window not shown"
expect_peer 0 close
finish_orvitel

step "/NotHide with another argument does not show the window"
start_orvitel /NotHide extra
wait_for 30 peer_gives 1 exists || fail "no window"
expect_peer 0 visible

step "the end of a session tears the program down before the answer"
expect_peer 1 tray-probe
expect_peer 0 end-session 1
# Said before the program's own end: the system may end it right after.
tail -n 1 "$work/run/GpsLog.txt" | grep -q -- "$finish_marker" ||
  fail "the finish marker was not written when the end of the session was answered"
# The icon went with it; the window may already be gone too.
peer_gives 0 tray-probe || [ "$reply" = no-window ] || fail "tray icon left behind: '$reply'"
finish_orvitel

step "an error that ends start-up is shown, and the program stays resident"
# The subtitles of a video in a folder that does not exist cannot be written.
start_orvitel_with_error_box "$(winpath "$work/missing")\\CAM1_240517_134501_250.avi" /run
wait_for 30 peer_gives 1 close-error-box || fail "no error box"
wait_for 10 peer_gives 0 close-error-box || fail "error box not closed"
expect_peer 1 exists
expect_peer 0 visible
expect_peer 1 tray-probe

step "after the shutdown query a session that goes on does not keep the program"
expect_peer 1 query-end-session
peer end-session 0
finish_orvitel

echo "ok"
