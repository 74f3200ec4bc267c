#!/usr/bin/env python3
"""Reports the CPU that Zorvane uses while it only waits for keys.

Starts the real program in a pseudo-terminal of 80 x 25 in a folder of sample
pictures, then idles in each waiting state for some seconds and reads the
process's CPU time from /proc: the command loop of the browser, the file-type
dialog, and the key wait after a full view.

    bench/idle_cpu.py [build-folder] [seconds-per-state]
"""
import os
import pty
import select
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
program = os.path.abspath(os.path.join(build, "src", "zorvane"))
samples = os.path.abspath(os.path.join(build, "tools", "zorvane-samples"))
ticks = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks


def drain(fd, for_seconds):
    end = time.monotonic() + for_seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:
                return


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([samples, folder], check=True, stdout=subprocess.DEVNULL)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(folder)
            os.environ["TERM"] = "xterm-256color"
            os.environ.pop("COLORTERM", None)
            os.environ["LINES"], os.environ["COLUMNS"] = "25", "80"
            os.execv(program, [program])
        import fcntl, struct, termios
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        drain(fd, 1.0)

        states = [
            ("browser command loop", b""),
            ("file-type dialog", b"\x1bOR"),          # F3
            ("browser after the dialog", b"\r"),
            ("key wait after a full view", b"\r"),    # Enter on the first BMP
        ]
        print(f"{'state':32} {'cpu s':>7} {'of a core':>10}")
        for name, keys in states:
            if keys:
                os.write(fd, keys)
                drain(fd, 1.0)
            before = cpu_seconds(pid)
            drain(fd, seconds)
            used = cpu_seconds(pid) - before
            print(f"{name:32} {used:7.3f} {100 * used / seconds:9.2f}%")
        os.write(fd, b"x")
        drain(fd, 0.5)
        os.write(fd, b"\x1b")
        drain(fd, 0.3)
        os.write(fd, b"y")
        drain(fd, 0.5)
        os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
