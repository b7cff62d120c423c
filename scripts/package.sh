#!/usr/bin/env bash
# Makes the Windows packages: configures and builds the windows preset's four
# programs, packs them with the settings file and the read-me into
# orvitel-<version>-win64.zip (cpack, ZIP generator) and the per-user
# installer orvitel-<version>-win64.msi beside it (wixl, run by cpack), and
# prints their paths.
# ORVITEL_BUILD_ROOT (default "build") puts the build tree elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh

dir="$root/${ORVITEL_BUILD_ROOT:-build}/windows"
cmake --preset windows -B "$dir" >/dev/null
cmake --build "$dir" -j "${ORVITEL_JOBS:-$(nproc)}" --target orvitel orvitel-srt orvitel-track orvitel-nmea
# cpack names what it made: "CPack: - package: <path> generated."
made=$(cpack --config "$dir/CPackConfig.cmake" -B "$dir/package")
zip=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$made")
[ -f "$zip" ] || { echo "$made"; echo "package.sh: cpack made no zip"; exit 1; }
msi="${zip%.zip}.msi"
[ -f "$msi" ] || { echo "$made"; echo "package.sh: cpack made no installer"; exit 1; }
echo "$zip"
echo "$msi"
