#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures Zorvane in its window on a private Xvfb server: the time from a key to the
finished picture, the CPU used while the window waits for keys, and peak memory.

Starts zorvane-window in a folder of sample pictures, then
  - idles in the browser and in the key wait after a full view, reading the process's
    CPU time from /proc (goal: under 0.1 % of a core);
  - presses Enter on a 320 x 200 picture and grabs the window (XGetImage through ctypes)
    until it shows the finished view, several times (the grab's own cost is included);
  - reports the peak resident memory (VmHWM).

    bench/window_display.py [build-folder] [idle-seconds] [runs]
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from x_screen import Screen, find_window, start_xvfb  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
program = os.path.abspath(os.path.join(build, "src", "zorvane-window"))
samples = os.path.abspath(os.path.join(build, "tools", "zorvane-samples"))


def cpu_seconds(pid):
    """The CPU time of all the process's threads, to the nanosecond (schedstat)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    x = lambda *args: subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout
    try:
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([samples, folder], check=True, stdout=subprocess.DEVNULL)
            zorvane = subprocess.Popen([program], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = find_window(display, "--onlyvisible", "--class", "zorvane-window")
            screen = Screen(display)
            width, height = screen.size(window)
            grab = lambda w: screen.grab(w, width, height)  # noqa: E731
            x("windowfocus", "--sync", str(window))
            time.sleep(1.0)

            before = cpu_seconds(zorvane.pid)
            time.sleep(idle_seconds)
            browser_idle = (cpu_seconds(zorvane.pid) - before) / idle_seconds

            # PLASMA.BMP, 320 x 200, is the seventh name of the samples.
            x("key", "--delay", "30", *["Down"] * 6)
            x("key", "Return")
            time.sleep(2.0)
            finished = grab(window)
            before = cpu_seconds(zorvane.pid)
            time.sleep(idle_seconds)
            view_idle = (cpu_seconds(zorvane.pid) - before) / idle_seconds
            x("key", "Escape")
            time.sleep(0.5)

            times = []
            for _ in range(runs):
                start = time.monotonic()
                x("key", "Return")
                while grab(window) != finished:
                    if time.monotonic() - start > 10:
                        raise SystemExit("the view never finished")
                times.append(time.monotonic() - start)
                x("key", "Escape")
                time.sleep(0.5)

            peak = peak_memory_kib(zorvane.pid)
            x("key", "--delay", "50", "Escape", "y")
            status = zorvane.wait(timeout=10)
    finally:
        server.terminate()
        server.wait()

    times.sort()
    print(f"idle CPU, browser:            {100 * browser_idle:.3f} % of a core")
    print(f"idle CPU, key wait of a view: {100 * view_idle:.3f} % of a core")
    print(f"Enter to finished 320 x 200 view: median {1000 * times[len(times) // 2]:.0f} ms "
          f"(best {1000 * times[0]:.0f}, worst {1000 * times[-1]:.0f}, {runs} runs)")
    print(f"peak memory: {peak / 1024:.1f} MiB")
    print(f"exit status: {status}")


if __name__ == "__main__":
    main()
