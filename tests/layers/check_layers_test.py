#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layer check itself: a small tree with one include each, which the check must
pass or fail, in both include forms and from every kind of folder it watches.

    check_layers_test.py <check-layers.py>
"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv[1]

# Headers of the small tree, one per layer the cases include.
HEADERS = [
    "src/app/browser.h",
    "src/ui/main_screen.h",
    "src/view/full_view.h",
    "src/records/session.h",
    "src/records/image_store.h",
    "src/image/codecs/bmp_format.h",
    "src/platform/vga_modes.h",
    "tests/support/test_session.h",
]

# (what, the including file, its include line, passes)
CASES = [
    ("a layer includes one below", "src/app/cursor.cpp", '#include "ui/main_screen.h"', True),
    ("a quoted include of a higher layer", "src/ui/grid.cpp", '#include "app/browser.h"', False),
    ("an angled include of a higher layer", "src/ui/grid.cpp", "#include <view/full_view.h>", False),
    ("a relative path to a higher layer", "src/ui/grid.cpp", '#include "../app/browser.h"', False),
    ("a header beside the file", "src/ui/grid.cpp", '#include "main_screen.h"', True),
    ("system headers", "src/ui/grid.cpp", "#include <vector>\n#include <sys/stat.h>", True),
    ("a codec includes the image record", "src/image/codecs/tga.cpp", '#include "records/image_store.h"', True),
    ("a codec includes the session", "src/image/codecs/tga.cpp", '#include "records/session.h"', False),
    ("the platform includes the records", "src/platform/files.cpp", '#include <records/image_store.h>', False),
    ("a folder outside the order", "src/extra/thing.cpp", '#include "ui/main_screen.h"', False),
    ("a test includes its layer and the support", "tests/ui/grid_test.cpp",
     '#include "ui/main_screen.h"\n#include "support/test_session.h"', True),
    ("a test includes a layer above its own", "tests/ui/grid_test.cpp", "#include <app/browser.h>", False),
    ("a fuzz target includes a codec", "fuzz/fuzz_bmp.cpp", '#include "image/codecs/bmp_format.h"', True),
    ("a fuzz target includes the session", "fuzz/fuzz_bmp.cpp", '#include "records/session.h"', False),
    ("a benchmark includes the browser", "bench/start_up.cpp", '#include "app/browser.h"', True),
    ("a tool includes a test helper", "tools/samples.cpp", '#include "support/test_session.h"', False),
]


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text + "\n")


class LayerCheck(unittest.TestCase):
    def test_fails_on_every_wrong_include_and_passes_the_rest(self):
        for what, path, line, passes in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for header in HEADERS:
                    write(root, header, "#pragma once")
                write(root, path, line)
                r = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)
                self.assertEqual(r.returncode == 0, passes, r.stdout)
                if not passes:
                    self.assertIn(path, r.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
