#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not call.

Code depends one way: app -> ops -> view -> image -> ui -> platform, and the commands
for scripts (cli) sit beside app, which starts them. The records are
plain data every layer above the platform may include; the palette entries (colour/)
sit below both the records and the codecs; the pure codecs include only themselves, the
palette entries, the image record they write from and the VGA's mode facts (a header
with nothing to link); each display includes only the machine model and itself, and only
the programs' entry points include a display."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# Folder of the including file -> folders whose headers it may include.
LOWER = ["platform", "records", "image/codecs", "colour"]
ALLOWED = {
    # The palette entries, below both the records and the codecs.
    "colour": ["colour"],
    "image/codecs": ["image/codecs", "records", "colour"],
    "platform": ["platform"],
    "platform/terminal": ["platform", "platform/terminal"],
    "platform/window": ["platform", "platform/window"],
    "records": ["records", "platform", "colour"],
    "ui": LOWER + ["ui"],
    "image": LOWER + ["ui", "image"],
    "view": LOWER + ["ui", "image", "view"],
    "ops": LOWER + ["ui", "image", "view", "ops"],
    "app": LOWER + ["ui", "image", "view", "ops", "app", "cli"],
    # The commands for scripts: beside app/, over the same procedures.
    "cli": LOWER + ["ui", "image", "view", "ops", "cli"],
}
# Single headers a folder may include beyond its layers.
ALLOWED_HEADERS = {"image/codecs": ["platform/vga_modes.h"]}
# The programs' entry points choose a display, so they may include one.
ENTRY_POINTS = {"app/main.cpp": ["platform/terminal", "platform/window"]}


def folder_of(path: str) -> str:
    parent = path.rsplit("/", 1)[0] if "/" in path else ""
    return parent


def main() -> int:
    faults = []
    for source in sorted(ROOT.rglob("*")):
        if source.suffix not in (".cpp", ".h"):
            continue
        rel = source.relative_to(ROOT).as_posix()
        folder = folder_of(rel)
        if folder not in ALLOWED:
            faults.append(f"{rel}: folder {folder!r} has no place in the layer order")
            continue
        allowed = ALLOWED[folder] + ENTRY_POINTS.get(rel, [])
        for header in INCLUDE.findall(source.read_text(encoding="utf-8")):
            target = folder_of(header)
            if target not in allowed and header not in ALLOWED_HEADERS.get(folder, []):
                faults.append(f"{rel}: includes {header}, a layer {folder}/ may not call")
    for fault in faults:
        print(fault)
    print(f"layer check: {len(faults)} wrong includes" if faults else "layer check: every include goes downward")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
