# What run.sh and win_run.sh share; sourced by both.

# soak_arguments BUILD_DIR [full|short] [NAME...]: sets build (made absolute),
# mode (short unless given) and names (the runs named, maybe none).
soak_arguments() {
  build=$(cd "$1" && pwd)
  mode=${2:-short}
  shift $(($# < 2 ? $# : 2))
  names=("$@")
}

# soak_runs PREFIX "KNOWN..." BUILD MODE NAME...: runs each named soak run,
# skips one that cannot be made here (status 77), and ends the script with
# status 1 naming the failed runs, or 2 at a name that is no run. PREFIX is
# the scripts' prefix ("" or "win_"); powercut is PREFIX kills.py with
# --powercut.
soak_runs() {
  local prefix=$1 known=" $2 " build=$3 mode=$4 here name status
  local failed=() command=()
  shift 4
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  for name in "$@"; do
    case $known in
      *" $name "*) ;;
      *) echo "soak: no run named $name"; exit 2 ;;
    esac
    if [ "$name" = powercut ]; then
      command=("$here/${prefix}kills.py" "$build" "$mode" "$RANDOM" --powercut)
    else
      command=("$here/$prefix$name.py" "$build" "$mode" "$RANDOM")
    fi
    echo "== soak ${prefix/_/-}$name ($mode)"
    status=0
    "${command[@]}" || status=$?
    if [ $status -eq 77 ]; then
      continue
    elif [ $status -ne 0 ]; then
      failed+=("$name")
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "soak: failed: ${failed[*]}"
    exit 1
  fi
}
