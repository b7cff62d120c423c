#!/usr/bin/env bash
# Usage: win-installer.sh <CPackConfig.cmake> <make-msi.cmake> <peer.exe> <capture> <prefix>
# The Windows installer as a user meets it, in a Wine prefix of its own made
# afresh at <prefix> (a new user profile; the Startup entry must not reach the
# prefix the other tests share): cpack makes the installer beside the zip,
# "msiexec /i ... /qn" installs it per user with the Start-menu and Startup
# entries, the program started by each entry finds its settings and writes
# its log and track beside itself, an upgrade to a higher version keeps the
# edited settings and brings the new programs, a downgrade is refused, and an
# uninstall takes the programs and entries and leaves the user's files.
# Needs DISPLAY (scripts/test.sh runs Xvfb); "peer.exe" finds the program's
# window and says whether it is shown.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
config=$1
make_msi=$2
peer_exe=$3
capture=$4
prefix=$5
: "${DISPLAY:?DISPLAY must be set}"
. "$here/e2e-lib.sh"
. "$here/wine-lib.sh"
export WINEPREFIX=$prefix
export LANG=en_US.UTF-8 LC_ALL=
need msiinfo unzip socat python3

com_port=45
work=$(mktemp -d "${TMPDIR:-/tmp}/orvitel-installer.XXXXXX")
socat_pid="" feeder_pid="" peer_pid="" server_started=""
app=""
cleanup() {
  local rc=$?
  stop "$feeder_pid"
  stop "$peer_pid"
  stop "$socat_pid"
  if [ $rc -ne 0 ] && [ -n "$app" ]; then
    echo "--- installed folder"; ls -la "$app" "$app/track" 2>/dev/null || true
    echo "--- log"; iconv -f CP1251 -t UTF-8 "$app/GpsLog.txt" 2>/dev/null || true
    echo "--- peer log"; cat "$work/peer.log" 2>/dev/null || true
  fi
  # Ends every program still running in the prefix, then the prefix.
  if [ -n "$server_started" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  rm -rf "$work" "$prefix"
  exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
step() { echo "== $*"; }
unixpath() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# msiexec ARGUMENTS...: its exit status (taken modulo 256 under Wine).
msiexec() {
  local status=0
  timeout 120 wine msiexec "$@" </dev/null >/dev/null 2>&1 || status=$?
  echo "$status"
}
product_code() { msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'; }
# The programs the user sees as installed: "{code}|||name" lines.
installed() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -F '|||Orvitel' || true; }
same_files() {  # same_files DIR_A DIR_B NAME...: each file byte for byte
  local a=$1 b=$2
  shift 2
  for f in "$@"; do cmp -s "$a/$f" "$b/$f" || return 1; done
}

step "cpack: the installer beside the zip"
cpack --config "$config" -B "$work/made" >/dev/null
msis=("$work"/made/orvitel-*-win64.msi)
[ ${#msis[@]} -eq 1 ] && [ -f "${msis[0]}" ] || fail "no single orvitel-<version>-win64.msi"
msi_a=${msis[0]}
zip="${msi_a%.msi}.zip"
[ -f "$zip" ] || fail "no zip beside $(basename "$msi_a")"
version_a=$(basename "$msi_a" | sed 's/^orvitel-\(.*\)-win64\.msi$/\1/')
# The summary's word count bit 8: no elevation needed; ALLUSERS unset: per user.
word_count=$(msiinfo suminfo "$msi_a" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ $((word_count & 8)) -eq 8 ] || fail "the installer asks for elevation (word count $word_count)"
! msiinfo export "$msi_a" Property | grep -q '^ALLUSERS' || fail "the installer sets ALLUSERS"
programs=(orvitel.exe orvitel-srt.exe orvitel-track.exe orvitel-nmea.exe)
shipped=("${programs[@]}" GpsSettings.ini ReadMe.txt)
mkdir "$work/files-a"
unzip -q "$zip" -d "$work/files-a"
echo "ok   $(basename "$msi_a"): $(stat -c %s "$msi_a") bytes"

# Version B: a higher version whose programs differ from A's in their link
# time stamp (COFF header), so that the installed bytes tell whose they are.
IFS=. read -r major minor patch <<<"$version_a"
version_b="$major.$minor.$((patch + 1))"
cp -r "$work/files-a" "$work/files-b"
python3 - "${programs[@]/#/$work/files-b/}" <<'EOF'
import struct, sys
for path in sys.argv[1:]:
    image = bytearray(open(path, "rb").read())
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[pe:pe + 4] == b"PE\0\0", path
    stamp = struct.unpack_from("<I", image, pe + 8)[0]
    struct.pack_into("<I", image, pe + 8, (stamp + 1) & 0xFFFFFFFF)
    open(path, "wb").write(image)
EOF
msi_b="$work/orvitel-$version_b-win64.msi"
cmake -DMSI_FILES="$work/files-b" -DMSI_VERSION="$version_b" -DMSI_OUTPUT="$msi_b" -P "$make_msi" \
  >/dev/null || fail "make-msi.cmake made no version $version_b"
code_a=$(product_code "$msi_a")
code_b=$(product_code "$msi_b")
[ -n "$code_a" ] && [ -n "$code_b" ] && [ "$code_a" != "$code_b" ] || fail "product codes '$code_a' '$code_b'"

step "a new user (Wine prefix of its own)"
rm -rf "$prefix"
server_started=1
wine wineboot --init </dev/null >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
# Its output: a pty's hang-up makes the server dump its object table.
wineserver -p >"$work/wineserver.log" 2>&1
wine wineboot </dev/null >/dev/null 2>&1
app=$(unixpath "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')\\Programs\\Orvitel")
menu=$(unixpath "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
[ -n "$app" ] && [ -d "$menu" ] || fail "no user folders (programs '$app', Start menu '$menu')"
startup_entry() { find "$menu" -mindepth 2 -maxdepth 2 -ipath "$menu/startup/Orvitel.lnk" | head -n 1; }

step "install $version_a: msiexec /i /qn"
status=$(msiexec /i "$(winpath "$msi_a")" /qn)
[ "$status" -eq 0 ] || fail "msiexec /i exit status $status"
listed=$(cd "$app" && ls | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "GpsSettings.ini ReadMe.txt orvitel-nmea.exe orvitel-srt.exe orvitel-track.exe orvitel.exe " ] ||
  fail "the installed folder holds: $listed"
same_files "$work/files-a" "$app" "${shipped[@]}" || fail "installed files differ from the zip's"
[ -f "$menu/Orvitel.lnk" ] || fail "no Start-menu entry"
[ -n "$(startup_entry)" ] || fail "no Startup entry"
[ "$(installed)" = "$code_a|||Orvitel" ] || fail "installed programs: $(installed)"
echo "ok   the six files in $(winpath "$app"), both entries, listed as installed"

# The user sets the port and a track folder beside the program.
sed -i "s/^Port=\r\$/Port=$com_port\r/; s/^GpsDataDir=\r\$/GpsDataDir=track\r/" "$app/GpsSettings.ini"
[ "$(diff "$work/files-a/GpsSettings.ini" "$app/GpsSettings.ini" | grep -c '^[<>]')" -eq 4 ] ||
  fail "not the Port and GpsDataDir lines alone changed"
cp "$app/GpsSettings.ini" "$work/edited.ini"

socat -d -d pty,raw,echo=0,link="$work/gps" pty,raw,echo=0,link="$work/feeder" 2>/dev/null &
socat_pid=$!
wait_for 10 test -e "$work/feeder" -a -e "$work/gps" || fail "socat made no pty pair"
ln -sfn "$work/gps" "$prefix/dosdevices/com$com_port"
python3 "$here/feed_capture.py" "$capture" "$work/feeder" repeat >/dev/null &
feeder_pid=$!
: >"$work/commands.txt"
wine "$peer_exe" "$(winpath "$work/peer.log")" "$(winpath "$work/commands.txt")" >/dev/null 2>&1 &
peer_pid=$!
wait_for 30 grep -qs '^ready' "$work/peer.log" || fail "peer window not ready"
finished() { grep -c -- '---------Finishing----------' "$app/GpsLog.txt" 2>/dev/null || true; }
records() { cat "$app"/track/*.gpsdat 2>/dev/null | wc -c; }
has_records_beyond() { [ "$(records)" -gt "$1" ]; }

step "the Start-menu entry: the status window, log and track beside the program"
wine start "$(winpath "$menu/Orvitel.lnk")" </dev/null >/dev/null 2>&1
wait_for 60 peer_gives 1 visible || fail "the Start-menu entry shows no status window"
wait_for 60 has_records_beyond 0 || fail "no track records in the installed folder's track"
grep -q "PortName=.*com$com_port" "$app/GpsLog.txt" || fail "the log does not name COM$com_port"
peer close
wait_for 30 peer_gives 0 exists || fail "closing the status window did not end the program"
[ "$(finished)" -eq 1 ] || fail "$(finished) finish markers after the first run"
echo "ok   shown, $(records) bytes of track, log in the installed folder"

step "logon runs the Startup entry: in the notification area only"
before=$(records)
wine wineboot </dev/null >/dev/null 2>&1
wait_for 60 peer_gives 1 exists || fail "logon did not start the program"
peer visible
[ "$reply" = 0 ] || fail "the program started at logon shows its window"
wait_for 60 has_records_beyond "$before" || fail "the program started at logon records nothing"
peer end-session 1
wait_for 30 peer_gives 0 exists || fail "the session's end did not end the program"
[ "$(finished)" -eq 2 ] || fail "$(finished) finish markers after the logon run"
echo "ok   hidden, recording"

step "a video's subtitles written by the installed program"
video="CAM1_$(date +%y%m%d_%H%M%S)_000.avi"
(cd "$app" && timeout 60 wine ./orvitel.exe "$video" </dev/null >/dev/null 2>&1) || fail "video-file mode failed"
[ -f "$app/${video%.avi}.srt" ] || fail "no SRT file"
user_files=(GpsLog.txt "${video%.avi}.srt" "$(cd "$app" && ls track/*.gpsdat | head -n 1)")
mkdir "$work/user"
(cd "$app" && cp --parents "${user_files[@]}" "$work/user/")

step "upgrade to $version_b: the edited settings stay, the programs are $version_b's"
status=$(msiexec /i "$(winpath "$msi_b")" /qn)
[ "$status" -eq 0 ] || fail "msiexec /i (upgrade) exit status $status"
cmp -s "$work/edited.ini" "$app/GpsSettings.ini" || fail "the upgrade replaced the edited GpsSettings.ini"
same_files "$work/files-b" "$app" "${programs[@]}" ReadMe.txt || fail "the programs are not $version_b's"
same_files "$work/user" "$app" "${user_files[@]}" || fail "the upgrade changed the user's files"
[ -f "$menu/Orvitel.lnk" ] && [ -n "$(startup_entry)" ] || fail "an entry is missing after the upgrade"
[ "$(installed)" = "$code_b|||Orvitel" ] || fail "installed programs after the upgrade: $(installed)"
echo "ok   settings kept, $version_b's programs, one Orvitel installed"

step "a rebuild of $version_b (same version, new product code) replaces it"
msi_b2="$work/rebuilt/orvitel-$version_b-win64.msi"
cmake -DMSI_FILES="$work/files-b" -DMSI_VERSION="$version_b" -DMSI_OUTPUT="$msi_b2" -P "$make_msi" \
  >/dev/null || fail "make-msi.cmake made no rebuild"
code_b2=$(product_code "$msi_b2")
[ "$code_b2" != "$code_b" ] || fail "the rebuild has the same product code"
status=$(msiexec /i "$(winpath "$msi_b2")" /qn)
[ "$status" -eq 0 ] || fail "msiexec /i (rebuild) exit status $status"
[ "$(installed)" = "$code_b2|||Orvitel" ] || fail "installed programs after the rebuild: $(installed)"
cmp -s "$work/edited.ini" "$app/GpsSettings.ini" || fail "the rebuild replaced the edited GpsSettings.ini"
same_files "$work/files-b" "$app" "${programs[@]}" ReadMe.txt || fail "programs missing after the rebuild"
code_b=$code_b2

step "$version_a over $version_b is refused"
status=$(msiexec /i "$(winpath "$msi_a")" /qn)
[ "$status" -ne 0 ] || fail "the older version installed over the newer"
same_files "$work/files-b" "$app" "${programs[@]}" || fail "the refused downgrade changed the programs"
[ "$(installed)" = "$code_b|||Orvitel" ] || fail "installed programs after the downgrade: $(installed)"

step "uninstall: programs and entries go, the user's files stay"
status=$(msiexec /x "$code_b" /qn)
[ "$status" -eq 0 ] || fail "msiexec /x exit status $status"
for f in "${programs[@]}" ReadMe.txt; do [ ! -e "$app/$f" ] || fail "$f is left"; done
[ ! -e "$menu/Orvitel.lnk" ] && [ -z "$(startup_entry)" ] || fail "an entry is left"
[ -z "$(installed)" ] || fail "still installed: $(installed)"
cmp -s "$work/edited.ini" "$app/GpsSettings.ini" || fail "the settings are not left as edited"
same_files "$work/user" "$app" "${user_files[@]}" || fail "the uninstall changed the user's files"
echo "ok   left: GpsSettings.ini ${user_files[*]}"

step "installed again: the settings stay the user's"
status=$(msiexec /i "$(winpath "$msi_b")" /qn)
[ "$status" -eq 0 ] || fail "msiexec /i (again) exit status $status"
cmp -s "$work/edited.ini" "$app/GpsSettings.ini" || fail "installing again replaced the settings"
echo "ok"
