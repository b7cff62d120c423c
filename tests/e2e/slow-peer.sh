#!/usr/bin/env bash
# The Windows program under Wine with a "Kestrovan" window that answers too
# late for every text: each of the eight slots still reaches it, none more
# than once in a re-send window. Then the session ends while the window holds one of
# the texts: nothing is sent and nothing is logged after the finish marker.
#   slow-peer.sh ORVITEL_EXE PEER_EXE
# Needs WINEPREFIX and DISPLAY with a running wineserver (scripts/test.sh).
set -euo pipefail

orvitel_exe=$1
peer_exe=$2
: "${WINEPREFIX:?WINEPREFIX must be set}"
: "${DISPLAY:?DISPLAY must be set}"
here=$(dirname "$0")
. "$here/e2e-lib.sh"
. "$here/wine-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvitel-slow-peer.XXXXXX")
peer_pid="" orvitel_pid=""
cleanup() {
  local rc=$?
  stop "$orvitel_pid"
  stop "$peer_pid"
  if [ $rc -ne 0 ]; then
    echo "--- peer log"; tail -n 60 "$work/peer.log" 2>/dev/null || true
    echo "--- program log"; iconv -f cp1251 -t utf-8 "$work/run/GpsLog.txt" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

received() { grep -c -F -- "from=orvitel size=6 data=$1" "$work/peer.log" || true; }
all_slots_received() {
  local n
  for n in 1 2 3 4 5 6 7 8; do [ "$(received "Say${n}T$n")" -ge 1 ] || return 1; done
}

mkdir -p "$work/run"
cp "$orvitel_exe" "$work/run/orvitel.exe"
# No receiver: the texts do not need one, and the port stays unopened.
{
  printf '[GPS]\r\nPort=49\r\n[OutPut]\r\n'
  # Custom text 0, empty at first, changes every slot at once.
  for n in 1 2 3 4 5 6 7 8; do printf 'Text%d=T%d%%QustomText0%%\r\n' "$n" "$n"; done
  printf '[General]\r\nLogLevel=10\r\nLogFile=GpsLog.txt\r\n'
  printf 'GpsDataDir=%s\r\nSendSubtitleToKestrovan=1\r\n' "$(winpath "$work/run/track")"
} >"$work/run/GpsSettings.ini"

: >"$work/commands.txt"
wine "$peer_exe" "$(winpath "$work/peer.log")" "$(winpath "$work/commands.txt")" &
peer_pid=$!
wait_for 30 grep -qs '^ready' "$work/peer.log" || fail "peer window not ready"
peer slow 700  # the program gives up on each send after 300 ms

echo "== a window that answers every text too late gets all eight"
(cd "$work/run" && exec wine ./orvitel.exe 2>>"$work/orvitel.err") &
orvitel_pid=$!
# A text sent while the window is still busy with the one before is dropped
# unseen; the next re-send window begins with that slot. Every slot arrives
# within the first windows, each at most once per window.
wait_for 90 all_slots_received || fail "not every slot reached the window"
for n in 1 2 3 4 5 6 7 8; do
  [ "$(received "Say${n}T$n")" -le 3 ] || fail "Say$n came $(received "Say${n}T$n") times"
done
not_answering=$(iconv -f cp1251 -t utf-8 "$work/run/GpsLog.txt" | grep -c 'не отвечает' || true)
[ "$not_answering" -eq 1 ] || fail "$not_answering lines say the window does not answer"
echo "   after $SECONDS s"
echo "   texts received: $(grep -c 'from=orvitel' "$work/peer.log")"

echo "== the session ends while the window holds a text"
peer slow 0
peer end-session-on Say3T3!
[ "$reply" = 1 ] || fail "end-session-on not taken"
# One tick sends all eight changed texts; the session ends inside the third.
peer command 'QustomText0=!'
wait_for 30 grep -qs '^end-session Say3T3! -> 0$' "$work/peer.log" || fail "the session was not ended"
wait_for 30 bash -c "! kill -0 $orvitel_pid 2>/dev/null" || fail "program did not end"
status=0
wait "$orvitel_pid" || status=$?
orvitel_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
after=$(sed -n '/^end-session Say3T3!/,$p' "$work/peer.log" | grep -c '^recv' || true)
[ "$after" -eq 0 ] || fail "$after texts were sent after the end of the session"
tail -n 1 "$work/run/GpsLog.txt" | grep -q -- ': ---------Finishing----------'$'\r''$' ||
  fail "the finish marker is not the last log line"
echo "ok"
