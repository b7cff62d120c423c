#!/usr/bin/python3
"""Disk full: the track folder is a 16 KB tmpfs that the test fills up while
the program records, and frees again.

  diskfull.py BUILD_DIR [full|short|COUNT] [seed]

Runs in a private user and mount namespace (unshare --user --map-root-user
--mount), so it needs no privileges and mounts nothing outside; a kernel
that refuses user namespaces or the mount skips it (status 77).

Each episode fills the folder just after an append has brought the day file
within a record of the end of its last 4 KB page, so that the next append
gets part of its record written before the disk is full. Checked: one log
line when appends start failing, one when they resume, the day file always
ends after whole records (the size it had when the disk filled, then more
whole records), appends resume once space is freed, and the program's
loader reads the whole file at the end.
"""

import errno
import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaklib as s  # noqa: E402

NAME = "diskfull"
PAGE = 4096
TMPFS_SIZE = "16k"
FAILED = "Не удалось дописать запись трека в файл %s: No space left on device"
RESUMED = "Запись трека возобновлена"


def in_namespace():
    """Runs this script again inside its own namespaces; returns its status."""
    probe = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "true"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        print("%s: skipped, the kernel refuses a user namespace: %s" %
              (NAME, probe.stderr.strip()))
        return s.SKIPPED
    env = dict(os.environ, ORVITEL_SOAK_NAMESPACE="1")
    return subprocess.run(["unshare", "--user", "--map-root-user", "--mount", sys.executable,
                           os.path.abspath(__file__)] + sys.argv[1:], env=env).returncode


def record(local_days):
    """A whole record in the day file's layout, as an earlier run wrote it."""
    return (bytes([3]) + struct.pack("<dddd", local_days, local_days, 10.0, 90.0) +
            bytes([s.STATUS_FIX]) + struct.pack("<d", 0.0) + bytes(21))


def fill(path):
    """Writes to the file until the disk is full."""
    with open(path, "ab", buffering=0) as f:
        chunk = bytes(PAGE)
        while True:
            try:
                f.write(chunk)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
                if len(chunk) == 1:
                    return
                chunk = bytes(1)


def count(lines, text):
    return sum(text in line for line in lines)


def main():
    build, mode, episodes, seed = s.arguments({"full": 3, "short": 1})
    home = s.Home(build, NAME)
    track = home.track
    mount = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + TMPFS_SIZE, "tmpfs", track],
                           capture_output=True, text=True)
    if mount.returncode != 0:
        print("%s: skipped, no tmpfs in the namespace: %s" % (NAME, mount.stderr.strip()))
        home.remove()
        sys.exit(s.SKIPPED)
    rx = s.Receiver(home.port)
    filler = os.path.join(track, "filler")
    ok = False
    try:
        day = home.day_file()
        start = time.time()
        # Records of an earlier run, so that the first page is nearly full.
        today = int(start // s.DAY_SECONDS) + s.UNIX_EPOCH_DAYS
        with open(day, "wb") as f:
            f.write(b"".join(record(today + i / s.DAY_SECONDS) for i in range(64)))
        rx.plug()
        rx.start()
        home.start()
        sizes = []
        for episode in range(1, episodes + 1):
            # Just after an append that leaves less than a record in the page.
            near_end = lambda: os.path.getsize(day) % PAGE > PAGE - s.BASE_RECORD  # noqa: E731
            if not s.wait_for(near_end, 90, 0.005):
                s.fail(NAME, "episode %d: the day file did not reach a page's end" % episode)
            full_at = os.path.getsize(day)
            fill(filler)
            if not s.wait_for(lambda: count(home.log(), FAILED % day) == episode, 5):
                s.fail(NAME, "episode %d: no log line for the failing append" % episode)
            time.sleep(3)  # appends keep failing meanwhile
            lines = home.log()
            if count(lines, FAILED % day) != episode or count(lines, RESUMED) != episode - 1:
                s.fail(NAME, "episode %d: the failure was logged more than once" % episode)
            if os.path.getsize(day) != full_at:
                s.fail(NAME, "episode %d: the day file is %d bytes, %d when the disk filled" %
                       (episode, os.path.getsize(day), full_at))
            os.unlink(filler)
            if not s.wait_for(lambda: count(home.log(), RESUMED) == episode, 5):
                s.fail(NAME, "episode %d: no log line when appends resumed" % episode)
            if not s.wait_for(lambda: os.path.getsize(day) > full_at, 3):
                s.fail(NAME, "episode %d: no record after space was freed" % episode)
            records, data, end = s.read_records(day)
            if end != len(data):
                s.fail(NAME, "episode %d: %d bytes of no record" % (episode, len(data) - end))
            sizes.append(full_at)
        home.stop()
        rx.stop()
        s.same_day_or_skip(NAME, start)
        records, data, end = s.read_records(day)
        if end != len(data) or home.dump_count(day) != len(records):
            s.fail(NAME, "the day file does not load to its end")
        lines = home.log()
        if count(lines, FAILED % day) != episodes or count(lines, RESUMED) != episodes:
            s.fail(NAME, "%d failure and %d resume lines for %d episodes" %
                   (count(lines, FAILED % day), count(lines, RESUMED), episodes))
        s.say(NAME, "%d episodes (disk full at day file sizes %s), %d records, one failure and "
              "one resume line each, never a partial record" %
              (episodes, ", ".join(map(str, sizes)), len(records) - 64))
        ok = True
    finally:
        s.finish(home, rx, ok, before_remove=lambda: subprocess.run(["umount", track],
                                                                     capture_output=True))


if __name__ == "__main__":
    if os.environ.get("ORVITEL_SOAK_NAMESPACE") != "1":
        sys.exit(in_namespace())
    main()
