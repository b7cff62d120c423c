#!/usr/bin/env bash
# Usage: video.sh <orvitel> <orvitel-track> <expected.srt> <LANG> [runner...]
# Runs the program in video-file mode beside its settings and three recorded
# samples, and compares the SRT file it writes with the expected bytes. Then
# checks that a name that does not decode makes no SRT file (Windows: exit
# status 0, as always; Linux: status 1 and the reason on standard error, as
# a script calling it needs). Both targets
# must give the same bytes for the same regional settings.
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
program=$1
track_tool=$2
expected=$3
lang=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$program" "$work/"
cp "$track_tool" "$work/"
exe="$work/$(basename "$program")"
tool="$work/$(basename "$track_tool")"

# Texts are code page 1251, lines end in CR LF.
printf '[GPS]\r\nPort=99\r\n[OutPut]\r\nText1=camera one\r\nText2=%%Speed%% км/ч %%GpsStatus%%\r\n[General]\r\nLogLevel=10\r\nLogFile=GpsLog.txt\r\nGpsDataDir=track\r\nGpsTimeShift=1500\r\nVideoFileLength=3\r\n' |
  iconv -f UTF-8 -t CP1251 >"$work/GpsSettings.ini"

cd "$work"
mkdir track
# Stored 1.5 s late; loading moves them back to 13:45:01.900, 03.000 and 04.100.
for sample in "13:45:03.400 10" "13:45:04.500 20.5" "13:45:05.600 30"; do
  read -r time speed <<<"$sample"
  LANG=$lang "$@" "$tool" add track/ "2024-05-17T$time" "$speed" 4 -180
done

shows=(GpsLog.txt)

status=0
LANG=$lang LC_ALL= timeout 60 "$@" "$exe" CAM2_240517_134501_250.avi || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -f CAM2_240517_134501_250.srt ] || fail "no SRT file written"
cmp CAM2_240517_134501_250.srt "$expected" || {
  echo "--- written:"; iconv -f CP1251 -t UTF-8 CAM2_240517_134501_250.srt | cat -A | head -40
  fail "SRT differs from $expected"
}
summary=$(printf 'Записано 6 элементов. Из них 5 содержат GPS данные' | iconv -f UTF-8 -t CP1251)
grep -qF "$summary" GpsLog.txt || fail "no summary in the log"
missing=$(printf 'Предупреждение: Файл CAM2_240517_134501_250.avi не найден' | iconv -f UTF-8 -t CP1251)
grep -qF "$missing" GpsLog.txt || fail "no missing-video warning in the log"

# A name that does not decode: logged, no SRT.
rm -f GpsLog.txt
status=0
LANG=$lang LC_ALL= timeout 60 "$@" "$exe" video.avi 2>err.txt || status=$?
if [[ $program == *.exe ]]; then
  [ "$status" -eq 0 ] || fail "exit status $status for an undecodable name"
else
  [ "$status" -eq 1 ] || fail "exit status $status for an undecodable name"
  grep -qF 'video.avi: the name does not decode as CAM<1-8>_YYMMDD_HHMMSS_mmm.<ext>' err.txt ||
    fail "no reason on standard error: $(cat err.txt)"
fi
[ ! -e video.srt ] || fail "an SRT file for an undecodable name"
failed=$(printf 'Не удалось раскодировать имя файла!' | iconv -f UTF-8 -t CP1251)
grep -qF "$failed" GpsLog.txt || fail "no decoding failure in the log"
echo "ok"
