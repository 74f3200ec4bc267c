#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Zorvane's speed beside its peers, measured in one run and printed as one table.

  batch       800 pictures converted BMP->TGA, TGA->BMP, BMP->PNG and PNG->BMP, new
              outputs and the same conversion again over them, through the real program
              in a pseudo-terminal (BMP and TGA) and through `zorvane convert`
              (bench_batch.py), beside cp, GraphicsMagick, ImageMagick, Pillow and a
              minimal C loop (BMP and TGA); every figure over cp's time in the same run;
  start-up    to the first screen at 10 to 1,000,000 names, with peak memory, beside a
              floor lister (bench_startup.py);
  picture     key to finished picture, symbols and sixel: the program alone on a
              pseudo-terminal (build/bench/view_terminal), and on an X screen through
              xterm, beside zorvane-window (bench_screen.py), over one 60 Hz frame;
              the drawing loops' cost per pixel (build/bench/view_drawing);
  idle        the share of a core and the wake-ups a second while waiting for a key,
              beside less (bench_idle.py).

  bench/bench.py --build build [--runs 5] [--files 800] [--idle-seconds 20] [--dir /tmp]
                 [--record docs/PERFORMANCE.md] [--batch-only] [--directions BMP-PNG,PNG-BMP]
                 [--quick]

With --record the table, and the machine it ran on, replace the last one kept in that
file (between its "bench:begin" and "bench:end" marks). Every figure is printed as its
median with the minimum and maximum over the rounds, runs or repetitions it comes from.
--quick is a check that every part runs (about a minute), not a measurement.
"""
import argparse
import datetime
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bench_batch  # noqa: E402
import bench_idle  # noqa: E402
import bench_screen  # noqa: E402
import bench_startup  # noqa: E402

FRAME_MS = 1000 / 60


def machine(root):
    cpu = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        memory = int(f.readline().split()[1]) / 1024 / 1024
    fs = subprocess.run(["findmnt", "-no", "FSTYPE", "-T", root], capture_output=True, text=True).stdout.strip()
    load = os.getloadavg()[0]
    return (f"{cpu}, {os.cpu_count()} cores, {memory:.0f} GiB; Linux {platform.release()}; "
            f"files on {fs or 'an unknown file system'}; load average {load:.1f} at the start; "
            f"{datetime.date.today().isoformat()}")


def google_benchmark(program, repetitions, *extra):
    """{benchmark name: [the result of each repetition]}."""
    if not os.access(program, os.X_OK):
        return {}
    out = subprocess.run([program, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}", *extra],
                         capture_output=True, text=True, check=True)
    found = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("run_type", "iteration") == "iteration":
            found.setdefault(b.get("run_name", b["name"]), []).append(b)
    return found


def ratio(x):
    return f"{x:.2f}"


def spread(values, show=ratio):
    """The median with the minimum and maximum of the runs: "1.10 (1.02–1.31)"."""
    return f"{show(statistics.median(values))} ({show(min(values))}–{show(max(values))})"


def batch_table(samples, tools, missing, files, runs, directions=bench_batch.DIRECTIONS):
    """Each figure is the median, minimum and maximum over the rounds of one tool's time
    over cp's (or the minimal loop's) in the same round; a tool that does not make a
    column's conversion has its cell empty."""
    columns = [(d, k) for d in directions for k in bench_batch.KINDS]
    head = " | ".join(f"{s}→{t} {'new' if k == 'new' else 'again, replacing'}" for (s, t), k in columns)
    lines = [f"Batch conversion of {files} files of 320 × 200, {runs} interleaved rounds; each figure is the "
             "time over cp's in the same column and round, median (minimum–maximum).", "",
             f"| | {head} |", "|---|" + "---:|" * len(columns)]
    lines.append("| cp, seconds | " + " | ".join(spread(samples[c]["cp"], lambda v: f"{v:.3f}") for c in columns) + " |")

    def over(c, label, base):
        if label not in samples[c] or base not in samples[c]:
            return ""
        return spread([a / b for a, b in zip(samples[c][label], samples[c][base])])

    rows = [(label, [over(c, label, "cp") for c in columns]) for label in tools]
    rows.append(("Zorvane over the minimal C loop", [over(c, "Zorvane in a terminal", "minimal C loop") for c in columns]))
    rows.append(("Zorvane in tmux over in a terminal", [over(c, "Zorvane in tmux", "Zorvane in a terminal")
                                                         for c in columns]))
    # A row with no cell in the columns run is left out.
    lines += [f"| {label} | " + " | ".join(cells) + " |" for label, cells in rows if any(cells)]
    # A format past BMP and TGA adds its columns through bench_batch.DIRECTIONS (its
    # files and its decoder for the check); the terminal run and the minimal loop make
    # only bench_batch.TERMINAL_DIRECTIONS, `zorvane convert` and the peers make all.
    lines.append("")
    lines.append("The minimal C loop links each new output in place from an unnamed file as Zorvane does; over "
                 "existing outputs it makes the replaces durable as Zorvane does, in groups (writeback started "
                 "per file, then each synced and renamed): the grouped durable floor the replacing goal divides by. "
                 "Goals: new outputs within 1.3 × cp, replacing within 1.2 × the minimal loop; "
                 "BMP → PNG and PNG → BMP through `zorvane convert`: ahead of every peer.")
    for name in missing:
        lines.append(f"{name} was not found.")
    return lines


def startup_table(results):
    sizes = list(results)
    lines = ["Start-up to the first screen, median (minimum–maximum) of the runs; the floor lister reads the "
             "folder once with the entries' types and keeps the first 800 names. Goals: 100,000 names under "
             "0.03 s, 1,000,000 under 0.5 s and 8 MiB.", "",
             "| names | " + " | ".join(f"{n:,}" for n in sizes) + " |", "|---|" + "---:|" * len(sizes)]
    lines.append("| Zorvane, seconds | " + " | ".join(spread(results[n][0], lambda v: f"{v:.4f}") for n in sizes) + " |")
    lines.append("| floor lister, seconds | " + " | ".join(spread(results[n][1], lambda v: f"{v:.4f}") for n in sizes) + " |")
    lines.append("| Zorvane over the floor | " +
                 " | ".join(spread([a / b for a, b in zip(results[n][0], results[n][1])]) for n in sizes) + " |")
    lines.append("| peak memory, MiB | " + " | ".join(spread([k / 1024 for k in results[n][2]], lambda v: f"{v:.1f}")
                                                  for n in sizes) + " |")
    return lines


def picture_table(build, runs, screen, screen_missing):
    """Key to finished picture: the program alone on a pseudo-terminal (view_terminal,
    one figure a repetition) and on the X screen (bench_screen.py, one a run)."""
    ms = lambda v: f"{v:.1f}"  # noqa: E731
    view = google_benchmark(os.path.join(build, "bench", "view_terminal"), runs)
    alone = {label: [b["real_time"] for b in view[n]] for n, label in
             (("BM_KeyToPicture/protocol:0", "symbols"), ("BM_KeyToPicture/protocol:1", "sixel")) if n in view}
    shown = {label: [1000 * t for t in screen[target][0]] for target, label in
             (("xterm, symbols", "symbols"), ("xterm, sixel", "sixel"), ("window", "window")) if target in screen}
    grabs = {label: [1000 * t for t in screen[target][1]] for target, label in
             (("xterm, symbols", "symbols"), ("xterm, sixel", "sixel"), ("window", "window")) if target in screen}
    columns = [c for c in ("symbols", "sixel", "window") if c in alone or c in shown]
    lines = []
    if columns:
        cell = lambda figures, c, show=ms: spread(figures[c], show) if c in figures else ""  # noqa: E731
        lines += ["Key to finished picture: Enter on a 320 × 200 BMP (sixel at 640 × 480 pixels), milliseconds, "
                  "median (minimum–maximum). The program alone: its own time on a pseudo-terminal read as fast as "
                  "it is written (build/bench/view_terminal, one figure a repetition). On the X screen: from the key "
                  "pressed on a private Xvfb until the window's pixels are the finished picture, through xterm for "
                  "symbols and sixel and in zorvane-window (bench/bench_screen.py, one figure a run); late by at most "
                  "one grab of the window, whose time is shown.", "",
                  "| | " + " | ".join(columns) + " |", "|---|" + "---:|" * len(columns)]
        if alone:
            lines.append("| the program alone, ms | " + " | ".join(cell(alone, c) for c in columns) + " |")
            lines.append("| the program alone over one 60 Hz frame | " +
                         " | ".join(spread([v / FRAME_MS for v in alone[c]]) if c in alone else "" for c in columns) + " |")
        if shown:
            lines.append("| on the X screen, ms | " + " | ".join(cell(shown, c) for c in columns) + " |")
            lines.append("| on the X screen over one 60 Hz frame | " +
                         " | ".join(spread([v / FRAME_MS for v in shown[c]]) if c in shown else "" for c in columns) + " |")
            lines.append("| one grab of the window, ms | " +
                         " | ".join(cell(grabs, c, lambda v: f"{v:.2f}") for c in columns) + " |")
        lines.append("")
    if screen_missing:
        lines += ["Not measured on the X screen: " + ", ".join(screen_missing) + " not found.", ""]
    drawing = google_benchmark(os.path.join(build, "bench", "view_drawing"), runs)
    if drawing:
        lines += ["The drawing loops on the headless display paced as a screen (platform/display.h, kScreenRates), "
                  "with their poll before every pixel or box, "
                  "median (minimum–maximum) of the repetitions.", "",
                  "| loop | per pixel, ns | a 320 × 200 picture over one 60 Hz frame |", "|---|---:|---:|"]
        for name, reps in drawing.items():
            per_pixel = [b["per_pixel"] for b in reps if "per_pixel" in b]
            if not per_pixel:
                continue
            lines.append(f"| {name.removeprefix('BM_')} | {spread([v * 1e9 for v in per_pixel], ms)} | "
                         f"{spread([v * 64000 * 1000 / FRAME_MS for v in per_pixel])} |")
        lines.append("")
    return lines


def idle_table(results, seconds):
    parts = len(next(iter(results.values()))[0]) if results else 0
    lines = [f"Waiting for a key, {seconds:g} s in each state, median (minimum–maximum) of {parts} equal stretches.", "",
             "| | share of a core | wake-ups a second |", "|---|---:|---:|"]
    for state, (shares, wakeups) in results.items():
        lines.append(f"| {state} | {spread(shares, lambda v: f'{100 * v:.3f} %')} | "
                     f"{spread(wakeups, lambda v: f'{v:.1f}')} |")
    return lines


def record(path, text):
    begin, end = "<!-- bench:begin -->", "<!-- bench:end -->"
    with open(path) as f:
        doc = f.read()
    if begin not in doc or end not in doc:
        sys.exit(f"{path} has no {begin} ... {end} marks")
    head, rest = doc.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(path, "w") as f:
        f.write(head + begin + "\n" + text + "\n" + end + tail)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the CMake build folder")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--files", type=int, default=800)
    parser.add_argument("--idle-seconds", type=float, default=20)
    parser.add_argument("--dir", default=None, help="where the temporary folders go (default: the system's)")
    parser.add_argument("--record", default=None, help="a file whose kept table this run replaces")
    parser.add_argument("--batch-only", action="store_true", help="the batch conversions alone, not recorded")
    parser.add_argument("--quick", action="store_true",
                        help="a short run that shows every part works (100 files, one round, start-up up to "
                             "10,000 names, 2 s of idling), not recorded")
    parser.add_argument("--directions", default=",".join(f"{s}-{t}" for s, t in bench_batch.DIRECTIONS),
                        help="the batch's conversions, as SOURCE-TARGET pairs")
    args = parser.parse_args()
    directions = tuple(tuple(pair.upper().split("-")) for pair in args.directions.split(",") if pair)
    unknown = [d for d in directions if d not in bench_batch.DIRECTIONS]
    if unknown:
        sys.exit(f"no batch conversion {'-'.join(unknown[0])}: the batch makes "
                 + ", ".join(f"{s}-{t}" for s, t in bench_batch.DIRECTIONS))
    if args.batch_only and args.record:
        sys.exit("--batch-only makes part of the table: it is not recorded")
    if args.quick and args.record:
        sys.exit("--quick measures too little to be kept: it is not recorded")
    sizes = bench_startup.SIZES
    if args.quick:
        args.files, args.runs, args.idle_seconds = min(args.files, 100), 1, 2
        sizes = tuple(n for n in sizes if n <= 10000)
    began = time.monotonic()

    root = tempfile.mkdtemp(prefix="zv-bench-", dir=args.dir)
    try:
        where = machine(root)
        for part in ("batch", "start", "idle"):
            os.makedirs(os.path.join(root, part))
        batch, tools, missing = bench_batch.run(os.path.join(root, "batch"), args.build, args.files, args.runs,
                                                directions)
        if args.batch_only:
            print("\n".join([f"Measured on {where}.", ""] +
                             batch_table(batch, tools, missing, args.files, args.runs, directions)))
            return
        startup = bench_startup.run(os.path.join(root, "start"), args.build, args.runs, sizes)
        screen_missing = bench_screen.missing_tools()
        screen = {} if screen_missing else bench_screen.run(root, args.build, args.runs)

        def samples(folder):
            for i in range(5):
                with open(os.path.join(folder, f"P{i}.BMP"), "wb") as f:
                    f.write(bench_batch.bmp_bytes(i))

        idle = bench_idle.run(os.path.join(root, "idle"), args.build, args.idle_seconds, samples)
        lines = [f"Measured on {where}.", ""]
        lines += batch_table(batch, tools, missing, args.files, args.runs, directions) + [""]
        lines += startup_table(startup) + [""]
        lines += picture_table(args.build, args.runs, screen, screen_missing)
        lines += idle_table(idle, args.idle_seconds)
        text = "\n".join(lines)
        print(text)
        if args.record:
            record(args.record, text)
        print(f"(the whole run took {time.monotonic() - began:.0f} s)", file=sys.stderr)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
