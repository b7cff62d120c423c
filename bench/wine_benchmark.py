#!/usr/bin/env python3
"""CPU and wake-ups of orvitel.exe against the minimal Win32 program, under Wine.

  wine_benchmark.py [--window S] [--rounds N] [--warmup S] [--prefixes DIR] ORVITEL_EXE REFERENCE_EXE

ORVITEL_EXE is the windows preset's src/orvitel.exe, REFERENCE_EXE its
bench/reference_win32.exe. Each program gets a Wine prefix of its own (made
in DIR on first use, about 700 MB each), its own wineserver, its own Xvfb and
its own pty (socat) behind COM21, so that each server serves one program
and its CPU can be put down to it. Both run at the same time through the
same windows, silent (port open, nothing sent) and at receiver pace (RMC,
GGA and three GSV each second, written every 20 ms by nmea_stream.py to both
ptys at once). Each window prints, per program, its CPU (its own CPU clock,
all threads) and its wineserver's as a share of one core, the wake-ups
(voluntary and involuntary context switches) of both, and the ratios of
orvitel.exe's sums to the reference's. The rounds alternate the order of
the two kinds of window and of the sampling; medians close the report. The
machine may be busy: that is why both run in the same windows.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from cpu_benchmark import pty_pair, sample  # noqa: E402
from wine_idle_benchmark import find_process, server_pid, start_display, wine_env  # noqa: E402

COM = 21
SETTLE = 3.0
KINDS = ("idle", "pace")
NAMES = ("orvitel", "reference")


class Side:
    """One program with its prefix, display, server and pty."""

    def __init__(self, name, prefix):
        self.name = name
        self.env = wine_env()
        self.env["WINEPREFIX"] = prefix
        self.children = []
        self.xvfb = None
        self.link = None
        # A file to take the server's trace of every request (wine_trace.py).
        self.server_log = None

    def start(self, exe, work):
        self.xvfb = start_display(self.env)
        prefix = self.env["WINEPREFIX"]
        fresh = not os.path.isdir(prefix)
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        if fresh:
            subprocess.run(["wine", "wineboot", "--init"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        if self.server_log is None:
            subprocess.run(["wineserver", "-p"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        else:
            self.children.append(subprocess.Popen(["wineserver", "-f", "-p", "-d1"], env=self.env,
                                                  stdout=subprocess.DEVNULL,
                                                  stderr=self.server_log))
            time.sleep(1)
        subprocess.run(["wine", "wineboot"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.server = server_pid(self.env)
        socat, port, self.feeder = pty_pair(work, self.name)
        self.children.append(socat)
        self.link = os.path.join(prefix, "dosdevices", "com%d" % COM)
        if os.path.lexists(self.link):
            os.remove(self.link)
        os.symlink(port, self.link)
        home = os.path.join(work, self.name)
        os.mkdir(home)
        # Found again by its process name, which the system cuts at 15 characters.
        copy = os.path.join(home, self.name + ".exe")
        shutil.copy(exe, copy)
        if self.name == "orvitel":
            with open(os.path.join(home, "GpsSettings.ini"), "wb") as ini:
                ini.write(("[GPS]\r\nPort=%d\r\nSpeed=4800\r\n[OutPut]\r\nText1=%%Speed%% km/h\r\n"
                           "Text2=%%Course%%\r\nText3=%%GPSTime%%\r\n[General]\r\n"
                           "LogFile=GpsLog.txt\r\n" % COM).encode("ascii"))
            args = ["wine", copy]
        else:
            args = ["wine", copy, str(COM)]
        existing = {int(p) for p in os.listdir("/proc") if p.isdigit()}
        self.children.append(subprocess.Popen(args, cwd=home, env=self.env,
                                              stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL))
        self.pid = find_process(copy, existing)

    def sample(self):
        return sample(self.pid), sample(self.server)

    def stop(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.kill()
                child.wait()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        if self.link and os.path.lexists(self.link):
            os.remove(self.link)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()


def window(sides, order, seconds):
    """{name: (program %, server %, program wake-ups/s, server wake-ups/s)}."""
    before = {n: sides[n].sample() for n in order}
    t0 = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    after = {n: sides[n].sample() for n in order}
    result = {}
    for n in order:
        (p0, s0), (p1, s1) = before[n], after[n]
        result[n] = ((p1[0] - p0[0]) / 1e9 / elapsed * 100, (s1[0] - s0[0]) / 1e9 / elapsed * 100,
                     (p1[1] - p0[1]) / elapsed, (s1[1] - s0[1]) / elapsed)
    return result


def ratios(result):
    o, r = result["orvitel"], result["reference"]
    return (o[0] + o[1]) / (r[0] + r[1]), (o[2] + o[3]) / (r[2] + r[3])


def show(title, result):
    cpu, wakes = ratios(result)
    print("%-6s %s | CPU x%.2f, wake-ups x%.2f" % (title, " | ".join(
        "%s %.3f %% + server %.3f %%, %.1f + %.1f wake-ups/s" % ((n,) + result[n]) for n in NAMES),
        cpu, wakes), flush=True)


def side_by_side_arguments(description, window, more=()):
    """The command line of a script that runs both programs as Sides (this
    one and wine_trace.py): the window, the warm-up, the folder of the
    prefixes, which is made, and the two programs; `more` adds the script's
    own options, as (flags, keywords) pairs."""
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--window", type=float, default=window)
    parser.add_argument("--warmup", type=float, default=15.0)
    for flags, keywords in more:
        parser.add_argument(*flags, **keywords)
    parser.add_argument("--prefixes", default=os.path.join(tempfile.gettempdir(),
                                                           "orvitel-wine-bench"))
    parser.add_argument("orvitel")
    parser.add_argument("reference")
    args = parser.parse_args()
    os.makedirs(args.prefixes, exist_ok=True)
    return args


def main():
    args = side_by_side_arguments(__doc__, 20.0,
                                  [(("--rounds",), {"type": int, "default": 4})])
    work = tempfile.mkdtemp(prefix="orvitel-wine-bench-")
    sides, feeder = {}, None
    try:
        for name, exe in (("orvitel", args.orvitel), ("reference", args.reference)):
            sides[name] = Side(name, os.path.join(args.prefixes, name))
            sides[name].start(os.path.abspath(exe), work)
        time.sleep(args.warmup)
        results = {kind: [] for kind in KINDS}
        for round_number in range(args.rounds):
            kinds = KINDS if round_number % 2 == 0 else KINDS[::-1]
            order = NAMES if round_number % 2 == 0 else NAMES[::-1]
            for kind in kinds:
                if kind == "pace" and feeder is None:
                    feeder = subprocess.Popen([sys.executable, os.path.join(HERE, "nmea_stream.py"),
                                               "feed"] + [s.feeder for s in sides.values()])
                if kind == "idle" and feeder is not None:
                    feeder.kill()
                    feeder.wait()
                    feeder = None
                time.sleep(SETTLE)
                result = window(sides, order, args.window)
                show(kind, result)
                results[kind].append(result)
        print("medians of %d windows of %.0f s:" % (args.rounds, args.window))
        for kind in KINDS:
            med = {n: tuple(statistics.median(r[n][i] for r in results[kind]) for i in range(4))
                   for n in NAMES}
            cpu = statistics.median(ratios(r)[0] for r in results[kind])
            wakes = statistics.median(ratios(r)[1] for r in results[kind])
            print("%-6s %s | CPU x%.2f, wake-ups x%.2f (medians of the windows' ratios)" % (
                kind, " | ".join("%s %.3f %% + server %.3f %%, %.1f + %.1f wake-ups/s" %
                                 ((n,) + med[n]) for n in NAMES), cpu, wakes), flush=True)
    finally:
        if feeder is not None:
            feeder.kill()
            feeder.wait()
        for side in sides.values():
            side.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
