#!/usr/bin/env python3
"""CPU and wake-ups of the Linux program against a minimal reader, side by side.

  cpu_benchmark.py [--window S] [--rounds N] [--warmup S] PROGRAM REFERENCE

PROGRAM is the built orvitel, REFERENCE the built reference_reader. Each gets
a pty pair of its own (socat); the program runs from a copy beside a settings
file that names its pty. Both run at the same time through the same windows:
first silent (port open, nothing sent), then at receiver pace (RMC, GGA and
three GSV each second, written every 20 ms by nmea_stream.py to both ptys).
For each window it prints each process's CPU (its own CPU clock, all threads)
as a share of one core, its wake-ups per second (voluntary and involuntary
context switches of all its threads) and the ratios; the rounds repeat the
pair of windows and a median closes the report. The machine may be busy:
that is why both run in the same windows.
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


def cpu_clock(pid):
    # The CPU-time clock of a whole process (see clock_getcpuclockid).
    return ((~pid) << 3) | 2


def sample(pid):
    """(CPU nanoseconds, context switches) of the process so far."""
    cpu = time.clock_gettime_ns(cpu_clock(pid))
    switches = 0
    task_dir = "/proc/%d/task" % pid
    for task in os.listdir(task_dir):
        try:
            with open(os.path.join(task_dir, task, "status")) as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return cpu, switches


def pty_pair(work, name):
    port = os.path.join(work, name + "-port")
    peer = os.path.join(work, name + "-peer")
    proc = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + port,
                             "pty,raw,echo=0,link=" + peer],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(port) and os.path.exists(peer):
            return proc, port, peer
        time.sleep(0.05)
    raise RuntimeError("socat did not make the pty pair")


def start_program(work, program, port):
    home = os.path.join(work, "orvitel")
    os.mkdir(home)
    exe = os.path.join(home, "orvitel")
    shutil.copy(program, exe)
    with open(os.path.join(home, "GpsSettings.ini"), "wb") as ini:
        ini.write(("[GPS]\r\nPort=%s\r\nSpeed=4800\r\n"
                   "[OutPut]\r\nText1=%%Speed%% km/h\r\nText2=%%Course%%\r\n"
                   "Text3=%%GPSTime%%\r\n"
                   "[General]\r\nLogFile=%s\r\n" % (port, os.path.join(home, "GpsLog.txt")))
                  .encode("ascii"))
    return subprocess.Popen([exe], cwd=home, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure(procs, seconds):
    before = {name: sample(p.pid) for name, p in procs.items()}
    t0 = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    after = {name: sample(p.pid) for name, p in procs.items()}
    result = {}
    for name in procs:
        cpu = (after[name][0] - before[name][0]) / 1e9 / elapsed * 100
        wakeups = (after[name][1] - before[name][1]) / elapsed
        result[name] = (cpu, wakeups)
    return result


def report(label, result):
    prog_cpu, prog_wake = result["program"]
    ref_cpu, ref_wake = result["reference"]
    print("%-9s program %7.3f %% %6.1f wake-ups/s | reference %7.3f %% %6.1f wake-ups/s"
          " | CPU ratio %5.2f, +%.3f points" %
          (label, prog_cpu, prog_wake, ref_cpu, ref_wake,
           prog_cpu / ref_cpu if ref_cpu > 0 else float("inf"), prog_cpu - ref_cpu))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--window", type=float, default=40.0, help="seconds per window")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--warmup", type=float, default=3.0)
    parser.add_argument("program")
    parser.add_argument("reference")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="orvitel-cpu-")
    children = []
    try:
        socat_a, program_port, program_peer = pty_pair(work, "program")
        socat_b, reference_port, reference_peer = pty_pair(work, "reference")
        children += [socat_a, socat_b]
        procs = {
            "program": start_program(work, args.program, program_port),
            "reference": subprocess.Popen([args.reference, reference_port],
                                          stdout=subprocess.DEVNULL),
        }
        children += list(procs.values())
        time.sleep(args.warmup)
        results = {"silent": [], "receiver": []}
        for n in range(args.rounds):
            silent = measure(procs, args.window)
            report("silent", silent)
            results["silent"].append(silent)
            feeder = subprocess.Popen([sys.executable, os.path.join(HERE, "nmea_stream.py"),
                                       "feed", program_peer, reference_peer])
            time.sleep(args.warmup)
            receiver = measure(procs, args.window)
            report("receiver", receiver)
            results["receiver"].append(receiver)
            feeder.terminate()
            feeder.wait()
            time.sleep(args.warmup)
        print("median of %d rounds of %g s:" % (args.rounds, args.window))
        for label, rounds in results.items():
            median = {name: (statistics.median(r[name][0] for r in rounds),
                             statistics.median(r[name][1] for r in rounds))
                      for name in ("program", "reference")}
            report(label, median)
    finally:
        for child in reversed(children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
