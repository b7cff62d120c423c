# Starts what Windows programs need here, for WINEPREFIX as set: an Xvfb on a
# free display (DISPLAY is exported, its pid left in xvfb_pid for the
# caller's clean-up), the prefix made on first use, and a persistent,
# warmed-up wineserver whose output goes to the file named. Sourced, not run.
#   start_wine_session SERVER_LOG
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

start_wine_session() {
  local server_log=$1 fifo n
  # Windows and the tray need an X display, present before the server starts.
  # Xvfb picks a free display and writes its number to us.
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r n <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$n"
  [ -d "$WINEPREFIX" ] || wine wineboot --init </dev/null >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1 || true
  # A pty the server opens for a COM port can become its controlling
  # terminal; when the feeding socat goes, the hang-up makes the server dump
  # its object table. Keep that out of the output.
  wineserver -p >"$server_log" 2>&1
  # Warm-up: services Wine starts must not inherit the callers' pipes.
  wine wineboot </dev/null >/dev/null 2>&1
}
