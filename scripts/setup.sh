#!/usr/bin/env bash
# Installs what the build and the tests need, with apt-get only. Idempotent and
# quiet when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang googletest clang-format
  g++-mingw-w64-x86-64-posix wine wine64 xvfb socat locales xdg-utils
  xauth
  # Video container checks: real files made and measured at test time.
  ffmpeg
  # The Windows package test unpacks the zip as a user would.
  unzip
  # The Windows installer: wixl builds it, msibuild (msitools) marks the
  # settings file as the user's, msiinfo reads it back.
  wixl msitools
  # Export checks: GPX read back by GPSBabel and gpxpy, validated by xmllint
  # against the GPX 1.1 schema, which Debian ships in pytrainer.
  gpsbabel python3-gpxpy libxml2-utils pytrainer
  # The day report is opened in a real browser, headless and offline.
  chromium
  # Soak runs (tests/soak): Python drives the pty and the program; unshare
  # and mount give the disk-full run its small tmpfs.
  python3 util-linux mount
  # Pictures of the status window under Xvfb (scripts/screenshot-window.sh).
  imagemagick
  # clang 14's sanitizer and libFuzzer runtimes, for the fuzz preset
  libclang-rt-14-dev libfuzzer-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine follows the host locale and falls back to code page 1252 when the locale
# is not generated, so both test locales must exist.
need_gen=0
for loc in ru_RU.UTF-8 en_US.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc%%.*}\.utf-\?8$"; then
    "${sudo_cmd[@]}" sed -i "s/^# *\(${loc} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${loc} UTF-8" /etc/locale.gen || echo "${loc} UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    need_gen=1
  fi
done
if [ "$need_gen" -eq 1 ]; then
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
