# SPDX-License-Identifier: MIT
"""Start-up to the first screen in folders of 10 to 1,000,000 matching names (empty
files; the listing never reads them): the real program in a pseudo-terminal, from
its start to the status line of its first screen, with its peak memory then
(VmHWM), beside a floor lister (bench/floor_lister.c, built here: one pass of
readdir with the entries' types, the first 800 names kept by a bounded heap) listing
the same folder in the same run. Each figure with its spread over the runs.
"""
import os
import subprocess
import time

from bench_pty import Terminal

SIZES = (10, 1000, 10000, 100000, 1000000)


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


def time_floor(lister, folder):
    start = time.perf_counter()
    subprocess.run([lister, folder, "BMP"], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def run(root, build, runs, sizes=SIZES):
    """Returns {count: (seconds, floor seconds, peak KiB)}, each a list of the runs."""
    program = os.path.abspath(os.path.join(build, "src", "zorvane"))
    lister = os.path.join(root, "floor_lister")
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["cc", "-O2", "-o", lister, os.path.join(here, "floor_lister.c")], check=True)
    folders = {count: make_folder(root, count) for count in sizes}
    subprocess.run(["sync"], check=True)
    samples = {count: ([], [], []) for count in sizes}
    for _ in range(runs):
        for count, folder in folders.items():
            seconds, peak = first_screen(program, folder)
            samples[count][0].append(seconds)
            samples[count][1].append(time_floor(lister, folder))
            samples[count][2].append(peak)
    return samples
