#!/usr/bin/env python3
"""Framing and RMC parsing: instructions per sentence, against a minimal decoder.

  parse_benchmark.py [--seconds N] DECODER REFERENCE

DECODER is the built orvitel-nmea, REFERENCE the built reference_nmea. Both
decode a generated capture of N seconds of receiver output (default an hour:
RMC, GGA and three GSV each second, opening with a line end as a port opened
between two sentences) and a capture of one second; what the long run costs
beyond the short one, divided by the sentences it has beyond it, is the
cost of a sentence with start-up taken out, output included. Counted with
callgrind when valgrind is installed, otherwise timed (the best of five
runs). The two decoders' RMC lines are compared, so that both did the same
work.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import nmea_stream  # noqa: E402

SENTENCES_PER_SECOND = 5


def instructions(program, capture):
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          program, capture],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    match = re.search(r"Collected : (\d+)", run.stderr)
    if not match:
        raise RuntimeError("no instruction count from callgrind:\n" + run.stderr)
    return int(match.group(1))


def seconds_taken(program, capture):
    best = None
    for _ in range(5):
        start = time.perf_counter()
        subprocess.run([program, capture], stdout=subprocess.DEVNULL, check=True)
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    return best


def rmc_lines(program, capture):
    out = subprocess.run([program, capture], stdout=subprocess.PIPE, text=True, check=True).stdout
    return [line for line in out.splitlines() if line.startswith("RMC ")]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=int, default=3600)
    parser.add_argument("decoder")
    parser.add_argument("reference")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="orvitel-parse-")
    try:
        long_capture = os.path.join(work, "long.nmea")
        short_capture = os.path.join(work, "short.nmea")
        with open(long_capture, "wb") as f:
            f.write(b"\r\n" + nmea_stream.capture(args.seconds))
        with open(short_capture, "wb") as f:
            f.write(b"\r\n" + nmea_stream.capture(1))
        sentences = (args.seconds - 1) * SENTENCES_PER_SECOND

        same = rmc_lines(args.decoder, long_capture) == rmc_lines(args.reference, long_capture)
        print("capture: %d s, %d bytes; RMC lines of both decoders %s" %
              (args.seconds, os.path.getsize(long_capture), "agree" if same else "DIFFER"))

        if shutil.which("valgrind"):
            unit = "instructions"
            measure = instructions
        else:
            unit = "ns (wall time, valgrind not installed)"
            measure = seconds_taken
        per_sentence = {}
        for name, program in (("orvitel-nmea", args.decoder), ("reference", args.reference)):
            cost = measure(program, long_capture) - measure(program, short_capture)
            per_sentence[name] = cost / sentences * (1e9 if measure is seconds_taken else 1)
            print("%-13s %10.0f %s per sentence" % (name, per_sentence[name], unit))
        print("ratio         %10.2f" % (per_sentence["orvitel-nmea"] / per_sentence["reference"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
