# SPDX-License-Identifier: MIT
"""What waiting for a key costs: the real program in a pseudo-terminal, idle in the
browser and in the file-type dialog, and `less` idle on a text file beside it, each
for the same seconds, cut into equal stretches so that each figure has its spread.
CPU time from /proc/PID/task/*/schedstat (nanoseconds on a core, not 10 ms ticks)
and wake-ups as the context switches of every thread.
"""
import glob
import os
import shutil
import time

from bench_pty import Terminal

F3 = b"\x1bOR"


def usage(pid):
    """(nanoseconds on a core, context switches) of every thread of the process."""
    cpu = switches = 0
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(os.path.join(task, "schedstat")) as f:
                cpu += int(f.read().split()[0])
            with open(os.path.join(task, "status")) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except OSError:
            pass
    return cpu, switches


def idle(term, seconds, parts):
    """([share of a core], [wake-ups a second]) in each of `parts` equal stretches of
    `seconds` while the program is left alone."""
    term.quiet(0.5)
    shares, wakeups = [], []
    for _ in range(parts):
        cpu0, sw0 = usage(term.pid)
        start = time.perf_counter()
        end = start + seconds / parts
        while time.perf_counter() < end:
            term.drain(end - time.perf_counter())
        elapsed = time.perf_counter() - start
        cpu1, sw1 = usage(term.pid)
        shares.append((cpu1 - cpu0) / 1e9 / elapsed)
        wakeups.append((sw1 - sw0) / elapsed)
    return shares, wakeups


def run(root, build, seconds, sample_folder_maker, parts=5):
    """Returns {state: ([share of a core], [wake-ups a second])}, one figure a stretch."""
    program = os.path.abspath(os.path.join(build, "src", "zorvane"))
    folder = os.path.join(root, "idle")
    os.mkdir(folder)
    sample_folder_maker(folder)
    out = {}
    term = Terminal(program, folder)
    try:
        term.wait_for([b"Zorvane"])
        out["Zorvane, browser"] = idle(term, seconds, parts)
        term.send(F3)
        out["Zorvane, file-type dialog"] = idle(term, seconds, parts)
        term.send(b"\r")
        term.quiet(0.3)
        term.send(b"\x1b")
        term.quiet(0.2)
        term.send(b"y")
        term.quiet(0.2)
    finally:
        term.close()
    less = shutil.which("less")
    if less:
        text = os.path.join(folder, "notes.txt")
        with open(text, "w") as f:
            f.write("\n".join(f"line {i}" for i in range(200)))
        term = Terminal(less, folder, [text])
        try:
            term.quiet(0.3)
            out["less, for comparison"] = idle(term, seconds, parts)
            term.send(b"q")
            term.quiet(0.2)
        finally:
            term.close()
    return out
