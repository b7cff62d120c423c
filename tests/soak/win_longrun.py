#!/usr/bin/python3
"""Long run of orvitel.exe under Wine: the fix comes and goes every 2 s (so
the tray icon and the status text change each time) while a stand-in
capture window sends commands and requests; what the process holds must
stay flat.

  win_longrun.py BUILD_DIR [full|short|SECONDS] [seed]

BUILD_DIR is the windows preset's build. The receiver sends one $GPRMC a
second, with the status "A" for two seconds and "V" for the next two. The
capture window changes a custom text and a template every second and asks
for an expansion. The resource probe samples the process every 10 s (six times in
a shorter run).

Checked from the end of the warm-up (minute 5 of a full run, a sixth of a
shorter one): the handle count, the windows and, where the system gives
them, the GDI and USER object counts do not change; private bytes stay
within 300 KB. The texts the window receives follow the status, the day
file loads whole and holds only records with the fix. Every request is
answered, also one that crosses a text the program is sending.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaklib as s  # noqa: E402
import win_soaklib as w  # noqa: E402

NAME = "win-longrun"
COM = 53
PRIVATE_SPREAD = 300 * 1024
SAMPLE_EVERY = 10
FULL_WARM_UP = 300
FLICKER = 2  # seconds with the fix, then as many without
TEXTS = ["%Speed% km/h %Heading%", "%GPSDate% %GPSTime%", "%Date% %Time%", "%GpsStatus%",
         "%tSpeed%", "%Time% %Speed%", "Q:%QustomText3%", "%QustomText1%%Time%"]
FLAT = ("handles", "gdi", "user", "windows")


RMC = s.rmc


def sentence(second, knots):
    body = RMC(second, knots).decode("ascii")[1:].split("*")[0]
    if second // FLICKER % 2:
        body = body.replace(",A,", ",V,", 1)
    return ("$%s*%s\r\n" % (body, s.checksum(body))).encode("ascii")


class FlickeringReceiver(s.Receiver):
    """soaklib's receiver, with the fix there for FLICKER seconds and gone
    for as many. Its loop writes soaklib.rmc's sentences; this run's process
    has no other receiver, so the sentence is swapped for its length."""

    def _run(self):
        s.rmc = sentence
        try:
            super()._run()
        finally:
            s.rmc = RMC


def main():
    w.ready_or_skip(NAME)
    build, _mode, seconds, seed = s.arguments({"full": 1800, "short": 20})
    warm_up = FULL_WARM_UP if seconds >= 2 * FULL_WARM_UP else seconds / 6
    home = w.WineHome(build, NAME, COM, texts=TEXTS)
    rx = FlickeringReceiver(home.port, knots=lambda second: 5 + second % 37 + (second % 10) / 10)
    ok = False
    try:
        home.start_peer()
        rx.plug()
        rx.start()
        start = time.time()
        home.start()
        if not s.wait_for(lambda: home.peer_command("exists") == "1", 30, 0.2):
            s.fail(NAME, "no Orvitel window in 30 s")
        day = home.day_file()
        every = min(SAMPLE_EVERY, seconds / 6)
        samples, sent, next_sample = [], 0, start + every
        while time.time() < start + seconds:
            if home.process.poll() is not None:
                s.fail(NAME, "the program ended with status %d" % home.process.returncode)
            sent += 1
            for line in ("command QustomText3=%d" % sent, "request Now %%Speed%% %d" % sent,
                         "command Text1=%%Speed%% %d" % (sent % 7)):
                if home.peer_command(line, 30) is None:
                    s.fail(NAME, "the capture window's '%s' got no answer" % line)
            if time.time() >= next_sample:
                next_sample += every
                counts = w.wait_probe(home)
                if not counts:
                    s.fail(NAME, "the probe found no orvitel.exe")
                samples.append(dict(counts, at=time.time() - start))
            time.sleep(max(0.0, 1 - (time.time() - start) % 1))
        peer_lines = home.peer_lines()
        home.stop()
        rx.stop()
        s.same_day_or_skip(NAME, start)
        check(home, rx, day, samples, warm_up, peer_lines, sent)
        s.say(NAME, "%d s (seed %d): %s" % (seconds, seed, summary(samples, warm_up)))
        ok = True
    finally:
        s.finish(home, rx, ok)


def summary(samples, warm_up):
    steady = [x for x in samples if x["at"] >= warm_up]
    parts = []
    for key in FLAT + ("private",):
        values = [x[key] for x in steady if x.get(key) is not None]
        if not values:
            parts.append("%s not given by the system" % key)
        else:
            parts.append("%s %d..%d" % (key, min(values), max(values)))
    types = samples[-1].get("types")
    return "%d samples after %d s: %s (first sample: %s; handles by type at the end: %s)" % (
        len(steady), warm_up, ", ".join(parts),
        " ".join("%s=%s" % (k, samples[0].get(k)) for k in FLAT + ("private",)),
        ", ".join("%s %d" % t for t in sorted(types.items())) if types else "not given")


def check(home, rx, day, samples, warm_up, peer_lines, sent):
    print("  seconds, handles, windows, private KB: " + "; ".join(
        "%d %s %s %d" % (x["at"], x["handles"], x["windows"], (x["private"] or 0) // 1024)
        for x in samples[::max(1, len(samples) // 12)]))
    steady = [x for x in samples if x["at"] >= warm_up]
    if len(steady) < 2:
        s.fail(NAME, "only %d samples after the warm-up" % len(steady))
    for key in FLAT:
        values = [x[key] for x in steady if x.get(key) is not None]
        if values and max(values) != min(values):
            s.fail(NAME, "%s from %d to %d after the first %d s: %s%s" %
                   (key, min(values), max(values), warm_up, [x[key] for x in samples],
                    type_changes(steady) if key == "handles" else ""))
    private = [x["private"] for x in steady if x.get("private") is not None]
    if private and max(private) - min(private) > PRIVATE_SPREAD:
        s.fail(NAME, "private bytes from %d to %d after the first %d s" %
               (min(private), max(private), warm_up))
    records, data, end = s.read_records(day)
    if not records or end != len(data) or home.dump_count(day) != len(records):
        s.fail(NAME, "the day file does not load to its end")
    fixes = {second for _, second in rx.fed if not second // FLICKER % 2}
    stray = [r for r in records if r["gps"] not in fixes or r["status"] != s.STATUS_FIX]
    if stray:
        s.fail(NAME, "%d records without a fix, the first at byte %d" % (len(stray), stray[0]["at"]))
    # The status slot says each change to the window: both words, many times.
    status_texts = [l.split(" data=", 1)[1] for l in peer_lines
                    if "from=orvitel" in l and " data=Say4" in l]
    changes = sum(1 for a, b in zip(status_texts, status_texts[1:]) if a != b)
    if changes < len(rx.fed) // FLICKER // 2:
        s.fail(NAME, "the status text changed %d times for %d sentences: %s" %
               (changes, len(rx.fed), sorted(set(status_texts))))
    answers, lost = requests_answered(peer_lines)
    if lost or answers != sent:
        s.fail(NAME, "%d of %d requests not answered: %s%s" %
               (sent - answers, sent, lost[:5], unanswered_sends(home)))
    print("  %d records; %d requests, all answered; the status text changed %d times (%s)" %
          (len(records), answers, changes, ", ".join(sorted(set(status_texts)))))


def unanswered_sends(home):
    """What the program's log says of sends the capture window did not take
    in time: an answer lost that way was lost by the window, not by us."""
    failed = [l for l in home.log() if "не отвечает" in l]
    return ("; the program logged sends that timed out: %s" % failed[:5] if failed
            else "; the program logged no send that timed out")


def type_changes(samples):
    """Where the handles by type moved between samples, to name what a
    changed count holds."""
    moves = []
    for a, b in zip(samples, samples[1:]):
        if a.get("types") is None or b.get("types") is None:
            continue
        moved = ["%s %d->%d" % (t, a["types"].get(t, 0), b["types"].get(t, 0))
                 for t in sorted(set(a["types"]) | set(b["types"]))
                 if a["types"].get(t, 0) != b["types"].get(t, 0)]
        if moved:
            moves.append("at %d s %s" % (b["at"], ", ".join(moved)))
    return "; handles by type: " + ("; ".join(moves) if moves else "no type moved")


def requests_answered(peer_lines):
    """Each answer comes back inside its request, numbered as the request
    was: the requests answered, and the done lines of those that were not."""
    answers, lost, since = 0, [], []
    for line in peer_lines:
        if line.startswith("done ") and " request " in line:
            number = line.split(" -> ")[0].rsplit(" ", 1)[1]
            if any(" data=Now " in l and l.rsplit(" ", 1)[1] == number for l in since):
                answers += 1
            else:
                lost.append(line)
        since = [] if line.startswith("done ") else since + [line]
    return answers, lost


if __name__ == "__main__":
    main()
