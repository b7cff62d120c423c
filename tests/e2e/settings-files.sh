#!/usr/bin/env bash
# Usage: settings-files.sh <orvitel> <orvitel-track> <orvitel-srt> [runner...]
# Settings files as editors save them, read by the program and by orvitel-srt
# through to the SRT file: one Cyrillic template saved as code page 1251, as
# UTF-8 with and without a byte-order mark, and as UTF-16 gives the same
# subtitles, in code page 1251 and, with SrtEncoding=utf-8, in UTF-8. Then
# values that do not convert: the program's log and orvitel-srt name the key,
# the value and the default taken.
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
program=$1
track_tool=$2
srt_tool=$3
shift 3
in_work "$program" "$track_tool" "$srt_tool"
exe="./$(basename "$program")"
track="./$(basename "$track_tool")"
srt="./$(basename "$srt_tool")"
export LANG=ru_RU.UTF-8 LC_ALL=
shows=(GpsLog.txt)

mkdir track
for sample in "13:45:03.400 10" "13:45:04.500 20.5"; do
  read -r time speed <<<"$sample"
  "$@" "$track" add track/ "2024-05-17T$time" "$speed" 4 -180 >/dev/null
done
video=CAM2_240517_134501_250.avi
: >"$video"  # no container: VideoFileLength spans it

# The settings, as UTF-8 here; $1 is added to [General].
settings() {
  printf '[GPS]\r\nPort=99\r\n[OutPut]\r\nText2=Скорость %%Speed%% км/ч «ё»\r\n[General]\r\nLogFile=GpsLog.txt\r\nGpsDataDir=track\r\nVideoFileLength=2\r\n%s' "$1"
}
save() { # encoding, extra settings
  case $1 in
    cp1251) settings "$2" | iconv -f UTF-8 -t CP1251 ;;
    utf-8) settings "$2" ;;
    utf-8-bom) printf '\xEF\xBB\xBF'; settings "$2" ;;
    utf-16) printf '\xFF\xFE'; settings "$2" | iconv -f UTF-8 -t UTF-16LE ;;
  esac >GpsSettings.ini
}
logged() { iconv -f CP1251 -t UTF-8 GpsLog.txt | tr -d '\r'; }

expected_text=$(printf 'Скорость 10 км/ч «ё»' | iconv -f UTF-8 -t CP1251)
declare -A read_as=([cp1251]=cp1251 [utf-8]='UTF-8 без BOM' [utf-8-bom]='UTF-8 с BOM' [utf-16]=UTF-16)
for encoding in cp1251 utf-8 utf-8-bom utf-16; do
  for srt_encoding in cp1251 utf-8; do
    save "$encoding" "SrtEncoding=$srt_encoding"$'\r\n'
    rm -f GpsLog.txt "${video%.avi}.srt"
    timeout 60 "$@" "$exe" "$video" || fail "$encoding: the program failed"
    [ -f "${video%.avi}.srt" ] || fail "$encoding: no SRT file"
    mv "${video%.avi}.srt" "program-$encoding-$srt_encoding.srt"
    logged | grep -qx ".*: Кодировка файла настроек: ${read_as[$encoding]}" ||
      fail "$encoding: the log does not say it was read as ${read_as[$encoding]}"
  done
  # The tool reads the file with its own code; the SRT writer is the same.
  timeout 60 "$@" "$srt" --settings GpsSettings.ini --encoding cp1251 "$video" >/dev/null ||
    fail "$encoding: orvitel-srt failed"
  mv "${video%.avi}.srt" "tool-$encoding-cp1251.srt"
  for cp1251_srt in "program-$encoding-cp1251.srt" "tool-$encoding-cp1251.srt"; do
    LC_ALL=C grep -aqF "$expected_text" "$cp1251_srt" ||
      { iconv -f CP1251 -t UTF-8 "$cp1251_srt"; fail "$cp1251_srt: the template is not in it"; }
    cmp -s "$cp1251_srt" "program-cp1251-cp1251.srt" || fail "$cp1251_srt: not the SRT file made from cp1251"
  done
  # The UTF-8 file reads as the cp1251 one does: not encoded twice.
  cmp -s <(tail -c +4 "program-$encoding-utf-8.srt") <(iconv -f CP1251 -t UTF-8 "program-$encoding-cp1251.srt") ||
    fail "$encoding: the UTF-8 SRT file is not the cp1251 one in UTF-8"
done

# Values that do not convert take their defaults and say so.
printf '[GPS]\r\nPort=99\r\nSpeed=fast\r\nMinSpeed=1.2.3\r\n[General]\r\nLogFile=GpsLog.txt\r\nLogLevel=x\r\nGpsTimeShift=abc\r\nVideoFileLength=xyz\r\nSyncTimeDate=True\r\nSrtEncoding=utf8\r\n' >GpsSettings.ini
rm -f GpsLog.txt
timeout 60 "$@" "$exe" "$video" || fail "the program failed on bad numbers"
for line in "неверное значение LogLevel 'x', используется 10" "неверное значение Speed 'fast', используется 4800" \
  "'1,2.3' is not a valid floating point value" "неверное значение MinSpeed '1.2.3', используется 0" \
  "неверное значение GpsTimeShift 'abc', используется 1500" \
  "неверное значение VideoFileLength 'xyz', используется 0" \
  "неверное значение SyncTimeDate 'True', используется 0" \
  "'utf8' is not a valid SrtEncoding (cp1251 or utf-8), cp1251 is used"; do
  logged | sed 's/^[^:]*:[^:]*:[^:]*: //' | grep -qxF "Ошибка: $line" || fail "the log lacks: Ошибка: $line"
done
errors=$("$@" "$srt" --settings GpsSettings.ini --force "$video" 2>&1 >/dev/null | tr -d '\r' || true)
for line in "Speed 'fast' is not a number, 4800 is used" "MinSpeed '1.2.3' is not a number, 0 is used" \
  "LogLevel 'x' is not a number, 10 is used" "GpsTimeShift 'abc' is not a number, 1500 is used" \
  "VideoFileLength 'xyz' is not a number, 0 is used" "SyncTimeDate 'True' is not a number, 0 is used" \
  "SrtEncoding 'utf8' is not cp1251 or utf-8, cp1251 is used"; do
  grep -qxF "orvitel-srt: GpsSettings.ini: $line" <<<"$errors" || { echo "$errors"; fail "orvitel-srt does not say: $line"; }
done
LC_ALL=C grep -aq $'[\x80-\xff]' <<<"$errors" && { echo "$errors"; fail "orvitel-srt's messages are not English"; }
echo "ok   four encodings of one settings file, one SRT file; bad numbers named"
