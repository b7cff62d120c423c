#!/usr/bin/env python3
"""Idle CPU of two builds of orvitel.exe under Wine, on the same prefix.

  WINEPREFIX=... wine_idle_benchmark.py [--window S] [--rounds N] BEFORE_EXE AFTER_EXE

Each exe runs from a copy beside a settings file naming a COM port of its
own, backed by a pty (socat) that nothing writes to: the port is open, the
receiver silent. The script starts Xvfb and a wineserver for the prefix
(the program's window needs a display) and stops them at the end; it must
be the only user of the prefix meanwhile. Both programs run through the
same windows and each one's process CPU (its own CPU clock, all threads)
and wake-ups are printed with their ratio; then each runs alone, to show
the wineserver's share as well, since Wine serves waits and timers there.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from cpu_benchmark import pty_pair, sample  # noqa: E402

FIRST_COM = 21


def wine_env():
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml,winedbg.exe=d")
    return env


def start_display(env):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", "1024x768x24"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        env["DISPLAY"] = ":" + pipe.readline().strip()
    return xvfb


def find_process(exe_path, started_after):
    """The pid of the Wine process running exe_path (Wine names it after the exe)."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or int(pid) in started_after:
                continue
            try:
                with open("/proc/%s/comm" % pid) as f:
                    comm = f.read().strip()
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    cmdline = f.read()
            except OSError:
                continue
            if comm == os.path.basename(exe_path) and exe_path.encode() in cmdline:
                return int(pid)
        time.sleep(0.5)
    raise RuntimeError("no process for " + exe_path)


def server_pid(env):
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % pid) as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=" + env["WINEPREFIX"]).encode() in f.read():
                    return int(pid)
        except OSError:
            continue
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--window", type=float, default=30.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--warmup", type=float, default=15.0)
    parser.add_argument("before")
    parser.add_argument("after")
    args = parser.parse_args()
    env = wine_env()
    if "WINEPREFIX" not in env:
        sys.exit("set WINEPREFIX to the prefix to use")

    work = tempfile.mkdtemp(prefix="orvitel-wine-idle-")
    children, links, programs = [], [], {}
    xvfb = None
    try:
        xvfb = start_display(env)
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        subprocess.Popen(["wineserver", "-p"], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).wait()
        subprocess.run(["wine", "wineboot"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for n, (label, exe) in enumerate((("before", args.before), ("after", args.after))):
            socat, port, _ = pty_pair(work, label)
            children.append(socat)
            com = FIRST_COM + n
            link = os.path.join(env["WINEPREFIX"], "dosdevices", "com%d" % com)
            if os.path.lexists(link):
                os.remove(link)
            os.symlink(port, link)
            links.append(link)
            home = os.path.join(work, label)
            os.mkdir(home)
            copy = os.path.join(home, "orvitel.exe")
            shutil.copy(exe, copy)
            with open(os.path.join(home, "GpsSettings.ini"), "wb") as ini:
                ini.write(("[GPS]\r\nPort=%d\r\nSpeed=4800\r\n[OutPut]\r\nText1=%%Speed%% km/h\r\n"
                           "Text2=%%Course%%\r\nText3=%%GPSTime%%\r\n[General]\r\n"
                           "LogFile=GpsLog.txt\r\n" % com).encode("ascii"))
            programs[label] = (copy, home)

        def start(label):
            copy, home = programs[label]
            existing = {int(p) for p in os.listdir("/proc") if p.isdigit()}
            launcher = subprocess.Popen(["wine", copy], cwd=home, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            children.append(launcher)
            return find_process(copy, existing)

        def stop(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

        def window(pids, seconds):
            server = server_pid(env)
            watched = dict(pids)
            if server:
                watched["wineserver"] = server
            before = {k: sample(p) for k, p in watched.items()}
            t0 = time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - t0
            after = {k: sample(p) for k, p in watched.items()}
            return {k: ((after[k][0] - before[k][0]) / 1e9 / elapsed * 100,
                        (after[k][1] - before[k][1]) / elapsed) for k in watched}

        def show(title, result):
            print(title + "  " + " | ".join("%s %.3f %% %.1f wake-ups/s" % (k, v[0], v[1])
                                            for k, v in result.items()), flush=True)

        pids = {label: start(label) for label in ("before", "after")}
        time.sleep(args.warmup)
        side = []
        for _ in range(args.rounds):
            result = window(pids, args.window)
            show("side by side:", result)
            side.append(result)
        before_cpu = statistics.median(r["before"][0] for r in side)
        after_cpu = statistics.median(r["after"][0] for r in side)
        print("median side by side: before %.3f %%, after %.3f %%, after/before %.2f" %
              (before_cpu, after_cpu, after_cpu / before_cpu), flush=True)
        for label in ("before", "after"):
            stop(pids[label])
        time.sleep(3)
        for label in ("before", "after"):
            pid = start(label)
            time.sleep(args.warmup)
            show("%s alone:" % label, window({label: pid}, args.window))
            stop(pid)
            time.sleep(3)
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    child.kill()
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        for link in links:
            if os.path.lexists(link):
                os.remove(link)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
