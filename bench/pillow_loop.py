#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Converts every file named to the given type with Pillow, in one process, writing
each output beside its source under the source's base name.

  pillow_loop.py tga|bmp|png FILE...
"""
import sys

from PIL import Image


def main():
    extension = sys.argv[1]
    for name in sys.argv[2:]:
        with Image.open(name) as picture:
            picture.save(name.rsplit(".", 1)[0] + "." + extension)


if __name__ == "__main__":
    main()
