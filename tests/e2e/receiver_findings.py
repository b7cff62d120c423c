"""The Linux program with today's receivers on a pty: with Speed=auto it
says the baud rate it found; a receiver that sends $GNRMC only is explained
(the talker and the RmcTalkers value that takes it), and with that value the
fix comes; a receiver with the week-rollover fault, 1024 weeks behind, gives
today's date in the track file and a line that says so. Each finding is one
terminal line and one log line.

    receiver_findings.py PROGRAM
"""

import datetime
import os
import re
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_lines import Terminal, ended, fail, home, read_log, start  # noqa: E402
import soaklib  # noqa: E402  (on the path terminal_lines gives)

ROLLOVER = datetime.timedelta(weeks=1024)


def rmc(talker, when):
    body = "%sRMC,%s.00,A,5545.12345,N,03737.54321,E,12.5,90.0,%s,,,A" % (
        talker, when.strftime("%H%M%S"), when.strftime("%d%m%y"))
    return ("$%s*%s\r\n" % (body, soaklib.checksum(body))).encode("ascii")


def receiver(link, talker, lag):
    """The soak runs' receiver on a pty, sending RMC from the talker, dated
    behind by lag."""
    def sentence(second):
        when = datetime.datetime.fromtimestamp(second, datetime.timezone.utc)
        return rmc(talker, when - lag)

    rx = soaklib.Receiver(link, sentence=sentence)
    rx.plug()
    rx.start()
    return rx


def run(program, talkers, lag, wants):
    work = home(program, None)
    os.makedirs(os.path.join(work, "track"))
    with open(os.path.join(work, "GpsSettings.ini"), "wb") as f:
        f.write(("[GPS]\r\nPort=%s/gps\r\nSpeed=auto\r\nRmcTalkers=%s\r\n[General]\r\n"
                 "LogLevel=10\r\nLogFile=GpsLog.txt\r\nGpsDataDir=%s/track/\r\n" %
                 (work, talkers, work)).encode("ascii"))
    rx = receiver(work + "/gps", "GN", lag)
    term = Terminal()
    process = start(work, term.slave)
    os.close(term.slave)
    try:
        for pattern, seconds in wants:
            if not term.wait_for(pattern, seconds):
                fail("no line like %r" % pattern, term.shown(), read_log(work))
        time.sleep(1.5)
    finally:
        process.send_signal(signal.SIGTERM)
        ended(process)
        rx.stop()
    for pattern, _ in wants:
        if sum(1 for line in term.shown() if re.search(pattern, line)) != 1:
            fail("%r said more than once" % pattern, term.shown())
    return work, term.shown()


def main():
    program = sys.argv[1]
    work, lines = run(program, "GP", datetime.timedelta(0), [
        (r"^orvitel: reading the receiver on .*/gps and finding its baud rate$", 10),
        (r"^orvitel: the receiver talks at 4800 baud$", 10),
        (r"^orvitel: the receiver sends RMC only as \$GNRMC, which is not taken; "
         r"set RmcTalkers=GN,GP in \[GPS\]$", 15),
    ])
    log = read_log(work)
    shutil.rmtree(work, ignore_errors=True)
    if "Скорость порта найдена: 4800 бод" not in log or \
            "задайте в [GPS] RmcTalkers=GN,GP" not in log or "PortSpeed=auto" not in log:
        fail("the log of the GN receiver", lines, log)
    if any("GPS fix acquired" in line for line in lines):
        fail("a fix from a talker not taken", lines)

    # The run names the track file for the day it starts on: keep it off
    # midnight, so that the day it expects is the day it runs.
    now = datetime.datetime.now(datetime.timezone.utc)
    to_midnight = (datetime.datetime.combine(now.date() + datetime.timedelta(days=1),
                                             datetime.time(), now.tzinfo) - now).total_seconds()
    if to_midnight < 60:
        time.sleep(to_midnight + 1)
    today = datetime.datetime.now(datetime.timezone.utc).date()
    work, lines = run(program, "GN,GP", ROLLOVER, [
        (r"^orvitel: the receiver reports %s, a date older than this program \(GPS "
         r"week-rollover fault\); taking it as %s$" % (today - ROLLOVER, today), 10),
        (r"^orvitel: GPS fix acquired$", 10),
    ])
    days = os.listdir(os.path.join(work, "track"))
    if days != ["%s.gpsdat" % today]:
        fail("track files %s" % days, lines, read_log(work))
    shutil.rmtree(work, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
