# What the live drives share: the built program recording a capture fed at
# receiver pace through a pty. Sourced after e2e-lib.sh; the caller's
# clean-up calls end_drive.
socat_pid="" feeder_pid="" orvitel_pid="" com_link=""

# end_drive STATUS DIR: stops what a drive started, removes the COM port's
# link (com_link, under Wine), and for a failed run shows DIR's log and files.
end_drive() {
  stop "$orvitel_pid"
  stop "$feeder_pid"
  stop "$socat_pid"
  if [ -n "$com_link" ] && [ -L "$com_link" ]; then rm -f "$com_link"; fi
  if [ "$1" -ne 0 ] && [ "$1" -ne 77 ] && [ -n "$2" ]; then
    echo "--- log of $2"; iconv -f CP1251 -t UTF-8 "$2/GpsLog.txt" 2>/dev/null || true
    echo "--- files"; ls -la "$2" "$2/track" 2>/dev/null || true
  fi
}

# pty_pair DIR: a pty pair, DIR/gps (the program's port) and DIR/feeder.
pty_pair() {
  socat -d -d pty,raw,echo=0,link="$1/gps" pty,raw,echo=0,link="$1/feeder" 2>"$1/socat.err" &
  socat_pid=$!
  wait_for 10 test -e "$1/feeder" -a -e "$1/gps" || fail "socat made no pty pair"
}

# record_drive DIR EXE CAPTURE: runs EXE (under Wine for an .exe) in DIR, with
# the settings file there, feeds the capture to DIR/feeder once the port is
# open, and stops the program after the last epoch's record. DIR/fed.txt
# says how many epochs were fed.
record_drive() {
  local dir=$1 exe=$2 capture=$3
  if [[ $exe == *.exe ]]; then
    (cd "$dir" && exec wine "$exe" 2>"$dir/orvitel.err") &
  else
    (cd "$dir" && exec "$exe" 2>"$dir/orvitel.err") &
  fi
  orvitel_pid=$!
  # The port is open once the program has logged its settings; a second more
  # for the reader to start reading.
  wait_for 60 grep -qs "RmcTalkers=" "$dir/GpsLog.txt" || fail "the program did not start"
  sleep 1
  python3 "$(dirname "${BASH_SOURCE[0]}")/feed_capture.py" "$capture" "$dir/feeder" >"$dir/fed.txt" &
  feeder_pid=$!
  wait "$feeder_pid" || fail "the feeder failed"
  feeder_pid=""
  sleep 2  # the last epoch's record
  stop "$orvitel_pid"
  orvitel_pid=""
}
