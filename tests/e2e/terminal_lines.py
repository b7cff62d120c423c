"""The Linux program started from a shell: with standard error a terminal it
says in one line each what changes (the settings file, the port, the fix,
the end); with standard error a file it says nothing new. The receiver is the
soak runs' pty fed in real time, plugged, unplugged and plugged again.

    terminal_lines.py PROGRAM
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "soak"))
import soaklib as s  # noqa: E402


def fail(message, lines=None, log=None):
    print("FAIL: " + message)
    if lines is not None:
        print("--- terminal:\n" + "\n".join(lines))
    if log is not None:
        print("--- log:\n" + log)
    sys.exit(1)


class Receiver(s.Receiver):
    """The soak runs' receiver, whose fix the test turns off and on."""

    def __init__(self, link):
        super().__init__(link, sentence=lambda second: s.rmc(second, valid=self.valid))
        self.valid = True


class Terminal:
    """Standard error of the program on a pty; every line it shows, in order."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        pending = b""
        while True:
            try:
                data = os.read(self.master, 4096)
            except OSError:
                break
            if not data:
                break
            pending += data
            *whole, pending = pending.split(b"\n")
            with self.lock:
                self.lines += [w.rstrip(b"\r").decode("utf-8", "replace") for w in whole]

    def shown(self):
        with self.lock:
            return list(self.lines)

    def wait_for(self, pattern, seconds, count=1):
        end = time.time() + seconds
        while time.time() < end:
            if sum(1 for line in self.shown() if re.search(pattern, line)) >= count:
                return True
            time.sleep(0.05)
        return False


def home(program, settings):
    work = tempfile.mkdtemp(prefix="orvitel-terminal.")
    shutil.copy(program, os.path.join(work, "orvitel"))
    if settings is not None:
        with open(os.path.join(work, "GpsSettings.ini"), "wb") as f:
            f.write(settings.encode("ascii"))
    return work


def settings_for(work):
    os.makedirs(os.path.join(work, "track"))
    return ("[GPS]\r\nPort=%s/gps\r\nSpeed=4800\r\n[General]\r\nLogLevel=10\r\n"
            "LogFile=GpsLog.txt\r\nGpsDataDir=%s/track/\r\n" % (work, work))


def read_log(work):
    try:
        with open(os.path.join(work, "GpsLog.txt"), "rb") as f:
            return f.read().decode("cp1251")
    except FileNotFoundError:
        return ""


def start(work, stderr, arguments=()):
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    return subprocess.Popen([os.path.join(work, "orvitel")] + list(arguments), cwd=work, env=env,
                            stdin=subprocess.DEVNULL, stdout=open(os.path.join(work, "out"), "wb"),
                            stderr=stderr)


def ended(process):
    try:
        return process.wait(15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        fail("the program did not end")


def end_all(process, rx):
    """On any way out of a run: the program killed if it still runs, the
    receiver stopped."""
    if process.poll() is None:
        process.kill()
    rx.stop()


def second_start(work, lines_before):
    """A second start beside the running one says why it ends at once."""
    term = Terminal()
    process = start(work, term.slave)
    os.close(term.slave)
    status = ended(process)
    term.thread.join(5)
    want = ["orvitel: settings from %s/GpsSettings.ini" % work,
            "orvitel: another orvitel runs with %s/GpsSettings.ini; ending" % work]
    if status != 0 or term.shown() != want:
        fail("second start: status %d" % status, lines_before + ["---"] + term.shown())


def resident_on_a_terminal(program):
    """Each change once, in order; nothing while nothing changes."""
    work = home(program, None)
    port = work + "/gps"
    with open(os.path.join(work, "GpsSettings.ini"), "wb") as f:
        f.write(settings_for(work).encode("ascii"))
    rx = Receiver(port)
    rx.plug()
    rx.start()
    term = Terminal()
    process = start(work, term.slave)
    os.close(term.slave)
    try:
        steps = [
            ("the fix", lambda: None, r"GPS fix acquired", 15),
            ("the receiver's own no-fix", lambda: setattr(rx, "valid", False),
             r"GPS fix lost: the receiver reports no fix", 10),
            ("the fix again", lambda: setattr(rx, "valid", True), r"GPS fix acquired", 10),
            ("unplugging", rx.unplug, r"cannot open the receiver's port " + re.escape(port) +
             r": No such file or directory; trying again every 2 s", 10),
            ("plugging in", rx.plug, r"GPS fix acquired", 15),
        ]
        fixes = 0
        for name, act, pattern, seconds in steps:
            act()
            fixes += pattern == r"GPS fix acquired"
            count = fixes if pattern == r"GPS fix acquired" else 1
            if not term.wait_for(pattern, seconds, count):
                fail("no line for " + name, term.shown(), read_log(work))
            if name == "the fix":
                second_start(work, lines_before=term.shown())
            # Steady: the reader reopens a missing port every 2 s and the
            # form ticks ten times a second, and neither is a change.
            time.sleep(4.5 if name == "unplugging" else 2.5)
        process.send_signal(signal.SIGTERM)
        status = ended(process)
    finally:
        end_all(process, rx)
    term.thread.join(5)
    lines = term.shown()
    log = read_log(work)
    if status != 0:
        fail("exit status %d" % status, lines, log)
    reading = "orvitel: reading the receiver on %s at 4800 baud" % port
    missing = ("orvitel: cannot open the receiver's port %s: No such file or directory; "
               "trying again every 2 s" % port)
    expected = [
        "orvitel: settings from %s/GpsSettings.ini" % work,
        reading,
        "orvitel: GPS fix acquired",
        "orvitel: GPS fix lost: the receiver reports no fix",
        "orvitel: GPS fix acquired",
        # Unplugged: which is seen first depends on the moment of the reopen.
        {missing, "orvitel: GPS fix lost: no data from the receiver",
         "orvitel: GPS fix lost: no new fix for 2 s", "orvitel: GPS fix lost: the port is not open"},
        {missing, "orvitel: GPS fix lost: no data from the receiver",
         "orvitel: GPS fix lost: no new fix for 2 s", "orvitel: GPS fix lost: the port is not open"},
        reading,
        "orvitel: GPS fix acquired",
        "orvitel: SIGTERM received; ending",
    ]
    if len(lines) != len(expected) or not all(
            line in want if isinstance(want, set) else line == want
            for line, want in zip(lines, expected)) or lines.count(missing) != 1:
        fail("the lines differ from one per change:\n" + "\n".join(map(str, expected)), lines, log)
    # The device itself, not the Windows name around it.
    if ": PortName=%s/gps\r\n" % work not in log or "PortName=\\\\.\\com" in log:
        fail("the log does not name the device", lines, log)
    if os.path.getsize(os.path.join(work, "out")) != 0:
        fail("standard output is not empty", lines, log)
    shutil.rmtree(work, ignore_errors=True)


def resident_into_a_file(program):
    """Standard error a file: the same run says nothing there."""
    work = home(program, None)
    with open(os.path.join(work, "GpsSettings.ini"), "wb") as f:
        f.write(settings_for(work).encode("ascii"))
    rx = Receiver(work + "/gps")
    rx.plug()
    rx.start()
    err_path = os.path.join(work, "err")
    with open(err_path, "wb") as err:
        process = start(work, err)
    try:
        # Until records are written: the fix has come.
        end = time.time() + 15
        track = os.path.join(work, "track")
        while time.time() < end and not os.listdir(track):
            time.sleep(0.1)
        if not os.listdir(track):
            fail("no fix recorded", log=read_log(work))
        rx.unplug()
        time.sleep(3)
        process.send_signal(signal.SIGTERM)
        status = ended(process)
    finally:
        end_all(process, rx)
    if status != 0:
        fail("exit status %d" % status)
    with open(err_path, "rb") as f:
        said = f.read()
    if said:
        fail("standard error, not a terminal, got: %r" % said)
    shutil.rmtree(work, ignore_errors=True)


def short_runs(program):
    """Runs that end on their own, each with what it tells."""
    cases = [
        # legend, settings (None: no file), arguments, terminal, status, lines
        ("no settings file", None, [], True, 0,
         ["orvitel: no settings file {work}/GpsSettings.ini; every setting takes its default",
          "orvitel: [GPS] Port is not set in {work}/GpsSettings.ini; ending"]),
        ("a folder where the settings file should be", "DIRECTORY", [], True, 0,
         ["orvitel: {work}/GpsSettings.ini is not a regular file; every setting takes its "
          "default",
          "orvitel: [GPS] Port is not set in {work}/GpsSettings.ini; ending"]),
        ("a port name that names no device", "[GPS]\r\nPort=abc\r\n", [], True, None,
         ["orvitel: settings from {work}/GpsSettings.ini",
          "orvitel: cannot open the receiver's port: Port=abc names no device: give a path "
          "starting with / or a number N for /dev/ttyS<N-1>; mend the settings file and start "
          "again"]),
        ("a rate the system does not know", "[GPS]\r\nPort={work}/gps\r\nSpeed=4801\r\n", [],
         True, None,
         ["orvitel: settings from {work}/GpsSettings.ini",
          "orvitel: cannot open the receiver's port {work}/gps: Speed=4801 is not a baud rate "
          "this system knows; mend the settings file and start again"]),
        ("a plain file as the port", "[GPS]\r\nPort={work}/GpsSettings.ini\r\n", [], True, None,
         ["orvitel: settings from {work}/GpsSettings.ini",
          "orvitel: cannot open the receiver's port {work}/GpsSettings.ini: not a terminal "
          "device, so not a serial port; trying again every 2 s"]),
        ("a video", "[GPS]\r\nPort=/nonexistent\r\n", ["{work}/CAM2_240517_134501_250.avi"],
         True, 0,
         ["orvitel: settings from {work}/GpsSettings.ini",
          "orvitel: subtitles of {work}/CAM2_240517_134501_250.avi written: 1 entry, "
          "0 with GPS data"]),
        ("a video whose name does not decode, on a terminal", "[GPS]\r\nPort=/nonexistent\r\n",
         ["CAM9_240517_134501_250.avi"], True, 1,
         ["orvitel: settings from {work}/GpsSettings.ini",
          "orvitel: CAM9_240517_134501_250.avi: the name does not decode as "
          "CAM<1-8>_YYMMDD_HHMMSS_mmm.<ext>, so no subtitles were written"]),
        ("a video whose name does not decode, into a file", "[GPS]\r\nPort=/nonexistent\r\n",
         ["--hepl"], False, 1,
         ["orvitel: --hepl: the name does not decode as CAM<1-8>_YYMMDD_HHMMSS_mmm.<ext>, so no "
          "subtitles were written"]),
        ("a video, into a file", "[GPS]\r\nPort=/nonexistent\r\n",
         ["CAM2_240517_134501_250.avi"], False, 0, []),
    ]
    for legend, settings, arguments, on_terminal, want_status, want in cases:
        work = home(program, None)
        if settings == "DIRECTORY":
            os.mkdir(os.path.join(work, "GpsSettings.ini"))
        elif settings is not None:
            with open(os.path.join(work, "GpsSettings.ini"), "wb") as f:
                f.write(settings.format(work=work).encode("ascii"))
        arguments = [a.format(work=work) for a in arguments]
        want = [w.format(work=work) for w in want]
        if on_terminal:
            term = Terminal()
            process = start(work, term.slave, arguments)
            os.close(term.slave)
        else:
            err = open(os.path.join(work, "err"), "wb")
            process = start(work, err, arguments)
            err.close()
        if want_status is None:
            # It stays, trying the port: one line however often it tries.
            time.sleep(2.5)
            process.send_signal(signal.SIGINT)
            want = want + ["orvitel: SIGINT (Ctrl-C) received; ending"]
            want_status = 0
        status = ended(process)
        if on_terminal:
            term.thread.join(5)
            lines = term.shown()
        else:
            with open(os.path.join(work, "err"), "rb") as f:
                lines = f.read().decode("utf-8").splitlines()
        if status != want_status or lines != want:
            fail("%s: status %d, wanted %d; lines wanted:\n%s" %
                 (legend, status, want_status, "\n".join(want)), lines, read_log(work))
        shutil.rmtree(work, ignore_errors=True)


def help_text(program):
    """-h and --help: the usage on standard output, status 0, nothing logged."""
    for option in ("-h", "--help"):
        work = home(program, "[GPS]\r\nPort=/nonexistent\r\n")
        run = subprocess.run([os.path.join(work, "orvitel"), option], cwd=work,
                             capture_output=True, timeout=15)
        out = run.stdout.decode("utf-8")
        if run.returncode != 0 or not out.startswith("Usage: orvitel") or run.stderr:
            fail("%s: status %d, output %r %r" % (option, run.returncode, out, run.stderr))
        if ("Settings: %s/GpsSettings.ini\n" % work) not in out:
            fail("%s: the usage does not name the settings file: %r" % (option, out))
        if sorted(os.listdir(work)) != ["GpsSettings.ini", "orvitel"]:
            fail("%s: files made: %r" % (option, os.listdir(work)))
        shutil.rmtree(work, ignore_errors=True)


def main():
    program = sys.argv[1]
    help_text(program)
    short_runs(program)
    resident_into_a_file(program)
    resident_on_a_terminal(program)
    print("ok")


if __name__ == "__main__":
    main()
