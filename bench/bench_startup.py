"""Start-up to the first screen in folders of 10 to 100,000 matching names (empty
files; the listing never reads them): the real program in a pseudo-terminal, from
its start to the status line of its first screen, with its peak memory then
(VmHWM), beside `ls` listing the same folder in the same run (every name, sorted).
"""
import os
import statistics
import subprocess
import time

from bench_pty import Terminal

SIZES = (10, 1000, 10000, 100000)


def make_folder(root, count):
    folder = os.path.join(root, f"names-{count}")
    os.mkdir(folder)
    for i in range(count):
        # Made in an order unlike the listing's, so the listing has to order them.
        open(os.path.join(folder, f"P{(i * 7919) % count:06d}.BMP"), "wb").close()
    return folder


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def first_screen(program, folder):
    term = Terminal(program, folder)
    try:
        shown = term.wait_for([b"Zorvane", b"files listed"])
        seconds = shown - term.started
        peak = peak_kib(term.pid)
        term.quiet(0.1)
        term.send(b"\x1b")
        term.quiet(0.1)
        term.send(b"y")
        term.quiet(0.1)
    finally:
        term.close()
    return seconds, peak


def time_ls(folder):
    start = time.perf_counter()
    subprocess.run(["ls", folder], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def run(root, build, runs):
    """Returns {count: (seconds, ls seconds, peak KiB)}, medians."""
    program = os.path.abspath(os.path.join(build, "src", "zorvane"))
    folders = {count: make_folder(root, count) for count in SIZES}
    subprocess.run(["sync"], check=True)
    samples = {count: ([], [], []) for count in SIZES}
    for _ in range(runs):
        for count, folder in folders.items():
            seconds, peak = first_screen(program, folder)
            samples[count][0].append(seconds)
            samples[count][1].append(time_ls(folder))
            samples[count][2].append(peak)
    return {count: tuple(statistics.median(v) for v in s) for count, s in samples.items()}
