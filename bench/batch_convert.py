#!/usr/bin/python3
"""Batch conversion of 800 tagged 320 x 200 BMP files to TGA, side by side.

Measured in one run, on the same files in the same file system:
  cp        copying the 800 files to another folder;
  mogrify   ImageMagick's `mogrify -format tga` on them (Debian's imagemagick);
  headless  Zorvane's batch on the headless display with the real file services
            (bench/batch_headless: from the Enter that closes the dialog to the
            next poll of the command loop);
  terminal  the real zorvane binary in a pseudo-terminal at 80 x 25: every file
            tagged with T page by page, then F6, Down, Enter; from the Enter to the
            last screen output of the batch (all 800 TGA files are then checked).

Each figure is the median of --runs runs. Zorvane's outputs are checked against
their sources (every pixel and palette entry) before any figure is reported.

  bench/batch_convert.py --build build [--runs 5] [--files 800] [--dir /tmp]
"""
import argparse
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 320, 200
RAMP = bytes(i % 256 for i in range(1024))


def bmp_bytes(index):
    """A standard 8-bit BMP of 320 x 200 whose pixels and palette depend on index."""
    palette = b"".join(bytes(((i * 3 + index) % 64 * 4, (i + 2 * index) % 64 * 4, (i * 5) % 64 * 4, 0))
                       for i in range(256))
    # Row y holds (x + 3y + index) mod 256, bottom row first.
    pixels = b"".join(RAMP[(3 * y + index) % 256:(3 * y + index) % 256 + WIDTH] for y in range(HEIGHT - 1, -1, -1))
    header = struct.pack("<2sIHHI", b"BM", 1078 + len(pixels), 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    return header + info + palette + pixels


def decode_bmp(data):
    offset, = struct.unpack_from("<I", data, 10)
    w, h = struct.unpack_from("<ii", data, 18)
    palette = [tuple(data[54 + 4 * i:57 + 4 * i]) for i in range(256)]
    stride = (w + 3) // 4 * 4
    rows = [data[offset + (h - 1 - y) * stride:offset + (h - 1 - y) * stride + w] for y in range(h)]
    return w, h, [tuple(c // 4 for c in e) for e in palette], b"".join(rows)


def decode_tga(data):
    idlen, cmtype, imtype, first, length, entry, _, _, w, h, depth, desc = struct.unpack_from("<BBBHHBHHHHBB", data)
    assert cmtype == 1 and imtype == 1 and depth == 8 and entry == 24, "not an uncompressed colour-mapped TGA"
    at = 18 + idlen
    palette = [tuple(c // 4 for c in data[at + 3 * i:at + 3 * i + 3]) for i in range(length)]
    at += 3 * length
    rows = [data[at + y * w:at + (y + 1) * w] for y in range(h)]
    if not desc & 0x20:
        rows.reverse()
    return w, h, palette, b"".join(rows)


def check_outputs(folder, names):
    for name in names:
        base = name[:-4]
        with open(os.path.join(folder, name), "rb") as f:
            source = decode_bmp(f.read())
        with open(os.path.join(folder, base + ".tga"), "rb") as f:
            target = decode_tga(f.read())
        if source != target:
            sys.exit(f"{base}.tga does not hold the pixels and palette of {name}")


def fresh(root, label, sources):
    folder = tempfile.mkdtemp(prefix=f"zv-batch-{label}-", dir=root)
    for name in os.listdir(sources):
        shutil.copyfile(os.path.join(sources, name), os.path.join(folder, name))
    subprocess.run(["sync"], check=True)
    return folder


def time_cp(root, sources, names):
    target = tempfile.mkdtemp(prefix="zv-batch-cp-", dir=root)
    paths = [os.path.join(sources, n) for n in names]
    start = time.perf_counter()
    subprocess.run(["cp", *paths, target], check=True)
    seconds = time.perf_counter() - start
    shutil.rmtree(target)
    return seconds


def find_mogrify():
    for candidate in ("/usr/bin/mogrify-im6.q16", "/usr/bin/mogrify"):
        if os.access(candidate, os.X_OK):
            return candidate
    return None


def time_mogrify(root, mogrify, sources, names):
    target = tempfile.mkdtemp(prefix="zv-batch-im-", dir=root)
    paths = [os.path.join(sources, n) for n in names]
    start = time.perf_counter()
    subprocess.run([mogrify, "-path", target, "-format", "tga", *paths], check=True)
    seconds = time.perf_counter() - start
    count = sum(1 for n in os.listdir(target) if n.endswith(".tga"))
    shutil.rmtree(target)
    if count != len(names):
        sys.exit(f"mogrify wrote {count} files")
    return seconds


def time_headless(root, program, sources, names):
    folder = fresh(root, "headless", sources)
    out = subprocess.run([program, folder], check=True, capture_output=True, text=True)
    check_outputs(folder, names)
    shutil.rmtree(folder)
    return float(out.stdout.strip())


class Terminal:
    """The program in a pseudo-terminal of 80 x 25; everything it writes is drained."""

    def __init__(self, program, folder):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # The child must never return into the script (its clean-up would remove
            # the parent's folders): whatever goes wrong, it leaves here.
            try:
                os.chdir(folder)
                env = dict(os.environ, TERM="xterm-256color", LINES="25", COLUMNS="80")
                env.pop("COLORTERM", None)
                os.execve(program, [program], env)
            finally:
                os._exit(127)
        import fcntl
        import termios
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.last_output = time.perf_counter()
        self.received = 0

    def drain(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return False
        if chunk:
            self.last_output = time.perf_counter()
            self.received += len(chunk)
            # Answer a primary device-attributes query as a plain VT220 would.
            if b"\x1b[c" in chunk or b"\x1b[0c" in chunk:
                os.write(self.fd, b"\x1b[?62;22c")
        return bool(chunk)

    def quiet(self, seconds, limit=60):
        """Drains until nothing has arrived for `seconds`."""
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            if not self.drain(seconds):
                return
        sys.exit("the program never went quiet")

    def send(self, data):
        os.write(self.fd, data)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            while self.drain(0.2):
                pass
        finally:
            os.waitpid(self.pid, 0)
            os.close(self.fd)


def time_terminal(root, program, sources, names):
    folder = fresh(root, "tty", sources)
    term = Terminal(program, folder)
    try:
        term.quiet(0.5)
        for i in range(1, len(names) + 1):
            term.send(b"t")
            if i % 80 == 0 and i < len(names):
                term.send(b"\x1b[6~")  # PgDn
                term.drain(0)
        term.quiet(0.5)
        term.send(b"\x1b[17~")  # F6
        term.quiet(0.3)
        term.send(b"\x1bOB")  # Down, as the keypad's application mode sends it
        term.quiet(0.3)
        start = time.perf_counter()
        term.send(b"\r")
        # The batch hands the screen to the terminal at display rate while it runs and
        # redraws page 1 at its end, so its end is the last output before a quiet
        # spell. (Watching the folder instead would load the machine while it works.)
        while time.perf_counter() - term.last_output < 0.3 or term.last_output < start:
            term.drain(0.05)
            if time.perf_counter() - start > 120:
                sys.exit("the batch did not finish in 120 s")
        seconds = term.last_output - start
        count = sum(1 for n in os.listdir(folder) if n.endswith(".tga"))
        if count != len(names):
            sys.exit(f"the batch went quiet with {count} of {len(names)} TGA files written")
        term.send(b"\x1b")
        term.quiet(0.2)
        term.send(b"y")
        term.quiet(0.2)
    finally:
        term.close()
    check_outputs(folder, names)
    shutil.rmtree(folder)
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the CMake build folder")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--files", type=int, default=800)
    parser.add_argument("--dir", default=None, help="where the temporary folders go (default: the system's)")
    parser.add_argument("--no-terminal", action="store_true", help="skip the pseudo-terminal run")
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="zv-batch-", dir=args.dir)
    try:
        sources = os.path.join(root, "sources")
        os.mkdir(sources)
        names = [f"P{i:03d}.BMP" for i in range(args.files)]
        for i, name in enumerate(names):
            with open(os.path.join(sources, name), "wb") as f:
                f.write(bmp_bytes(i))
        subprocess.run(["sync"], check=True)

        runs = {"cp": [], "mogrify": [], "headless": [], "terminal": []}
        mogrify = find_mogrify()
        headless = os.path.abspath(os.path.join(args.build, "bench", "batch_headless"))
        zorvane = os.path.abspath(os.path.join(args.build, "src", "zorvane"))
        for _ in range(args.runs):
            runs["cp"].append(time_cp(root, sources, names))
            if mogrify:
                runs["mogrify"].append(time_mogrify(root, mogrify, sources, names))
            if os.access(headless, os.X_OK):
                runs["headless"].append(time_headless(root, headless, sources, names))
            if os.access(zorvane, os.X_OK) and not args.no_terminal:
                runs["terminal"].append(time_terminal(root, zorvane, sources, names))

        median = {k: statistics.median(v) for k, v in runs.items() if v}
        print(f"{args.files} files of {WIDTH} x {HEIGHT}, median of {args.runs} runs, in {root}")
        for label, seconds in median.items():
            line = f"  {label:9} {seconds:8.3f} s"
            if label in ("headless", "terminal"):
                line += f"   {seconds / median['cp']:5.2f} x cp"
                if "mogrify" in median:
                    line += f"   {seconds / median['mogrify']:5.2f} x mogrify"
            print(line)
        if not mogrify:
            print("  mogrify   not found (Debian's imagemagick)")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
