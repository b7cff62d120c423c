"""The Windows program's side of the soak runs: orvitel.exe under Wine with
a COM port whose device is the receiver's pty, the track tool under Wine,
the stand-in capture window and the resource probe.

The runs need what scripts/test.sh sets up for the windows preset: a
WINEPREFIX, a DISPLAY and a running, warmed-up wineserver. The receiver,
the record reader and the counting are soaklib's.
"""

import os
import shutil
import subprocess
import tempfile
import time

import soaklib as s

WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml,winedbg.exe=d",
            "WINEARCH": "win64"}


def wine_env():
    env = dict(os.environ)
    for key, value in WINE_ENV.items():
        env.setdefault(key, value)
    # An error box would wait for a click that never comes.
    env.update(TZ="UTC", LC_ALL="C", ORVITEL_NO_ERROR_BOX="1")
    return env


def ready_or_skip(name):
    """Skips the run when there is no Wine environment to run it in."""
    missing = [v for v in ("WINEPREFIX", "DISPLAY") if not os.environ.get(v)]
    if missing or shutil.which("wine") is None:
        print("%s: skipped, no Wine environment (%s)" % (name, ", ".join(missing) or "wine"))
        raise SystemExit(s.SKIPPED)


def winpath(path):
    """The Windows spelling of a Unix path (Wine maps / to Z:)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine(args, **kwargs):
    return subprocess.run(["wine"] + args, env=wine_env(), stdin=subprocess.DEVNULL,
                          capture_output=True, **kwargs)


class Receiver(s.Receiver):
    """soaklib's receiver, whose port path goes away while it is unplugged,
    as a USB receiver's port does. Left pointing at the closed pty, the path
    would lead to whatever pty the system hands out next under that number,
    to any process: another run's receiver, whose sentences the program
    would record as its own, or stay on, never falling silent."""

    def unplug(self):
        with self.lock:
            if os.path.lexists(self.link):
                os.unlink(self.link)
        super().unplug()


class WineHome(s.Home):
    """A temporary folder with orvitel.exe, its settings naming COM<com>, and
    a track folder; COM<com> in the prefix points at the receiver's link."""

    def __init__(self, build_dir, name, com, texts=None):  # pylint: disable=super-init-not-called
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="orvitel-winsoak-%s." % name)
        self.track = os.path.join(self.dir, "track")
        os.makedirs(self.track)
        self.port = os.path.join(self.dir, "gps")
        self.exe = os.path.join(self.dir, "orvitel.exe")
        shutil.copy(os.path.join(build_dir, "src", "orvitel.exe"), self.exe)
        self.tool = os.path.join(build_dir, "tools", "orvitel-track", "orvitel-track.exe")
        self.probe_exe = os.path.join(build_dir, "tests", "resource-probe.exe")
        self.peer_exe = os.path.join(build_dir, "tests", "kestrovan-peer.exe")
        self.com_link = os.path.join(os.environ["WINEPREFIX"], "dosdevices", "com%d" % com)
        if os.path.lexists(self.com_link):
            os.remove(self.com_link)
        os.symlink(self.port, self.com_link)
        lines = ["[GPS]", "Port=%d" % com, "Speed=4800", "[OutPut]"]
        for slot, text in enumerate(texts or [], start=1):
            lines.append("Text%d=%s" % (slot, text))
        lines += ["[General]", "LogLevel=10", "LogFile=GpsLog.txt",
                  "GpsDataDir=" + winpath(self.track) + "\\", "SendSubtitleToKestrovan=1"]
        with open(os.path.join(self.dir, "GpsSettings.ini"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))
        self.process = None
        self.peer = None
        self.peer_sequence = 0

    def start(self):
        out = open(os.path.join(self.dir, "orvitel.out"), "ab")
        wrapper = os.environ.get("ORVITEL_SOAK_WRAPPER", "").split()
        # "wine" ends by running the program in its own process: the pid is the program's.
        self.process = subprocess.Popen(wrapper + ["wine", "./orvitel.exe"], cwd=self.dir,
                                        env=wine_env(), stdout=out, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)
        out.close()
        return self.process

    def stop(self):
        if self.process is not None and self.peer is not None and self.process.poll() is None:
            # The way a user's session closes it: WM_CLOSE to its window.
            self.peer_command("close")
            try:
                self.process.wait(20)
                self.process = None
            except subprocess.TimeoutExpired:
                pass
        super().stop()
        self.stop_peer()

    def dump_count(self, day_file):
        run = wine([self.tool, "dump", winpath(day_file)])
        if run.returncode != 0:
            return None
        return len(run.stdout.splitlines())

    def remove(self):
        if os.path.islink(self.com_link) and os.readlink(self.com_link) == self.port:
            os.remove(self.com_link)
        super().remove()

    # --- the stand-in capture window -------------------------------------
    def start_peer(self):
        self.peer_log = os.path.join(self.dir, "peer.log")
        self.peer_commands = os.path.join(self.dir, "commands.txt")
        open(self.peer_commands, "wb").close()
        self.peer = subprocess.Popen(["wine", self.peer_exe, winpath(self.peer_log),
                                      winpath(self.peer_commands)], env=wine_env(),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        if not s.wait_for(lambda: self.peer_lines()[:1] == ["ready"], 30, 0.1):
            raise RuntimeError("the capture window did not start")
        # The notification area comes up with the session's first window.
        if not s.wait_for(lambda: self.peer_command("tray-ready") == "1", 30, 0.5):
            raise RuntimeError("no notification area")

    def stop_peer(self):
        if self.peer is None:
            return
        if self.peer.poll() is None:
            self.peer.terminate()
            try:
                self.peer.wait(10)
            except subprocess.TimeoutExpired:
                self.peer.kill()
                self.peer.wait()
        self.peer = None

    def peer_lines(self):
        try:
            with open(self.peer_log, "rb") as f:
                return f.read().decode("latin-1").splitlines()
        except FileNotFoundError:
            return []

    def peer_command(self, line, seconds=60):
        """Runs one command in the capture window; its result, or None."""
        self.peer_sequence += 1
        with open(self.peer_commands, "ab") as f:
            f.write((line + "\n").encode("latin-1"))
        prefix = "done %d " % self.peer_sequence
        found = []

        def done():
            found[:] = [l for l in self.peer_lines() if l.startswith(prefix)]
            return bool(found)

        if not s.wait_for(done, seconds, 0.05):
            return None
        return found[0].rsplit(" -> ", 1)[1]

    # --- what the process holds -------------------------------------------
    def probe(self):
        """{handles, gdi, user, windows, private} of orvitel.exe, and its
        handles by type as {name: count}; None for what the system cannot
        give; {} when no single such process runs."""
        run = wine([self.probe_exe, "orvitel.exe"])
        fields = dict(f.split("=", 1) for f in run.stdout.decode().split() if "=" in f)
        types = fields.pop("types", "-")
        counts = {k: (None if v == "-" else int(v)) for k, v in fields.items() if k != "pid"}
        if counts:
            counts["types"] = None if types == "-" else {
                name: int(n) for name, n in (t.rsplit(":", 1) for t in types.split(","))}
        return counts


def wait_probe(home, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        counts = home.probe()
        if counts:
            return counts
        time.sleep(0.5)
    return {}
