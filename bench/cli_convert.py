#!/usr/bin/python3
"""The commands for scripts over 800 files of 320 x 200, beside cp of the same files.

Measured in one run, on the same files in the same file system, each the median of
--runs runs of the whole program (start to exit):
  cp                       copying the 800 BMP files into an empty folder, then again
                           over the copies (replacing);
  convert --to tga         `zorvane convert --to tga --out DIR` on them, into an empty
                           folder, then again over its outputs (replacing);
  cp (TGA), convert --to bmp   the same from 800 TGA files of the same pictures;
  info, info --json        `zorvane info` on the 800 BMP files, output to a pipe.

Goals: each convert at most 1 x the cp beside it; info under 20 ms. The converted
files are checked against their sources (every pixel and palette entry) before any
figure is reported.

  bench/cli_convert.py --build build [--runs 5] [--files 800] [--dir /tmp]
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
from bench_batch import HEIGHT, WIDTH, bmp_bytes, decode_bmp, decode_tga, tga_bytes  # noqa: E402


def write_sources(folder, names, make):
    os.mkdir(folder)
    for i, name in enumerate(names):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make(i))


def timed(command, **kwargs):
    start = time.perf_counter()
    done = subprocess.run(command, **kwargs)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} {command[1] if len(command) > 1 else ''} failed with status {done.returncode}")
    return seconds, done


def time_cp(root, sources, names):
    """Into an empty folder, then again over the copies."""
    target = tempfile.mkdtemp(prefix="zv-cli-cp-", dir=root)
    paths = [os.path.join(sources, n) for n in names]
    new, _ = timed(["cp", *paths, target])
    replacing, _ = timed(["cp", *paths, target])
    shutil.rmtree(target)
    return new, replacing


def time_convert(root, zorvane, sources, names, target_type, check):
    """Into an empty folder, then again over its outputs."""
    target = tempfile.mkdtemp(prefix=f"zv-cli-{target_type}-", dir=root)
    command = [zorvane, "convert", "--to", target_type, "--out", target, *names]
    new, _ = timed(command, cwd=sources)
    check(sources, target, names)
    replacing, _ = timed(command, cwd=sources)
    check(sources, target, names)
    shutil.rmtree(target)
    return new, replacing


def check_pairs(decode_source, decode_target, extension):
    def check(sources, target, names):
        for name in names:
            with open(os.path.join(sources, name), "rb") as f:
                source = decode_source(f.read())
            with open(os.path.join(target, name[:-4] + extension), "rb") as f:
                if decode_target(f.read()) != source:
                    sys.exit(f"{name[:-4]}{extension} does not hold the pixels and palette of {name}")
    return check


def time_info(zorvane, sources, names, extra):
    seconds, done = timed([zorvane, "info", *extra, *names], cwd=sources, stdout=subprocess.PIPE)
    lines = done.stdout.count(b"\n")
    if lines != len(names):
        sys.exit(f"info printed {lines} lines for {len(names)} files")
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the CMake build folder")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--files", type=int, default=800)
    parser.add_argument("--dir", default=None, help="where the temporary folders go (default: the system's)")
    args = parser.parse_args()
    zorvane = os.path.abspath(os.path.join(args.build, "src", "zorvane"))
    if not os.access(zorvane, os.X_OK):
        sys.exit(f"no program at {zorvane}: build first")

    root = tempfile.mkdtemp(prefix="zv-cli-", dir=args.dir)
    try:
        bmps = os.path.join(root, "bmp")
        tgas = os.path.join(root, "tga")
        bmp_names = [f"P{i:03d}.BMP" for i in range(args.files)]
        tga_names = [f"P{i:03d}.TGA" for i in range(args.files)]
        write_sources(bmps, bmp_names, bmp_bytes)
        write_sources(tgas, tga_names, tga_bytes)
        subprocess.run(["sync"], check=True)
        to_tga = check_pairs(decode_bmp, decode_tga, ".tga")
        to_bmp = check_pairs(decode_tga, decode_bmp, ".bmp")

        labels = ("cp", "convert --to tga", "cp (TGA)", "convert --to bmp")
        runs = {f"{k}{kind}": [] for k in labels for kind in ("", " (replacing)")}
        runs.update({"info": [], "info --json": []})

        def add(label, pair):
            runs[label].append(pair[0])
            runs[label + " (replacing)"].append(pair[1])

        for _ in range(args.runs):
            add("cp", time_cp(root, bmps, bmp_names))
            add("convert --to tga", time_convert(root, zorvane, bmps, bmp_names, "tga", to_tga))
            add("cp (TGA)", time_cp(root, tgas, tga_names))
            add("convert --to bmp", time_convert(root, zorvane, tgas, tga_names, "bmp", to_bmp))
            runs["info"].append(time_info(zorvane, bmps, bmp_names, []))
            runs["info --json"].append(time_info(zorvane, bmps, bmp_names, ["--json"]))

        median = {k: statistics.median(v) for k, v in runs.items()}
        print(f"{args.files} files of {WIDTH} x {HEIGHT}, median of {args.runs} runs, "
              f"{len(os.sched_getaffinity(0))} processors, in {root}")
        beside = {"convert --to tga": "cp", "convert --to bmp": "cp (TGA)"}
        beside.update({k + " (replacing)": v + " (replacing)" for k, v in list(beside.items())})
        for label, seconds in median.items():
            line = f"  {label:29} {seconds * 1000:8.1f} ms"
            if label in beside:
                ratio = seconds / median[beside[label]]
                line += f"   {ratio:5.2f} x {beside[label]}   goal <= 1: {'met' if ratio <= 1 else 'missed'}"
            elif label.startswith("info"):
                line += f"   goal < 20 ms: {'met' if seconds < 0.020 else 'missed'}"
            print(line)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
