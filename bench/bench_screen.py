# SPDX-License-Identifier: MIT
"""Key to finished picture where the user sees it: on an X screen, through a real
terminal and in the window.

Three targets, each on a private Xvfb of its own, in a folder holding one 320 x 200
BMP (the same picture as build/bench/view_terminal's):

  xterm, symbols  the program inside xterm (80 x 25 cells of 10 x 20 pixels), whose
                  default terminal type has no graphics: coloured symbols;
  xterm, sixel    the same xterm as a VT340 (-ti vt340, 256 colour registers): sixel,
                  640 x 480 pixels;
  window          zorvane-window.

How a run is timed. The key is pressed through the XTEST extension: the X server
makes it a key of its keyboard and sends it to the focused window, so xterm reads it
from the server, turns it into bytes and writes them to the program's terminal as for
a typed key (writing to the terminal's pseudo-terminal would skip xterm). The clock
starts just before the press is sent. Then the window's pixels are grabbed
(XGetImage) one grab after another until they equal, every pixel, the finished
picture: what the window showed once it had stopped changing after an untimed first
Enter (and the browser screen likewise after the Escape that followed it). Nothing before the end of the drawing can equal it (the browser screen is
still under the picture until its last band or cell lands), so the first equal grab
is the first moment the whole picture is on the screen, and xterm's own parsing and
drawing are counted. The clock stops when that grab has been read; the figure is
late by at most one grab, whose time is reported beside it. After each run Escape
goes back to the browser and the next run waits until the browser screen is back
whole. Rounds are interleaved across the three targets.

    bench/bench_screen.py [--build build] [--runs 5]
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import x_screen  # noqa: E402

FONT = "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso10646-1"  # 10 x 20 cells, xfonts-base
XTERM = ["xterm", "-fn", FONT, "-geometry", "80x25+0+0", "-bw", "0", "-xrm", "XTerm*internalBorder: 0",
         "-xrm", "XTerm*cursorBlink: false"]
SIXEL = ["-ti", "vt340", "-xrm", "XTerm*numColorRegisters: 256"]
TARGETS = ("xterm, symbols", "xterm, sixel", "window")
NEEDED = ("Xvfb", "xterm", "xdotool")


def picture_bytes():
    """view_terminal's picture: 320 x 200, 8 bits, a 6-bit ramp palette."""
    palette = b"".join(bytes(((i % 64) * 4, (i // 4) * 4, (63 - i % 64) * 4, 0)) for i in range(256))
    pixels = bytes((x * x // 64 + y * 3) & 255 for y in range(200) for x in range(320))
    header = struct.pack("<2sIHHI", b"BM", 54 + 1024 + 64000, 0, 0, 54 + 1024)
    info = struct.pack("<IiiHHIIiiII", 40, 320, 200, 1, 8, 0, 0, 0, 0, 0, 0)
    return header + info + palette + pixels


class Target:
    """One program on its own X server, its window found and focused."""

    def __init__(self, name, build, folder):
        self.name = name
        self.server, self.display = x_screen.start_xvfb()
        env = dict(os.environ, DISPLAY=self.display, LANG="C.UTF-8")
        env.pop("LC_ALL", None)
        env.pop("COLORTERM", None)
        if name == "window":
            command = [os.path.join(build, "src", "zorvane-window")]
        else:
            command = XTERM + (SIXEL if name == "xterm, sixel" else []) + ["-e", os.path.join(build, "src", "zorvane")]
        self.process = subprocess.Popen(command, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            search = ("--onlyvisible", "--class", "zorvane-window") if name == "window" else ("--class", "xterm")
            self.window = x_screen.find_window(self.display, *search)
            self.screen = x_screen.Screen(self.display)
            x_screen.focus(self.display, self.window)
            self.width, self.height = self.screen.size(self.window)
            self.grab_times = []
            first = self.settled()
            # Untimed: the finished picture to wait for, and the browser as it is
            # after a view (its status line no longer shows the title).
            self.screen.press("Return")
            self.finished = self.settled()
            if self.finished == first:
                raise SystemExit(f"{name}: Enter showed no picture")
            self.screen.press("Escape")
            self.browser = self.settled()
            time.sleep(0.2)
        except BaseException:
            self.close()
            raise

    def grab(self):
        start = time.perf_counter()
        pixels = self.screen.grab(self.window, self.width, self.height)
        self.grab_times.append(time.perf_counter() - start)
        return pixels

    def settled(self, still=0.7, limit=20):
        """The window's pixels once they have not changed for `still` seconds."""
        end = time.monotonic() + limit
        last, since = self.grab(), time.monotonic()
        while time.monotonic() - since < still:
            if time.monotonic() > end:
                raise SystemExit(f"{self.name}: the screen never settled")
            time.sleep(0.02)
            now = self.grab()
            if now != last:
                last, since = now, time.monotonic()
        return last

    def wait_for(self, pixels, limit=10):
        end = time.monotonic() + limit
        while self.grab() != pixels:
            if time.monotonic() > end:
                raise SystemExit(f"{self.name}: the screen never showed what was waited for")
            time.sleep(0.005)

    def back(self):
        self.screen.press("Escape")
        self.wait_for(self.browser)
        time.sleep(0.2)

    def key_to_picture(self):
        start = time.perf_counter()
        self.screen.press("Return")
        end = start + 10
        while self.screen.grab(self.window, self.width, self.height) != self.finished:
            if time.perf_counter() > end:
                raise SystemExit(f"{self.name}: the picture never finished")
        seconds = time.perf_counter() - start
        self.back()
        return seconds

    def close(self):
        try:
            if self.process.poll() is None and hasattr(self, "screen"):
                self.screen.press("Escape")
                time.sleep(0.1)
                self.screen.press("y")
                self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.server.terminate()
            self.server.wait()


def missing_tools():
    return [t for t in NEEDED if not shutil.which(t)]


def run(root, build, runs):
    """{target: ([seconds of each run], [seconds of each grab])}."""
    build = os.path.abspath(build)
    folder = tempfile.mkdtemp(prefix="screen-", dir=root)
    with open(os.path.join(folder, "PIC.BMP"), "wb") as f:
        f.write(picture_bytes())
    targets = []
    try:
        for name in TARGETS:
            targets.append(Target(name, build, folder))
        samples = {t.name: [] for t in targets}
        for _ in range(runs):
            for t in targets:
                samples[t.name].append(t.key_to_picture())
        return {t.name: (samples[t.name], t.grab_times) for t in targets}
    finally:
        for t in targets:
            t.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if missing_tools():
        sys.exit("needs " + ", ".join(missing_tools()) + " (scripts/setup.sh bench)")
    root = tempfile.mkdtemp(prefix="zv-screen-")
    try:
        results = run(root, args.build, args.runs)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for name, (times, grabs) in results.items():
        ms = [1000 * t for t in times]
        print(f"{name:15} {statistics.median(ms):7.1f} ms ({min(ms):.1f}-{max(ms):.1f}), "
              f"a grab {1000 * statistics.median(grabs):.2f} ms")


if __name__ == "__main__":
    main()
