#!/usr/bin/python3
"""Feeds a capture to a pty at receiver pace: one epoch (an RMC sentence and
what follows it up to the next RMC) at the start of each second.

Usage: feed_capture.py <capture> <pty> [repeat]

Header lines ("#") are skipped; the sentences go out as they stand, CR LF
ended. With repeat the capture starts again after its last epoch. Prints the
number of epochs written to standard output when done.
"""

import os
import sys
import time


def epochs(path):
    current = []
    with open(path, "rb") as capture:
        for line in capture.read().splitlines():
            if not line or line.startswith(b"#"):
                continue
            if line[3:7] == b"RMC," and current:
                yield b"".join(current)
                current = []
            current.append(line + b"\r\n")
    if current:
        yield b"".join(current)


def main():
    path, port = sys.argv[1], sys.argv[2]
    repeat = len(sys.argv) > 3 and sys.argv[3] == "repeat"
    fd = os.open(port, os.O_WRONLY | os.O_NOCTTY)
    start = time.monotonic()
    written = 0
    while True:
        for epoch in epochs(path):
            # The next whole second of this feed; never two epochs at once.
            delay = start + written - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            os.write(fd, epoch)
            written += 1
        if not repeat:
            break
    os.close(fd)
    print(written)


if __name__ == "__main__":
    main()
