#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a source file includes a header of a layer it may not call.

Code depends one way: app -> ops -> view -> image -> ui -> platform, and the commands
for scripts (cli) sit beside app, which starts them. The records are plain data every
layer above the platform may include; the pure codecs include only themselves, the
image record they write from and the VGA's mode facts (a header with nothing to link),
never the session and through it the whole machine; each display includes only the
machine model and itself, and only the programs' entry points include a display.

The folders beside src/ are held to the same order: each test folder to what the layer
it tests may include (and the tests' support), the fuzz targets to the codecs, the tools
and the benchmarks to what a program may include.

Both forms of include are read, "..." and <...>, and each is found as the compiler
finds it: a quoted name beside the including file first, then under src/ and tests/.
A name found in neither is a system header and is not ours to judge.

    check-layers.py [--root REPOSITORY]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCES = (".cpp", ".h", ".c")

# Folder of the including file -> folders whose headers it may include.
LOWER = ["platform", "records", "image/codecs", "colour"]
ALLOWED = {
    # The palette entries, below both the records and the codecs.
    "colour": ["colour"],
    "image/codecs": ["image/codecs", "colour"],
    "platform": ["platform"],
    "platform/terminal": ["platform", "platform/terminal"],
    "platform/window": ["platform", "platform/window"],
    "records": ["records", "colour"],
    "ui": LOWER + ["ui"],
    "image": LOWER + ["ui", "image"],
    "view": LOWER + ["ui", "image", "view"],
    "ops": LOWER + ["ui", "image", "view", "ops"],
    "app": LOWER + ["ui", "image", "view", "ops", "app", "cli"],
    # The commands for scripts: beside app/, over the same procedures.
    "cli": LOWER + ["ui", "image", "view", "ops", "cli"],
}
# Single headers a folder may include beyond its folders: the codecs write from the
# image record alone, and the records hold the palette entry and the machine.
ALLOWED_HEADERS = {
    "image/codecs": ["records/image_store.h", "platform/vga_modes.h"],
    "records": ["platform/machine.h", "platform/vga_modes.h"],
}
# The programs' entry points choose a display, so they may include one.
ENTRY_POINTS = {"src/app/main.cpp": ["platform/terminal", "platform/window"]}

# The folders beside src/: each as the layer it exercises, and what it may add.
SUPPORT = ["support"]
PROGRAM = ALLOWED["app"] + ["platform/terminal", "platform/window"]


def tests_of(layer: str, *more: str) -> tuple[list[str], list[str]]:
    """A layer's tests: what the layer may include, and the test helpers of those layers."""
    folders = ALLOWED[layer] + list(more)
    return folders + ["tests/" + f.replace("platform/", "") for f in folders] + SUPPORT, []


BESIDE = {
    "tests/platform": tests_of("platform"),
    "tests/terminal": tests_of("platform/terminal"),
    "tests/window": tests_of("app", "platform/window"),
    "tests/ui": tests_of("ui"),
    "tests/image": tests_of("image"),
    "tests/view": tests_of("view"),
    "tests/ops": tests_of("ops"),
    "tests/app": tests_of("app"),
    "tests/cli": tests_of("cli"),
    # The tests through a real terminal start the program; they see only the machine.
    # The tests through a real terminal start the program; they see the machine, and the
    # format table to name the types they make files of.
    "tests/e2e": (["platform", "platform/terminal", "records", "colour", "image/codecs", "image", "tests/e2e"] + SUPPORT, []),
    # The contract of a display, run against each: the displays and their harnesses.
    "tests/display": (["platform", "platform/terminal", "platform/window", "records", "colour", "tests/e2e",
                       "tests/window", "tests/display"] + SUPPORT, []),
    # The helpers every test links, over the headless session.
    "tests/support": (ALLOWED["app"] + SUPPORT, []),
    # The fuzz targets decode bytes: the codecs, nothing of the session.
    "fuzz": (["image/codecs", "colour", "fuzz"], ALLOWED_HEADERS["image/codecs"]),
    "tools": (PROGRAM + ["tools"], []),
    "bench": (PROGRAM + ["bench"], []),
}


def folder_of(path: str) -> str:
    return path.rsplit("/", 1)[0] if "/" in path else ""


def layer_of(found: pathlib.Path, root: pathlib.Path) -> tuple[str, str]:
    """The folder a header belongs to, as the tables name it, and its name so."""
    rel = found.relative_to(root).as_posix()
    if rel.startswith("src/"):
        name = rel[len("src/"):]
        return folder_of(name), name
    if rel.startswith("tests/support/"):
        return "support", rel[len("tests/"):]
    return folder_of(rel), rel


def resolve(source: pathlib.Path, quote: str, name: str, root: pathlib.Path):
    candidates = [source.parent / name] if quote == '"' else []
    candidates += [root / "src" / name, root / "tests" / name]
    for candidate in candidates:
        if candidate.is_file():
            return candidate.resolve()
    return None


def rules_for(rel: str):
    """(folders, headers) a file may include, or None where it has no place."""
    folder = folder_of(rel)
    if rel.startswith("src/"):
        inner = folder_of(rel[len("src/"):])
        if inner not in ALLOWED:
            return None
        return ALLOWED[inner] + ENTRY_POINTS.get(rel, []), ALLOWED_HEADERS.get(inner, [])
    for prefix, rules in BESIDE.items():
        if folder == prefix or folder.startswith(prefix + "/"):
            return rules
    return None


def check(root: pathlib.Path) -> list[str]:
    root = root.resolve()
    faults = []
    places = [root / "src"] + [root / p for p in ("tests", "fuzz", "tools", "bench")]
    for place in places:
        if not place.is_dir():
            continue
        for source in sorted(place.rglob("*")):
            if source.suffix not in SOURCES or "corpus" in source.relative_to(root).parts:
                continue
            rel = source.relative_to(root).as_posix()
            rules = rules_for(rel)
            if rules is None:
                faults.append(f"{rel}: folder {folder_of(rel)!r} has no place in the layer order")
                continue
            folders, headers = rules
            for quote, name in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
                found = resolve(source, quote, name, root)
                if found is None or not found.is_relative_to(root):
                    continue  # a system or library header
                target, shown = layer_of(found, root)
                if target in folders or shown in headers:
                    continue
                if found.parent == source.parent.resolve():
                    continue  # beside the including file: its own folder
                faults.append(f"{rel}: includes {shown}, which {folder_of(rel)}/ may not call")
    return faults


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    if len(sys.argv) == 3 and sys.argv[1] == "--root":
        root = pathlib.Path(sys.argv[2])
    faults = check(root)
    for fault in faults:
        print(fault)
    print(f"layer check: {len(faults)} wrong includes" if faults else "layer check: every include goes downward")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
