#!/usr/bin/env python3
"""Wineserver requests of orvitel.exe and of the minimal Win32 program, by type and thread.

  wine_trace.py [--window S] [--warmup S] [--pace] [--prefixes DIR] ORVITEL_EXE REFERENCE_EXE

Each program runs as in wine_benchmark.py (its own prefix, Xvfb, pty behind
COM21), one after the other, with its wineserver started in the foreground
with request tracing (-d1, what WINEDEBUG=+server asks of a server it
starts). After the warm-up every request the program's threads make during
the window is counted by its type, per thread; threads are named by what
they do (the one that opens the port is the reader, the one that takes
window messages the main thread). The report is requests per second, per
thread and type, for each program, and the difference by type. --pace
feeds the ptys at receiver pace instead of leaving them silent. Tracing
slows the server: the counts hold, the CPU does not.
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_benchmark import Side, side_by_side_arguments  # noqa: E402

# "0024: get_message( flags=..." : a request from client thread 0x24.
REQUEST = re.compile(r"^([0-9a-f]{4,}): ([a-z_]+)\(")
# "0024: get_message() = 0 {...}" is the reply and is not counted.
REPLY = re.compile(r"^[0-9a-f]{4,}: [a-z_]+\(\) = ")


def count(lines):
    by_thread = collections.defaultdict(collections.Counter)
    for line in lines:
        if REPLY.match(line):
            continue
        m = REQUEST.match(line)
        if m:
            by_thread[m.group(1)][m.group(2)] += 1
    return by_thread


def thread_name(requests):
    if requests["ioctl"] or requests["create_file"]:
        return "reader"
    if requests["get_message"]:
        return "main"
    return "other"


def trace(name, exe, args, work):
    side = Side(name, os.path.join(args.prefixes, name))
    log_path = os.path.join(work, name + "-server.log")
    side.server_log = open(log_path, "w")
    feeder = None
    try:
        side.start(os.path.abspath(exe), work)
        if args.pace:
            feeder = subprocess.Popen([sys.executable, os.path.join(HERE, "nmea_stream.py"),
                                       "feed", side.feeder])
        time.sleep(args.warmup)
        side.server_log.flush()
        start = os.path.getsize(log_path)
        time.sleep(args.window)
        end = os.path.getsize(log_path)
    finally:
        if feeder is not None:
            feeder.kill()
            feeder.wait()
        side.stop()
        side.server_log.close()
    with open(log_path, "rb") as f:
        f.seek(start)
        text = f.read(end - start).decode("latin-1")
    if args.keep:
        with open(os.path.join(args.keep, name + "-server.log"), "w") as f:
            f.write(text)
    lines = text.splitlines()[1:]  # the first may be cut
    return count(lines)


def main():
    args = side_by_side_arguments(__doc__, 10.0, [
        (("--pace",), {"action": "store_true"}),
        (("--keep",), {"help": "a folder to keep the servers' traces in"})])
    work = tempfile.mkdtemp(prefix="orvitel-wine-trace-")
    totals = {}
    try:
        for name, exe in (("orvitel", args.orvitel), ("reference", args.reference)):
            threads = trace(name, exe, args, work)
            print("== %s, requests per second over %.0f s" % (name, args.window))
            merged = collections.Counter()
            for tid, requests in sorted(threads.items(), key=lambda t: -sum(t[1].values())):
                label = thread_name(requests)
                print("  thread %s (%s): %.1f/s" % (tid, label,
                                                    sum(requests.values()) / args.window))
                for request, n in requests.most_common():
                    print("    %-28s %7.1f" % (request, n / args.window))
                for request, n in requests.items():
                    merged[label + " " + request] += n
            totals[name] = merged
        print("== by thread and type: orvitel, reference, difference (per second)")
        keys = set(totals["orvitel"]) | set(totals["reference"])
        rows = sorted(keys, key=lambda k: -(totals["orvitel"][k] - totals["reference"][k]))
        for key in rows:
            o, r = totals["orvitel"][key] / args.window, totals["reference"][key] / args.window
            print("  %-34s %7.1f %7.1f %+7.1f" % (key, o, r, o - r))
        o = sum(totals["orvitel"].values()) / args.window
        r = sum(totals["reference"].values()) / args.window
        print("  %-34s %7.1f %7.1f %+7.1f" % ("all", o, r, o - r))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
