#!/usr/bin/env bash
# Builds every preset and runs its tests: natively for default, asan and tsan,
# under Wine (private prefix, Xvfb, persistent warmed-up wineserver) for
# windows. Every process started here is stopped again on every way out.
#   scripts/test.sh            all presets
#   scripts/test.sh windows    only the named presets
# ORVITEL_BUILD_ROOT (default "build") puts the build trees elsewhere, so that
# several checkouts or people can build side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(release default asan tsan windows fuzz)
jobs=$(nproc)
build_root="$root/${ORVITEL_BUILD_ROOT:-build}"
ctest_timeout=300

xvfb_pid=""
wine_started=""
cleanup() {
  local rc=$?
  if [ -n "$wine_started" ]; then
    WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" >/dev/null 2>&1 || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_wine() {
  export WINEPREFIX="$build_root/windows/wineprefix"
  . "$root/cmake/wine-session.sh"
  wine_started=1
  start_wine_session "$build_root/windows/wineserver.log"
}

# The layout is clang-format's; a file out of shape fails the run early.
echo "== format"
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find src tests tools bench -name '*.cpp' -print0 -o -name '*.h' -print0
fi | xargs -0 clang-format --dry-run --Werror

for preset in "${presets[@]}"; do
  echo "== $preset (at $((SECONDS / 60))m$((SECONDS % 60))s)"
  # The fuzz targets run for a few seconds each from their seed corpora.
  if [ "$preset" = fuzz ]; then
    bash scripts/fuzz.sh 10
    continue
  fi
  dir="$build_root/$preset"
  cmake --preset "$preset" -B "$dir" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # The release build is checked for building; it has no tests.
  [ "$preset" = release ] && continue
  if [ "$preset" = windows ]; then
    start_wine
  fi
  ctest --test-dir "$dir" --timeout "$ctest_timeout" --output-on-failure -j "$jobs"
  # Short soak runs of the Linux program: unplugging, kills, power cuts, a
  # full disk and a long(ish) run on a pty.
  if [ "$preset" = default ]; then
    bash tests/soak/run.sh "$dir" short
  fi
  # The same for the Windows program under Wine, with the server started above.
  if [ "$preset" = windows ]; then
    bash tests/soak/win_run.sh "$dir" short
  fi
done
echo "== all passed in $((SECONDS / 60))m$((SECONDS % 60))s"
