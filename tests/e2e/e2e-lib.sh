# Helpers shared by the end-to-end scripts; sourced, not run.

# fail MESSAGE: says it, then what the files named in shows hold where they
# exist (the program's log converted from code page 1251), and ends the script.
shows=()
fail() {
  local f
  echo "FAIL: $*"
  for f in "${shows[@]}"; do
    [ -f "$f" ] || continue
    echo "--- $f:"
    case $f in
      *GpsLog.txt) iconv -f CP1251 -t UTF-8 "$f" || true ;;
      *) cat "$f" ;;
    esac
  done
  exit 1
}

# need TOOL...: each on the PATH, or the script ends saying where it comes from.
need() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; scripts/setup.sh installs it"; exit 1; }
  done
}

# in_work FILE...: the script goes on in a fresh folder, $work, removed at the
# end, holding copies of the files.
in_work() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  [ $# -eq 0 ] || cp "$@" "$work/"
  cd "$work"
}

# stop PID: ask, then insist; waits for it.
stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}
