"""Shared parts of the soak runs: a temporary home with settings, a receiver
on a pty that can be unplugged, the built program, the day file read in its
documented record layout, and the log.

The program runs with TZ=UTC so that its local time is UTC; the receiver
sends the real current UTC time, so every record belongs to today.
"""

import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import tty

SKIPPED = 77
STATUS_FIX = 4
BASE_RECORD = 63  # a record without custom texts
DAY_SECONDS = 86400.0
UNIX_EPOCH_DAYS = 25569  # 1899-12-30 to 1970-01-01


def fail(name, message):
    print("FAIL %s: %s" % (name, message), flush=True)
    sys.exit(1)


def finish(home, rx, ok, before_remove=None):
    """Stops the program and the receiver; a failed run's folder stays when SOAK_KEEP is set."""
    home.stop()
    rx.stop()
    if before_remove is not None:
        before_remove()
    if ok or os.environ.get("SOAK_KEEP") is None:
        home.remove()
    else:
        print("kept " + home.dir)


def say(name, message):
    print("%s: %s" % (name, message), flush=True)


def checksum(body):
    x = 0
    for c in body.encode("ascii"):
        x ^= c
    return "%02X" % x


def rmc(second, knots=12.5, course=90.0, valid=True):
    """An $GPRMC sentence for a whole UTC second (Unix time); not valid, the
    receiver's own no-fix with the position fields empty."""
    t = time.gmtime(second)
    if valid:
        body = "GPRMC,%s.00,A,5545.12345,N,03737.54321,E,%.1f,%.1f,%s,,,A" % (
            time.strftime("%H%M%S", t), knots, course, time.strftime("%d%m%y", t))
    else:
        body = "GPRMC,%s.00,V,,,,,,,%s,,,N" % (time.strftime("%H%M%S", t),
                                                time.strftime("%d%m%y", t))
    return ("$%s*%s\r\n" % (body, checksum(body))).encode("ascii")


class Receiver:
    """A receiver behind a pty whose device the program opens through a
    symbolic link. Unplugging takes the link away and closes the pty's other
    side, as an unplugged adapter's device goes away; plugging in again makes
    a new pty and points the link at it. One sentence goes out at the start
    of every whole second, while the program has the port open: rmc's with
    the speed knots gives for that second, or the bytes sentence gives."""

    def __init__(self, link, knots=None, sentence=None):
        self.link = link
        self.knots = knots or (lambda second: 12.5)
        # rmc is looked up at each second: a run may swap it for its own.
        self.sentence = sentence or (lambda second: rmc(second, self.knots(second)))
        self.master = None
        self.lock = threading.Lock()
        self.fed = []  # (write time, GPS second) of every sentence written
        self.opened = []  # times the program was seen opening a new pty
        self.running = False
        self.thread = None

    def plug(self):
        master, slave = os.openpty()
        tty.setraw(slave)
        name = os.ttyname(slave)
        os.close(slave)
        os.set_blocking(master, False)
        temp = self.link + ".new"
        if os.path.lexists(temp):
            os.unlink(temp)
        os.symlink(name, temp)
        os.replace(temp, self.link)
        with self.lock:
            self.master = master
            self.seen_open = False

    def unplug(self):
        # The link goes first: pty numbers are shared by everything on the
        # machine, and a link left naming a closed pty would lead the program
        # into whichever pty is next given that number, another test's.
        if os.path.lexists(self.link):
            os.unlink(self.link)
        with self.lock:
            if self.master is not None:
                os.close(self.master)
            self.master = None

    def _listening(self):
        poller = select.poll()
        poller.register(self.master, 0)
        events = poller.poll(0)
        return not (events and events[0][1] & select.POLLHUP)

    def start(self):
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def stop(self):
        self.running = False
        if self.thread:
            self.thread.join()
        self.unplug()

    def _run(self):
        next_second = int(time.time()) + 1
        while self.running:
            # Watch for the program opening the port between the seconds.
            while self.running and time.time() < next_second:
                with self.lock:
                    if self.master is not None and not self.seen_open and self._listening():
                        self.seen_open = True
                        self.opened.append(time.time())
                    if self.master is not None:
                        try:
                            os.read(self.master, 4096)  # nothing should come back
                        except OSError:
                            pass
                time.sleep(0.01)
            second = next_second
            next_second += 1
            if time.time() - second > 0.5:  # this process was held up; skip it
                next_second = int(time.time()) + 1
                continue
            with self.lock:
                if self.master is None or not self._listening():
                    continue
                try:
                    os.write(self.master, self.sentence(second))
                    self.fed.append((time.time(), second))
                except OSError:
                    pass

    def fed_after(self, moment):
        return [f for f in self.fed if f[0] > moment]


class Home:
    """A temporary folder with the program, its settings and a track folder."""

    def __init__(self, build_dir, name, texts=None, track_dir=None):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="orvitel-soak-%s." % name)
        self.track = track_dir or os.path.join(self.dir, "track")
        os.makedirs(self.track, exist_ok=True)
        self.port = os.path.join(self.dir, "gps")
        self.exe = os.path.join(self.dir, "orvitel")
        shutil.copy(os.path.join(build_dir, "src", "orvitel"), self.exe)
        self.tool = os.path.join(build_dir, "tools", "orvitel-track", "orvitel-track")
        lines = ["[GPS]", "Port=" + self.port, "Speed=4800", "[OutPut]"]
        for slot, text in enumerate(texts or [], start=1):
            lines.append("Text%d=%s" % (slot, text))
        lines += ["[General]", "LogLevel=10", "LogFile=GpsLog.txt",
                  "GpsDataDir=" + self.track + "/", "SendSubtitleToKestrovan=1"]
        with open(os.path.join(self.dir, "GpsSettings.ini"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))
        self.process = None

    def day_file(self, when=None):
        return os.path.join(self.track, time.strftime("%Y-%m-%d", time.gmtime(when)) + ".gpsdat")

    def start(self):
        env = dict(os.environ, TZ="UTC", LC_ALL="C")
        out = open(os.path.join(self.dir, "orvitel.out"), "ab")
        wrapper = os.environ.get("ORVITEL_SOAK_WRAPPER", "").split()
        self.process = subprocess.Popen(wrapper + [self.exe], cwd=self.dir, env=env, stdout=out,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        out.close()
        return self.process

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        self.process = None

    def stop(self):
        if self.process is None:
            return
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process = None

    def log(self):
        try:
            with open(os.path.join(self.dir, "GpsLog.txt"), "rb") as f:
                return f.read().decode("cp1251").split("\r\n")
        except FileNotFoundError:
            return []

    def dump_count(self, day_file):
        """Records the program's own loader reads, or None when it fails."""
        run = subprocess.run([self.tool, "dump", day_file], capture_output=True)
        if run.returncode != 0:
            return None
        return len(run.stdout.splitlines())

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def unix_time(days):
    return (days - UNIX_EPOCH_DAYS) * DAY_SECONDS


def parse_records(data):
    """Every record of a day file's bytes. Returns (records, end): end is
    where the last whole record ends; records are dicts with the byte range,
    the local and GPS time as Unix seconds, the speed and the status."""
    records, at = [], 0
    while at < len(data):
        if data[at] != 3 or at + BASE_RECORD > len(data):
            break
        local, gps, speed, _heading = struct.unpack_from("<dddd", data, at + 1)
        end = at + BASE_RECORD
        whole = True
        for _ in range(data[at + 62]):
            if end + 2 > len(data) or end + 2 + data[end + 1] > len(data):
                whole = False
                break
            end += 2 + data[end + 1]
        if not whole:
            break
        records.append({"at": at, "end": end, "local": unix_time(local),
                        "gps": round(unix_time(gps)), "speed": speed, "status": data[at + 33]})
        at = end
    return records, at


def read_records(path):
    """The day file's records; (records, bytes, the end of whole records)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return [], b"", 0
    records, end = parse_records(data)
    return records, data, end


def wait_for(condition, seconds, step=0.02):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


def same_day_or_skip(name, start):
    if time.strftime("%Y-%m-%d", time.gmtime(start)) != time.strftime("%Y-%m-%d", time.gmtime()):
        print("%s: skipped, the UTC day changed during the run" % name)
        sys.exit(SKIPPED)


def arguments(defaults):
    """`script BUILD_DIR [full|short|COUNT] [seed]`; the mode picks the size
    of the run from defaults, or gives it."""
    if len(sys.argv) < 2:
        sys.exit("usage: %s BUILD_DIR [full|short|COUNT] [seed]" % sys.argv[0])
    mode = sys.argv[2] if len(sys.argv) > 2 else "full"
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else int(time.time())
    random.seed(seed)
    size = int(mode) if mode.isdigit() else defaults[mode]
    return sys.argv[1], mode, size, seed
