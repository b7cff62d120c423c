#!/usr/bin/env python3
"""The decoder tool run as a user runs it, from a capture file (or standard
input) to what the terminal shows: the lines on standard output, which for
today's options stay those of the recorded expected outputs, and the findings
on standard error after them.
   decoder_findings.py BUILD_DATE(yyyymmdd) CAPTURE_DIR TOOL [RUNNER...]"""
import datetime
import os
import subprocess
import sys

build_date = datetime.datetime.strptime(sys.argv[1], "%Y%m%d").date()
captures = sys.argv[2]
command = sys.argv[4:] + [sys.argv[3]]
failures = []


def capture(name):
    return os.path.join(captures, name)


def expected(name):
    with open(capture(name), encoding="latin-1") as f:
        return f.read()


def lines(text):
    return text.replace("\r\n", "\n")


def run(legend, args, golden, err, gga=(), stdin=None):
    """golden: the expected output of today's options; gga: the lines --gga adds to it."""
    if stdin:
        with open(capture(stdin), "rb") as feed:
            done = subprocess.run(command + args, stdin=feed, capture_output=True, timeout=120)
    else:
        done = subprocess.run(command + args, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=120)
    out = lines(done.stdout.decode("latin-1")).splitlines(keepends=True)
    added = [line for line in out if line.startswith(("GGA ", "GNS "))]
    rest = "".join(line for line in out if line not in added)
    actual_err = lines(done.stderr.decode("latin-1"))
    want_err = "".join("orvitel-nmea: " + line + "\n" for line in err)
    if done.returncode != 0:
        failures.append("%s: exit status %d" % (legend, done.returncode))
    if rest != expected(golden):
        failures.append("%s: standard output differs from %s:\n%s" % (legend, golden, rest))
    if added != [line + "\n" for line in gga]:
        failures.append("%s: GGA/GNS lines\n%s" % (legend, "".join(added)))
    if actual_err != want_err:
        failures.append("%s: standard error\n%s\nexpected\n%s" % (legend, actual_err, want_err))


# The date the program would take, as the week-rollover mapping does it.
def taken(sent):
    date = sent
    while date < build_date - datetime.timedelta(days=4):
        date += datetime.timedelta(weeks=1024)
    return date


built = build_date.isoformat()
takes_gn = "decode with --talkers GN,GP, and set RmcTalkers=GN,GP in [GPS] for the program to take it"
values = "(fix quality, satellites in use, HDOP, altitude)"

run("a GPS-only receiver on a window sill, values shown", ["--gga", capture("fix.nmea")],
    "fix.decoded", [],
    gga=["GGA 211 10:15:00 1 8 1.020000 151.300000",
         "GGA 412 10:15:01 1 8 1.020000 151.200000",
         "GGA 555 10:15:02 1 8 1.020000 151.400000"])
run("the same, values not shown, from standard input", ["-"], "fix.decoded",
    ["the capture holds 3 GGA/GNS sentences of the talkers taken %s; --gga shows the values"
     % values], stdin="fix.nmea")
run("a multi-constellation receiver with the default talkers", [capture("gn-talker.nmea")],
    "gn-talker.decoded",
    ["the receiver sends RMC only as $GNRMC, which is not taken (taken: GP); " + takes_gn,
     "the capture holds 2 GGA/GNS sentences %s, none from the talkers taken (GP); "
     "--gga --talkers GN,GP shows the values" % values])
run("the same receiver, its talker taken", ["--talkers", "GN", "--gga", capture("gn-talker.nmea")],
    "gn-talker.gn.decoded", [],
    gga=["GGA 245 12:00:00 1 12 0.800000 151.300000",
         "GGA 504 12:00:01 1 12 0.800000 151.200000"])
run("a receiver switching talkers", [capture("mixed-talkers.nmea")], "mixed-talkers.decoded",
    ["5 of 8 RMC sentences came as $GNRMC, which is not taken (taken: GP); " + takes_gn,
     "the capture holds 3 GGA/GNS sentences of the talkers taken %s; --gga shows the values"
     % values])
run("a receiver read at the wrong baud rate", [capture("wrong-rate.nmea")], "wrong-rate.decoded",
    ["401 bytes came, but no sentence with a right checksum (1 line broken or too long, "
     "66 bytes not text): the capture looks taken at the wrong baud rate. Capture at the "
     "receiver's rate; Speed=auto in [GPS] makes the program find that rate itself"])
sent = datetime.date(2007, 5, 27)
run("a receiver with the week-rollover fault", ["--gga", capture("rollover.nmea")],
    "rollover.decoded",
    ["the receiver reports dates such as %s, more than 512 weeks (9.8 years) before this "
     "program's build date, %s: the receiver has the GPS week-rollover fault (or the capture "
     "is that old). The program takes %s as %s (WeekRollover=1 in [GPS], the default; 0 takes "
     "dates as sent, for an old capture); the RMC lines show the dates as sent"
     % (sent, built, sent, taken(sent))],
    gga=["GGA 254 10:15:00 1 9 0.950000 148.600000",
         "GGA 464 10:15:01 1 9 0.950000 148.900000"])

for failure in failures:
    print("FAIL " + failure)
sys.exit(1 if failures else 0)
