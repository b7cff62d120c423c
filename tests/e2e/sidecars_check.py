#!/usr/bin/env python3
"""Reads one clip's sidecars with the programs their users read them with.

Usage: sidecars_check.py VIDEO_STEM SCREENSHOT.png   (in the clip's folder)

- ffprobe: the .vtt's packets start and last as the .srt's, to the
  millisecond, the .ass's to the hundredth its times hold; ffmpeg converts
  each to plain text, and the texts are the .srt's.
- ffmpeg's subtitles filter (libass) draws the .ass onto the clip's picture
  size: the text's pixels lie bottom-left, and nowhere else.
- headless Chromium plays the .webm with the .vtt as its default <track>,
  served over loopback HTTP; at three moments the active cue's text is the
  .srt's at that moment. The page is captured to SCREENSHOT.
- gpxpy reads the .gpx: the records of the clip's span in two segments, as
  GPSBabel does (babel.csv); Python's csv reads the .csv with the same rows.
"""

import base64
import csv
import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import gpxpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from report_browser import Browser, evaluate  # noqa: E402

stem, screenshot = sys.argv[1], sys.argv[2]
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)


def packets(path, *before):
    out = subprocess.run(["ffprobe", "-v", "error", *before, "-i", path, "-show_packets",
                          "-of", "json"], check=True, capture_output=True, text=True).stdout
    return [(round(float(p["pts_time"]) * 1000), round(float(p["duration_time"]) * 1000))
            for p in json.loads(out)["packets"]]


def texts(path, *before):
    """The cues' texts as ffmpeg decodes them, in the events of an ASS script."""
    out = subprocess.run(["ffmpeg", "-v", "error", *before, "-i", path, "-f", "ass", "-"],
                         check=True, capture_output=True).stdout.decode("utf-8")
    return [line.split(",", 9)[9] for line in out.splitlines() if line.startswith("Dialogue:")]


def srt_cues(path):
    """The .srt as the program writes it: start, end (ms) and text (UTF-8)."""
    raw = pathlib.Path(path).read_bytes().decode("cp1251")
    cues = []
    for block in raw.split("\r\n\r\n\r\n"):
        if not block.strip():
            continue
        lines = block.split("\r\n")
        a, b = lines[1].split(" --> ")
        ms = lambda t: (int(t[0:2]) * 3600 + int(t[3:5]) * 60 + int(t[6:8])) * 1000 + int(t[9:12])
        cues.append((ms(a), ms(b), "\n".join(lines[2:])))
    return cues


srt = srt_cues(stem + ".srt")
srt_packets = packets(stem + ".srt", "-sub_charenc", "CP1251")
check(srt_packets == [(s, e - s) for s, e, _ in srt], "ffprobe reads the .srt's own times")
vtt_packets = packets(stem + ".vtt")
check(vtt_packets == srt_packets,
      f"the .vtt's times are not the .srt's: {vtt_packets[:3]} vs {srt_packets[:3]}")
ass_packets = packets(stem + ".ass")
check(len(ass_packets) == len(srt_packets) and all(
    abs(a[0] - s[0]) <= 5 and abs(a[0] + a[1] - s[0] - s[1]) <= 5
    for a, s in zip(ass_packets, srt_packets)),
    f"the .ass's times are not the .srt's: {ass_packets[:3]} vs {srt_packets[:3]}")
# ffmpeg takes braces in an SRT text for override tags, in the .vtt and the
# .ass for the characters (the .ass escapes them): the same once that is said.
srt_texts = [t.replace("{", "\\{").replace("}", "\\}")
             for t in texts(stem + ".srt", "-sub_charenc", "CP1251")]
vtt_texts = texts(stem + ".vtt")
check(vtt_texts == srt_texts, f"ffmpeg reads other texts from the .vtt: {vtt_texts[:2]}")
check(texts(stem + ".ass") == srt_texts, "ffmpeg reads other texts from the .ass")
check("<" in srt[5][2] and "&" in srt[5][2] and "-->" in srt[5][2],
      f"the template's characters to escape are not in the texts: {srt[5][2]}")

# libass: a frame of the clip's picture at 10.5 s with the .ass burnt in.
width, height = 640, 360
frame = subprocess.run(
    ["ffmpeg", "-v", "error", "-f", "lavfi", "-i", f"color=c=black:s={width}x{height}:r=10:d=12",
     "-vf", f"subtitles={stem}.ass", "-ss", "10.5", "-frames:v", "1", "-f", "rawvideo",
     "-pix_fmt", "gray", "-"], check=True, capture_output=True).stdout
check(len(frame) == width * height, f"the burnt frame is {len(frame)} bytes")
lit = [(i % width, i // width) for i, v in enumerate(frame) if v > 128]
if lit:
    xs, ys = [x for x, _ in lit], [y for _, y in lit]
    box = (min(xs), min(ys), max(xs), max(ys))
    check(box[0] < width * 0.1 and box[3] > height * 0.85 and box[1] > height * 0.6,
          f"the .ass's text is not bottom-left: pixels in {box}")
    print(f"libass: {len(lit)} text pixels in x {box[0]}..{box[2]}, y {box[1]}..{box[3]} "
          f"of {width}x{height}")
else:
    problems.append("libass drew no text")


# Chromium: a <video> with the .vtt as its default track, served over loopback.
def active_at(cues, ms):
    return [text for start, end, text in cues if start <= ms < end]


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


pathlib.Path("page.html").write_text(
    f'<!doctype html><meta charset="utf-8"><title>{stem}</title>'
    f'<video id="v" width="640" height="360" muted preload="auto">'
    f'<track src="{stem}.vtt" kind="subtitles" default></video>', encoding="utf-8")
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                         functools.partial(Quiet, directory=os.getcwd()))
threading.Thread(target=server.serve_forever, daemon=True).start()
profile = tempfile.mkdtemp(prefix="sidecars-chromium-")
# Still no name resolves and nothing leaves the machine, but for the loopback
# server of this page.
browser = Browser(profile, ["--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
                            "--proxy-server=127.0.0.1:9", "--proxy-bypass-list=127.0.0.1"])
moments = [3.5, 10.25, 27.6]
try:
    target = next(t for t in browser.call("Target.getTargets")["targetInfos"]
                  if t["type"] == "page")
    session = browser.call("Target.attachToTarget", targetId=target["targetId"],
                           flatten=True)["sessionId"]
    browser.call("Page.enable", session)
    browser.call("Page.navigate", session,
                 url=f"http://127.0.0.1:{server.server_address[1]}/page.html")
    browser.wait_event("Page.loadEventFired", [])
    seen = evaluate(browser, session, """(async () => {
      const v = document.getElementById('v');
      // From memory, so that the browser can seek without range requests.
      v.src = URL.createObjectURL(await (await fetch('%s.webm')).blob());
      const track = v.textTracks[0];
      const el = v.querySelector('track');
      if (el.readyState !== 2) await new Promise((ok, no) => {
        el.addEventListener('load', ok); el.addEventListener('error', () => no('track error')); });
      if (v.readyState < 1) await new Promise(ok => v.addEventListener('loadedmetadata', ok));
      const out = {mode: track.mode, cues: track.cues.length, at: []};
      for (const t of %s) {
        v.currentTime = t;
        await new Promise(ok => v.addEventListener('seeked', ok, {once: true}));
        await new Promise(ok => requestAnimationFrame(() => requestAnimationFrame(ok)));
        out.at.push(Array.from(track.activeCues).map(c => c.getCueAsHTML().textContent));
      }
      return out;
    })()""" % (stem, json.dumps(moments)), await_promise=True)
    shot = browser.call("Page.captureScreenshot", session, format="png")
    pathlib.Path(screenshot).write_bytes(base64.b64decode(shot["data"]))
finally:
    browser.close()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)
check(seen["mode"] == "showing", f"the default track is {seen['mode']}")
check(seen["cues"] == len(srt), f"Chromium reads {seen['cues']} cues, the .srt has {len(srt)}")
for t, found in zip(moments, seen["at"]):
    want = active_at(srt, round(t * 1000))
    check(found == want and want, f"at {t} s Chromium shows {found}, the .srt {want}")
print(f"Chromium at {moments}: {seen['at']}")

# The clip's track: the records of 13:45:01.250 to 13:45:31.250 in two runs.
gpx = gpxpy.parse(pathlib.Path(stem + ".gpx").read_text(encoding="utf-8"))
segments = [s.points for t in gpx.tracks for s in t.segments]
check([len(s) for s in segments] == [9, 7], f"gpxpy reads segments of {[len(s) for s in segments]}")
with open(stem + ".csv", newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
check(len(rows) == 16 and rows[0]["local_time"] == "2024-05-17T13:45:01.400" and
      rows[-1]["local_time"] == "2024-05-17T13:45:31.000",
      f"the .csv's rows: {len(rows)}, {rows[0]['local_time']} .. {rows[-1]['local_time']}")
gpx_points = [p for s in segments for p in s]
check([f"{p.latitude:.6f},{p.longitude:.6f}" for p in gpx_points] ==
      [f"{float(r['latitude']):.6f},{float(r['longitude']):.6f}" for r in rows],
      "the .gpx and the .csv hold other positions")
with open("babel.csv", newline="", encoding="utf-8") as f:
    babel = list(csv.DictReader(f))
check(len(babel) == len(gpx_points), f"GPSBabel reads {len(babel)} points, gpxpy {len(gpx_points)}")
check([p.time.strftime("%H:%M:%S") for p in gpx_points] ==
      [r["gps_time"][11:19] for r in rows], "the .gpx's times are not the .csv's GPS times")

if problems:
    print("\n".join(problems))
    sys.exit(1)
print(f"ok: {len(srt)} cues read alike by ffprobe, ffmpeg and Chromium; "
      f"{len(gpx_points)} points in {len(segments)} segments")
