#!/usr/bin/env python3
"""What `cmake --install` lays out, checked as a user meets it: the exact set of files
(nothing of the tests or tools among them), the installed program answering --version,
the manual pages rendering without a warning, and the desktop entry, launched through
GLib's own desktop-entry launcher, starting the window program in the picture folder.

    install_test.py <build-folder> <window-program-built: 0|1>
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

BUILD = sys.argv[1]
WITH_WINDOW = sys.argv[2] == "1"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESKTOP_ENTRY = os.path.join(SOURCE, "packaging", "zorvane.desktop")

BASE_FILES = {
    "bin/zorvane",
    "share/man/man1/zorvane.1",
    "share/doc/zorvane/README.md",
}
WINDOW_FILES = {
    "bin/zorvane-window",
    "share/man/man1/zorvane-window.1",
    "share/applications/zorvane.desktop",
    "share/icons/hicolor/scalable/apps/zorvane.svg",
}


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.prefix = os.path.join(cls.temp.name, "prefix")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_lays_out_exactly_the_programs_page_entry_icon_and_readme(self):
        expected = BASE_FILES | (WINDOW_FILES if WITH_WINDOW else set())
        self.assertEqual(files_under(self.prefix), expected)

    def test_installed_program_answers_its_version(self):
        out = subprocess.run([os.path.join(self.prefix, "bin", "zorvane"), "--version"],
                             check=True, capture_output=True, text=True).stdout
        self.assertRegex(out, r"^zorvane \d+\.\d+\.\d+\n$")

    def test_manual_pages_render_without_warnings(self):
        pages = ["zorvane.1"] + (["zorvane-window.1"] if WITH_WINDOW else [])
        for page in pages:
            path = os.path.join(self.prefix, "share/man/man1", page)
            # The index line that man's whatis database reads from the NAME section.
            r = subprocess.run(["lexgrog", path], capture_output=True, text=True)
            self.assertIn("zorvane - browse", r.stdout)
            for locale in ("C.UTF-8", "C"):
                with self.subTest(page=page, locale=locale):
                    env = dict(os.environ, LC_ALL=locale, MANWIDTH="80")
                    r = subprocess.run(["man", "--warnings", "-l", path], capture_output=True,
                                       text=True, env=env)
                    self.assertEqual((r.returncode, r.stderr), (0, ""))
                    self.assertIn("THE CROP EDITOR", r.stdout)
                    self.assertIn("COMMANDS FOR SCRIPTS", r.stdout)


class DesktopEntry(unittest.TestCase):
    def test_is_valid(self):
        r = subprocess.run(["desktop-file-validate", DESKTOP_ENTRY], capture_output=True, text=True)
        self.assertEqual((r.returncode, r.stdout), (0, ""))

    def test_starts_the_window_program_in_the_picture_folder(self):
        # The folder xdg-user-dir names, which may hold any character a shell treats
        # specially; else ~/Pictures; else the home folder.
        hostile = 'My $(touch pwned) "pictures" `x` \\ ;'
        # xdg-user-dir answers the home folder itself when no picture folder is set.
        cases = [
            ("named by xdg-user-dir", hostile, [hostile, "Pictures"], hostile),
            ("xdg-user-dir answers the home folder", "", ["Pictures"], "Pictures"),
            ("xdg-user-dir fails", None, ["Pictures"], "Pictures"),
            ("no picture folder at all", "", [], ""),
        ]
        for label, answer, folders, expected in cases:
            with self.subTest(label), tempfile.TemporaryDirectory() as temp:
                home = os.path.join(temp, "home")
                tools = os.path.join(temp, "bin")
                os.makedirs(tools)
                for f in folders:
                    os.makedirs(os.path.join(home, f))
                os.makedirs(home, exist_ok=True)
                if answer is None:
                    self.write_tool(tools, "xdg-user-dir", "exit 1")
                else:
                    named = os.path.join(home, answer).rstrip("/")
                    self.write_tool(tools, "xdg-user-dir", f"printf '%s\\n' '{named}'")
                self.write_tool(tools, "zorvane-window", 'pwd > "$HOME/started-in"')
                env = {"HOME": home, "PATH": f"{tools}:/usr/bin:/bin"}
                subprocess.run(["gio", "launch", DESKTOP_ENTRY], check=True, env=env)
                marker = os.path.join(home, "started-in")
                for _ in range(200):
                    if os.path.exists(marker) and os.path.getsize(marker) > 0:
                        break
                    time.sleep(0.05)
                with open(marker) as f:
                    self.assertEqual(f.read().rstrip("\n"), os.path.join(home, expected).rstrip("/"))
                self.assertFalse(os.path.exists(os.path.join(home, "pwned")))

    @staticmethod
    def write_tool(folder, name, body):
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, 0o755)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
