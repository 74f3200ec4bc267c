#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The commands for scripts over 800 files of 320 x 200, beside cp of the same files.

Measured in one run, on the same files in the same file system, each the median of
--runs runs of the whole program (start to exit):
  cp                       copying the 800 BMP files into an empty folder, then again
                           over the copies (replacing);
  convert --to tga         `zorvane convert --to tga --out DIR` on them, into an empty
                           folder, then again over its outputs (replacing);
  cp (TGA), convert --to bmp   the same from 800 TGA files of the same pictures;
  info, info --json        `zorvane info` on the 800 BMP files, output to a pipe.

Beside them, the grouped durable floor: bench/minimal_loop.c (built here) converting
the same files on one thread, over outputs it made before, every replace durable in
groups as Zorvane's are.

Then the workers: `convert --to tga -j N` for N = 1 to 8 into an empty folder, at
800, 8,000 and 80,000 files (--scaling-files), beside cp of the same files and the
minimal loop on N threads, each the median (minimum-maximum) of --runs interleaved
rounds, ratios taken per round. The default worker count is the one named in
src/ops/parallel_files.h.

Goals: new outputs at most 1 x cp; over existing outputs at most 0.8 x the grouped
durable floor of one thread; info under 20 ms. The converted files are checked
against their sources (every pixel and palette entry) before any figure is reported.

  bench/cli_convert.py --build build [--runs 5] [--files 800] [--scaling-files 800,8000,80000]
                       [--jobs 1,2,4,6,8] [--dir /tmp]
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


def time_floor(minimal, sources, names, mode, threads, replacing):
    """The minimal loop in the sources' folder (outputs beside them), once to make the
    outputs and, when replacing, timed again over them."""
    command = [minimal, mode, "grouped" if replacing else "plain", "-t", str(threads), *names]
    extension = ".tga" if mode == "bmp2tga" else ".bmp"
    outputs = [os.path.join(sources, n[:-4] + extension) for n in names]
    if replacing:
        timed(command, cwd=sources)
    seconds, _ = timed(command, cwd=sources)
    for o in outputs:
        os.unlink(o)
    return seconds


def spread(values):
    return f"{statistics.median(values):5.2f} ({min(values):.2f}-{max(values):.2f})"


def scaling(root, zorvane, minimal, counts, jobs, runs):
    """convert -j N beside cp and the minimal loop on N threads, new outputs."""
    for count in counts:
        folder = os.path.join(root, f"scale-{count}")
        names = [f"P{i:05d}.BMP" for i in range(count)]
        write_sources(folder, names, lambda i: bmp_bytes(i % 800))
        subprocess.run(["sync"], check=True)
        ours = {j: [] for j in jobs}
        floor = {j: [] for j in jobs}
        for _ in range(runs):
            target = tempfile.mkdtemp(dir=root)
            cp, _ = timed(["cp", *names, target], cwd=folder)
            shutil.rmtree(target)
            for j in jobs:
                target = tempfile.mkdtemp(dir=root)
                seconds, _ = timed([zorvane, "convert", "--to", "tga", "-j", str(j), "--out", target, *names],
                                   cwd=folder)
                ours[j].append(seconds / cp)
                shutil.rmtree(target)
                floor[j].append(time_floor(minimal, folder, names, "bmp2tga", j, False) / cp)
        print(f"{count} files BMP -> TGA, new outputs, over cp in the same round, median (min-max) of {runs}:")
        print("  workers   " + "  ".join(f"{j:>16}" for j in jobs))
        print("  Zorvane   " + "  ".join(f"{spread(ours[j]):>16}" for j in jobs))
        print("  floor     " + "  ".join(f"{spread(floor[j]):>16}" for j in jobs))
        shutil.rmtree(folder)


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
    parser.add_argument("--scaling-files", default="800,8000,80000")
    parser.add_argument("--jobs", default="1,2,4,6,8")
    parser.add_argument("--dir", default=None, help="where the temporary folders go (default: the system's)")
    args = parser.parse_args()
    zorvane = os.path.abspath(os.path.join(args.build, "src", "zorvane"))
    if not os.access(zorvane, os.X_OK):
        sys.exit(f"no program at {zorvane}: build first")

    root = tempfile.mkdtemp(prefix="zv-cli-", dir=args.dir)
    minimal = os.path.join(root, "minimal_loop")
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run(["cc", "-O2", "-pthread", "-o", minimal, os.path.join(here, "minimal_loop.c")], check=True)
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

        runs["floor bmp2tga (replacing)"] = []
        runs["floor tga2bmp (replacing)"] = []
        for _ in range(args.runs):
            runs["floor bmp2tga (replacing)"].append(time_floor(minimal, bmps, bmp_names, "bmp2tga", 1, True))
            runs["floor tga2bmp (replacing)"].append(time_floor(minimal, tgas, tga_names, "tga2bmp", 1, True))
            add("cp", time_cp(root, bmps, bmp_names))
            add("convert --to tga", time_convert(root, zorvane, bmps, bmp_names, "tga", to_tga))
            add("cp (TGA)", time_cp(root, tgas, tga_names))
            add("convert --to bmp", time_convert(root, zorvane, tgas, tga_names, "bmp", to_bmp))
            runs["info"].append(time_info(zorvane, bmps, bmp_names, []))
            runs["info --json"].append(time_info(zorvane, bmps, bmp_names, ["--json"]))

        median = {k: statistics.median(v) for k, v in runs.items()}
        print(f"{args.files} files of {WIDTH} x {HEIGHT}, {args.runs} rounds, "
              f"{len(os.sched_getaffinity(0))} processors, load average {os.getloadavg()[0]:.1f}, in {root}")
        # What each figure is taken over, and its goal.
        beside = {"convert --to tga": ("cp", 1.0), "convert --to bmp": ("cp (TGA)", 1.0),
                  "convert --to tga (replacing)": ("floor bmp2tga (replacing)", 0.8),
                  "convert --to bmp (replacing)": ("floor tga2bmp (replacing)", 0.8)}
        for label, values in runs.items():
            line = f"  {label:29} {median[label] * 1000:8.1f} ms ({min(values) * 1000:.1f}-{max(values) * 1000:.1f})"
            if label in beside:
                base, goal = beside[label]
                ratios = [a / b for a, b in zip(values, runs[base])]
                met = statistics.median(ratios) <= goal
                line += f"   {spread(ratios)} x {base}   goal <= {goal}: {'met' if met else 'missed'}"
            elif label.startswith("info"):
                line += f"   goal < 20 ms: {'met' if median[label] < 0.020 else 'missed'}"
            print(line)
        counts = [int(c) for c in args.scaling_files.split(",") if c]
        scaling(root, zorvane, minimal, counts, [int(j) for j in args.jobs.split(",")], args.runs)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
