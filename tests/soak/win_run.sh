#!/usr/bin/env bash
# Soak runs of the Windows program (orvitel.exe under Wine) on a pty-backed
# COM port.
#   tests/soak/win_run.sh BUILD_DIR [full|short] [NAME...]
# BUILD_DIR is the windows preset's build. NAME picks runs: unplug kills
# powercut longrun; without names, short runs unplug, powercut (which kills
# too) and longrun in about a minute, full runs all four (about an hour).
# With WINEPREFIX and DISPLAY set and a wineserver running (as
# scripts/test.sh has them) the runs use those; otherwise this script makes
# its own prefix inside BUILD_DIR, an Xvfb and a wineserver, and stops them
# at the end. A run that cannot be made here (status 77) is skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/runs.sh"
soak_arguments "$@"
if [ ${#names[@]} -eq 0 ]; then
  if [ "$mode" = full ]; then names=(unplug kills powercut longrun); else names=(unplug powercut longrun); fi
fi

for tool in src/orvitel.exe tools/orvitel-track/orvitel-track.exe tests/resource-probe.exe \
  tests/kestrovan-peer.exe; do
  [ -f "$build/$tool" ] || { echo "soak: $build/$tool is not built"; exit 1; }
done

xvfb_pid="" own_server=""
cleanup() {
  local rc=$?
  if [ -n "$own_server" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  export WINEPREFIX=${WINEPREFIX:-$build/soak-wineprefix}
  . "$here/../../cmake/wine-session.sh"
  own_server=1
  start_wine_session "$build/soak-wineserver.log"
fi

soak_runs win_ "unplug kills powercut longrun" "$build" "$mode" "${names[@]}"
