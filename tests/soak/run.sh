#!/usr/bin/env bash
# Soak runs of the built Linux program on a pty-backed port.
#   tests/soak/run.sh BUILD_DIR [full|short] [NAME...]
# short (the test run's) takes about a minute and a half; full takes about
# an hour when run one after another. NAME picks runs: unplug kills powercut
# diskfull longrun. A run that cannot be made here (status 77) is skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/runs.sh"
soak_arguments "$@"
[ ${#names[@]} -gt 0 ] || names=(unplug kills powercut diskfull longrun)

for tool in "$build/src/orvitel" "$build/tools/orvitel-track/orvitel-track"; do
  [ -x "$tool" ] || { echo "soak: $tool is not built"; exit 1; }
done

soak_runs "" "unplug kills powercut diskfull longrun" "$build" "$mode" "${names[@]}"
