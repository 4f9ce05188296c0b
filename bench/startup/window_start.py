#!/usr/bin/python3
"""Times programs from their start until their first top-level window is
mapped on a private X server, in turns, and prints the medians.

usage: window_start.py RUNS NAME=COMMAND...   (run inside an X session: DISPLAY set)"""
import os
import select
import shlex
import statistics
import subprocess
import sys
import time

from Xlib import X, display

TIMEOUT_SECONDS = 20


def time_to_window(command):
    """Seconds from starting `command` until a new top-level window maps."""
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            # A program that dies or hangs before its window maps fails the run
            # instead of leaving it waiting for an event that never comes.
            if not screen.pending_events():
                select.select([screen.fileno()], [], [], 1.0)
                if process.poll() is not None or time.perf_counter() - start > TIMEOUT_SECONDS:
                    raise RuntimeError(f"no window from {command[0]}")
                continue
            event = screen.next_event()
            if event.type == X.MapNotify:
                return time.perf_counter() - start
    finally:
        process.kill()
        process.wait()
        screen.close()


def main():
    runs = int(sys.argv[1])
    programs = [argument.split("=", 1) for argument in sys.argv[2:]]
    times = {name: [] for name, _ in programs}
    for _ in range(runs):
        for name, command in programs:
            times[name].append(time_to_window(shlex.split(command)))
    reference = statistics.median(times[programs[0][0]])
    for name, _ in programs:
        median = statistics.median(times[name])
        print(f"{name:24s} median {median * 1000:7.1f} ms  "
              f"(min {min(times[name]) * 1000:6.1f})  ratio to {programs[0][0]}: "
              f"{median / reference:5.2f}")


if __name__ == "__main__":
    main()
