#!/usr/bin/python3
"""Holds SRT files we wrote against what libavformat's SRT reader makes of them.

Usage: srt_reader_check.py FILE...

Each file is parsed here strictly as we write it: entries of five CR LF lines
(index, time line, text, two empty lines), UTF-8 after a byte-order mark,
code page 1251 otherwise. ffprobe then lists the packets of its SRT demuxer,
and an ffmpeg round trip (with -sub_charenc for code page 1251) decodes the
texts. An entry with an empty text is no event to a reader and is left out
of the comparison. The events must be the same in number, in start and end
to the millisecond, and in text. Exits non-zero on the first difference.
"""

import re
import subprocess
import sys

TIME_LINE = re.compile(r"^(\d{2,}):(\d{2}):(\d{2}),(\d{3}) --> (\d{2,}):(\d{2}):(\d{2}),(\d{3})$")
BOM = b"\xef\xbb\xbf"


def fail(message):
    sys.exit("srt reader check: " + message)


def ms(h, m, s, frac):
    return ((int(h) * 60 + int(m)) * 60 + int(s)) * 1000 + int(frac)


def ours(path):
    """(encoding, [(start ms, end ms, text)]) of a file as we write it."""
    data = open(path, "rb").read()
    encoding = "utf-8" if data.startswith(BOM) else "cp1251"
    try:
        text = data[len(BOM):].decode(encoding) if encoding == "utf-8" else data.decode(encoding)
    except UnicodeDecodeError as error:
        fail(f"{path}: not {encoding}: {error}")
    lines = text.split("\r\n")
    if lines.pop() != "":
        fail(f"{path}: the last line does not end in CR LF")
    if len(lines) % 5 != 0:
        fail(f"{path}: {len(lines)} lines are not whole entries of five")
    entries = []
    for k in range(0, len(lines), 5):
        index, times, body, empty1, empty2 = lines[k:k + 5]
        match = TIME_LINE.match(times)
        if index != str(k // 5 + 1) or not match or empty1 or empty2:
            fail(f"{path}: entry {k // 5 + 1} is not index, time line, text, two empty lines")
        g = match.groups()
        entries.append((ms(*g[:4]), ms(*g[4:]), body))
    return encoding, entries


def probed(path):
    """[(start ms, end ms)] of the packets ffprobe's SRT demuxer reads."""
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-f", "srt", "-show_entries", "packet=pts_time,duration_time",
         "-of", "csv=p=0", path], check=True, capture_output=True, text=True).stdout
    events = []
    for line in out.split():
        pts, duration = line.split(",")
        # The demuxer keeps a zero duration as none, which ffprobe shows as
        # N/A: an entry that ends where it starts (a start at .999 s makes one).
        duration = 0.0 if duration == "N/A" else float(duration)
        events.append((round(float(pts) * 1000), round((float(pts) + duration) * 1000)))
    return events


def round_trip(path, encoding):
    """[(start ms, end ms, text)] of the file decoded by ffmpeg and written back as SRT."""
    charenc = ["-sub_charenc", "CP1251"] if encoding == "cp1251" else []
    out = subprocess.run(
        ["ffmpeg", "-v", "error", "-nostdin"] + charenc + ["-i", path, "-f", "srt", "-"],
        check=True, capture_output=True).stdout.decode("utf-8")
    events = []
    for block in re.split(r"\r?\n\r?\n", out.strip()):
        lines = block.splitlines()
        match = TIME_LINE.match(lines[1])
        if not match:
            fail(f"{path}: ffmpeg wrote {block!r}")
        g = match.groups()
        events.append((ms(*g[:4]), ms(*g[4:]), "\n".join(lines[2:])))
    return events


def main():
    if len(sys.argv) < 2:
        fail("no files")
    for path in sys.argv[1:]:
        encoding, entries = ours(path)
        shown = [e for e in entries if e[2] != ""]
        if not shown:
            fail(f"{path}: no entry with a text to compare")
        theirs = probed(path)
        if len(theirs) != len(shown):
            fail(f"{path}: ffprobe reads {len(theirs)} events, the file has {len(shown)}")
        for n, (mine, other) in enumerate(zip(shown, theirs), 1):
            if mine[:2] != other:
                fail(f"{path}: event {n} is {mine[:2]} here, {other} to ffprobe")
        decoded = round_trip(path, encoding)
        if decoded != shown:
            first = next((m, d) for m, d in zip(shown + [None], decoded + [None]) if m != d)
            fail(f"{path}: ffmpeg's round trip differs, first at ours {first[0]}, "
                 f"ffmpeg {first[1]}")
        empty = sum(1 for e in shown if e[0] == e[1])
        print(f"ok   {path} ({encoding}): {len(shown)} events agree with ffprobe and ffmpeg, "
              f"{shown[0][0]}-{shown[0][1]} ms to {shown[-1][0]}-{shown[-1][1]} ms"
              + (f", {empty} of no length" if empty else ""))


if __name__ == "__main__":
    main()
