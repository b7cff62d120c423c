#!/usr/bin/env bash
# Runs a Windows program under Wine: CTest's emulator for the Windows build.
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec wine "$@"
