# SPDX-License-Identifier: MIT
"""Batch conversions of 800 pictures of 320 x 200, BMP to TGA, TGA to BMP, BMP to PNG
and PNG to BMP, new outputs and outputs that exist (the same conversion again), side by
side in one interleaved run:

  cp              copying the sources to another folder (and again, over the copies);
  Zorvane         the real program in a pseudo-terminal: every file tagged, F6, the
                  type, Enter; timed from the Enter to the last output file put
                  in place (the folder is watched), then F6 again over the outputs
                  (BMP and TGA);
  Zorvane in tmux the same keys, the same files, through tmux: the program runs in
                  a session of a private tmux server whose client is on the
                  pseudo-terminal (bench_pty.TmuxTerminal);
  zorvane convert the command line on the same files, outputs beside the sources;
  minimal loop    bench/minimal_loop.c, built here: read, convert, write an unnamed
                  file and link it in place; over existing outputs with grouped
                  durable replaces (BMP and TGA);
  gm mogrify      GraphicsMagick;
  mogrify         ImageMagick 6 (/usr/bin/mogrify-im6.q16);
  Pillow          one Python process opening and saving every file.

Zorvane's outputs are checked against their sources (every pixel and palette entry).
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from bench_pty import FolderWatch, Terminal, TmuxTerminal, wait_for_outputs

WIDTH, HEIGHT = 320, 200
RAMP = bytes(i % 256 for i in range(1024))
F3, F6, DOWN, ENTER, PGDN, ESC = b"\x1bOR", b"\x1b[17~", b"\x1bOB", b"\r", b"\x1b[6~", b"\x1b"
DIRECTIONS = (("BMP", "TGA"), ("TGA", "BMP"), ("BMP", "PNG"), ("PNG", "BMP"))
# The directions the pseudo-terminal run and the minimal loop know; the others have
# their cells empty in those rows.
TERMINAL_DIRECTIONS = (("BMP", "TGA"), ("TGA", "BMP"))
KINDS = ("new", "replacing")
TERMINAL_TOOLS = ("Zorvane in a terminal", "Zorvane in tmux", "minimal C loop")


def palette(index):
    return [((i * 3 + index) % 64 * 4, (i + 2 * index) % 64 * 4, (i * 5) % 64 * 4) for i in range(256)]


def rows(index):
    """Row y (top first) holds (x + 3y + index) mod 256."""
    return [RAMP[(3 * y + index) % 256:(3 * y + index) % 256 + WIDTH] for y in range(HEIGHT)]


def bmp_bytes(index):
    colours = b"".join(bytes((b, g, r, 0)) for b, g, r in palette(index))
    pixels = b"".join(reversed(rows(index)))
    header = struct.pack("<2sIHHI", b"BM", 1078 + len(pixels), 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    return header + info + colours + pixels


def tga_bytes(index):
    header = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 256, 24, 0, 0, WIDTH, HEIGHT, 8, 0x20)
    colours = b"".join(bytes((b, g, r)) for b, g, r in palette(index))
    return header + colours + b"".join(rows(index))


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png_bytes(index):
    """An 8-bit palette PNG, rows unfiltered, compressed at zlib's default level."""
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 3, 0, 0, 0)
    colours = b"".join(bytes((r, g, b)) for b, g, r in palette(index))
    pixels = zlib.compress(b"".join(b"\0" + row for row in rows(index)))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"PLTE", colours) +
            png_chunk(b"IDAT", pixels) + png_chunk(b"IEND", b""))


def unfilter(kind, line, above):
    """One row of a PNG of one byte a pixel back from its filter."""
    out = bytearray(line)
    for i in range(len(out)):
        left = out[i - 1] if i else 0
        up = above[i]
        corner = above[i - 1] if i else 0
        if kind == 1:
            out[i] = (out[i] + left) & 255
        elif kind == 2:
            out[i] = (out[i] + up) & 255
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            out[i] = (out[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    return bytes(out)


def decode_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, colours = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 3 and interlace == 0, "not an 8-bit palette PNG, not interlaced"
        elif kind == b"PLTE":
            colours = [tuple(c // 4 for c in reversed(body[i:i + 3])) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    picture, above = [], bytes(w)
    for y in range(h):
        line = raw[y * (w + 1):(y + 1) * (w + 1)]
        above = line[1:] if line[0] == 0 else unfilter(line[0], line[1:], above)
        picture.append(above)
    # A palette shorter than 256 entries compares as the BMP's 256, the rest black.
    colours += [(0, 0, 0)] * (256 - len(colours))
    return w, h, colours, b"".join(picture)


def decode_bmp(data):
    offset, = struct.unpack_from("<I", data, 10)
    w, h = struct.unpack_from("<ii", data, 18)
    colours = [tuple(c // 4 for c in data[54 + 4 * i:57 + 4 * i]) for i in range(256)]
    stride = (w + 3) // 4 * 4
    picture = [data[offset + (h - 1 - y) * stride:offset + (h - 1 - y) * stride + w] for y in range(h)]
    return w, h, colours, b"".join(picture)


def decode_tga(data):
    idlen, cmtype, imtype, first, length, entry, _, _, w, h, depth, desc = struct.unpack_from("<BBBHHBHHHHBB", data)
    assert cmtype == 1 and imtype == 1 and depth == 8 and entry == 24, "not an uncompressed colour-mapped TGA"
    at = 18 + idlen
    colours = [tuple(c // 4 for c in data[at + 3 * i:at + 3 * i + 3]) for i in range(length)]
    at += 3 * length
    picture = [data[at + y * w:at + (y + 1) * w] for y in range(h)]
    if not desc & 0x20:
        picture.reverse()
    return w, h, colours, b"".join(picture)


DECODE = {"BMP": decode_bmp, "TGA": decode_tga, "PNG": decode_png}
ENCODE = {"BMP": bmp_bytes, "TGA": tga_bytes, "PNG": png_bytes}


def output_name(source, target):
    return source.rsplit(".", 1)[0] + "." + target.lower()


def check_outputs(folder, sources, source_type, target_type):
    for name in sources:
        with open(os.path.join(folder, name), "rb") as f:
            want = DECODE[source_type](f.read())
        with open(os.path.join(folder, output_name(name, target_type)), "rb") as f:
            got = DECODE[target_type](f.read())
        if want != got:
            sys.exit(f"{output_name(name, target_type)} does not hold the picture of {name}")


class Batch:
    def __init__(self, root, build, files, directions=DIRECTIONS):
        self.root = root
        self.build = build
        self.zorvane = os.path.abspath(os.path.join(build, "src", "zorvane"))
        self.minimal = os.path.join(root, "minimal_loop")
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run(["cc", "-O2", "-o", self.minimal, os.path.join(here, "minimal_loop.c")], check=True)
        self.pillow_loop = os.path.join(here, "pillow_loop.py")
        self.gm = shutil.which("gm")
        self.im = "/usr/bin/mogrify-im6.q16" if os.access("/usr/bin/mogrify-im6.q16", os.X_OK) else None
        self.sources = {}
        for source_type in sorted({s for s, _ in directions}):
            folder = os.path.join(root, "sources-" + source_type)
            os.mkdir(folder)
            names = [f"P{i:03d}.{source_type}" for i in range(files)]
            for i, name in enumerate(names):
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(ENCODE[source_type](i))
            self.sources[source_type] = (folder, names)
        self.checked = set()

    def fresh(self, label, source_type):
        sources, names = self.sources[source_type]
        folder = tempfile.mkdtemp(prefix=f"{label}-", dir=self.root)
        for name in names:
            shutil.copyfile(os.path.join(sources, name), os.path.join(folder, name))
        return folder, names

    @staticmethod
    def settle():
        """Writes back what earlier runs left dirty, so each run starts alike."""
        subprocess.run(["sync"], check=True)

    def timed(self, command, cwd):
        self.settle()
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.perf_counter() - start

    # Each returns {"new": seconds, "replacing": seconds}.

    def cp(self, source_type, target_type):
        sources, names = self.sources[source_type]
        target = tempfile.mkdtemp(prefix="cp-", dir=self.root)
        paths = [os.path.join(sources, n) for n in names]
        out = {kind: self.timed(["cp", *paths, target], sources) for kind in KINDS}
        shutil.rmtree(target)
        return out

    def in_place(self, label, command_for, source_type, target_type):
        folder, names = self.fresh(label, source_type)
        out = {kind: self.timed(command_for(kind, names), folder) for kind in KINDS}
        wanted = {output_name(n, target_type) for n in names}
        if not wanted <= set(os.listdir(folder)):
            sys.exit(f"{label} did not write every output")
        shutil.rmtree(folder)
        return out

    def minimal_loop(self, source_type, target_type):
        mode = f"{source_type.lower()}2{target_type.lower()}"
        return self.in_place("minimal", lambda kind, names: [self.minimal, mode, "plain" if kind == "new" else "grouped", *names],
                             source_type, target_type)

    def gm_mogrify(self, source_type, target_type):
        return self.in_place("gm", lambda kind, names: [self.gm, "mogrify", "-format", target_type.lower(), *names],
                             source_type, target_type)

    def im_mogrify(self, source_type, target_type):
        return self.in_place("im", lambda kind, names: [self.im, "-format", target_type.lower(), *names],
                             source_type, target_type)

    def pillow(self, source_type, target_type):
        return self.in_place("pillow", lambda kind, names: ["/usr/bin/python3", self.pillow_loop, target_type.lower(), *names],
                             source_type, target_type)

    def zorvane_convert(self, source_type, target_type):
        folder, names = self.fresh("convert", source_type)
        command = [self.zorvane, "convert", "--to", target_type.lower(), *names]
        out = {kind: self.timed(command, folder) for kind in KINDS}
        key = ("convert", source_type, target_type)
        if key not in self.checked:
            check_outputs(folder, names, source_type, target_type)
            self.checked.add(key)
        shutil.rmtree(folder)
        return out

    def zorvane_tmux(self, source_type, target_type):
        return self.zorvane_run(source_type, target_type, TmuxTerminal)

    def zorvane_run(self, source_type, target_type, terminal=Terminal):
        folder, names = self.fresh("zorvane", source_type)
        wanted = {output_name(n, target_type) for n in names}
        term = terminal(self.zorvane, folder)
        watch = FolderWatch(folder)
        out = {}
        try:
            # The title names the program on a bare terminal; tmux keeps titles to
            # itself, so there the legend shows the first screen is up.
            term.wait_for([b"Zorvane", b"files listed", b"Help"])
            term.quiet(0.2)
            if source_type == "TGA":
                term.send(F3)
                term.quiet(0.2)
                term.send(DOWN)
                term.quiet(0.2)
                term.send(ENTER)
                term.quiet(0.3)
            for i in range(1, min(len(names), 800) + 1):
                term.send(b"t")
                if i % 80 == 0 and i < len(names):
                    term.send(PGDN)
                    term.drain(0)
            term.quiet(0.5)
            for kind in KINDS:
                term.send(F6)
                term.quiet(0.2)
                if target_type == "TGA":
                    term.send(DOWN)
                    term.quiet(0.2)
                self.settle()
                watch.names()  # nothing that came before counts
                start = time.perf_counter()
                term.send(ENTER)
                out[kind] = wait_for_outputs(term, watch, wanted) - start
                term.quiet(0.3)
            term.send(ESC)
            term.quiet(0.2)
            term.send(b"y")
            term.quiet(0.2)
        finally:
            watch.close()
            term.close()
        key = (terminal.__name__, source_type, target_type)
        if key not in self.checked:
            check_outputs(folder, names, source_type, target_type)
            self.checked.add(key)
        shutil.rmtree(folder)
        return out


def run(root, build, files, runs, directions=DIRECTIONS):
    """Returns {(direction, kind): {tool: [seconds of each round]}} and the tools that ran."""
    batch = Batch(root, build, files, directions)
    tools = [("cp", batch.cp), ("Zorvane in a terminal", batch.zorvane_run)]
    if shutil.which("tmux"):
        tools.append(("Zorvane in tmux", batch.zorvane_tmux))
    tools += [("zorvane convert", batch.zorvane_convert), ("minimal C loop", batch.minimal_loop)]
    if batch.gm:
        tools.append(("gm mogrify", batch.gm_mogrify))
    if batch.im:
        tools.append(("ImageMagick mogrify", batch.im_mogrify))
    tools.append(("Pillow, one process", batch.pillow))
    samples = {}
    for _ in range(runs):
        for direction in directions:
            for label, tool in tools:
                if label in TERMINAL_TOOLS and direction not in TERMINAL_DIRECTIONS:
                    continue
                for kind, seconds in tool(*direction).items():
                    samples.setdefault((direction, kind), {}).setdefault(label, []).append(seconds)
    missing = [name for name, found in (("tmux", shutil.which("tmux")), ("gm mogrify", batch.gm),
                                        ("ImageMagick mogrify", batch.im)) if not found]
    return samples, [label for label, _ in tools], missing
