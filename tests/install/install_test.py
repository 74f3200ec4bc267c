#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What `cmake --install` and `make install` lay out, checked as a user meets it: the
exact set of files (nothing of the tests or tools among them), stripped programs, the
installed program answering --version, the manual pages rendering without a warning,
the shell completions, a terminal-only install asked for a window, the uninstall that
takes away exactly what the install put there, and the desktop entry, launched through
GLib's own desktop-entry launcher, starting the window program in the picture folder
or on the file it is given.

    install_test.py <build-folder>
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

BUILD = sys.argv[1]
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESKTOP_ENTRY = os.path.join(SOURCE, "packaging", "zorvane.desktop")

TERMINAL_FILES = {
    "bin/zorvane",
    "share/man/man1/zorvane.1.gz",
    "share/doc/zorvane/README.md",
    "share/doc/zorvane/changelog.gz",
    "share/doc/zorvane/copyright",
    "share/bash-completion/completions/zorvane",
    # Outside /usr, where zsh looks for the completions of local installs.
    "share/zsh/site-functions/_zorvane",
    "share/fish/vendor_completions.d/zorvane.fish",
}
WINDOW_FILES = {
    "bin/zorvane-window",
    "share/man/man1/zorvane-window.1.gz",
    "share/applications/zorvane.desktop",
    "share/icons/hicolor/scalable/apps/zorvane.svg",
    "share/doc/zorvane-window/changelog.gz",
    "share/doc/zorvane-window/copyright",
} | {f"share/icons/hicolor/{n}x{n}/apps/zorvane.png" for n in (16, 32, 48, 64, 128, 256)}


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def folders_under(root):
    return {os.path.relpath(folder, root) for folder, _, _ in os.walk(root)}


def install(prefix, *extra):
    subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix, *extra], check=True,
                   stdout=subprocess.DEVNULL)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.prefix = os.path.join(cls.temp.name, "prefix")
        install(cls.prefix, "--strip")

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_lays_out_exactly_the_programs_pages_completions_entry_icons_and_docs(self):
        self.assertEqual(files_under(self.prefix), TERMINAL_FILES | WINDOW_FILES)

    def test_programs_are_stripped_of_symbols_and_the_compilers_comments(self):
        for program in ("zorvane", "zorvane-window"):
            with self.subTest(program):
                r = subprocess.run(["readelf", "-S", "-W", os.path.join(self.prefix, "bin", program)],
                                   check=True, capture_output=True, text=True)
                sections = {line.split()[1] for line in r.stdout.splitlines()
                            if line.strip().startswith("[") and "]" in line and len(line.split()) > 2}
                sections = {s.lstrip("]") for s in sections}
                self.assertFalse(sections & {".symtab", ".comment", ".debug_info"}, sections)

    def test_installed_program_answers_its_version(self):
        out = subprocess.run([os.path.join(self.prefix, "bin", "zorvane"), "--version"],
                             check=True, capture_output=True, text=True).stdout
        self.assertRegex(out, r"^zorvane \d+\.\d+\.\d+\n$")

    def test_manual_pages_render_without_warnings_and_carry_the_version(self):
        version = subprocess.run([os.path.join(self.prefix, "bin", "zorvane"), "--version"],
                                 check=True, capture_output=True, text=True).stdout.split()[1]
        for page in ("zorvane.1.gz", "zorvane-window.1.gz"):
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
                    self.assertIn(f"Zorvane {version}", r.stdout)

    def test_bash_completes_options_types_and_the_pictures_it_reads(self):
        script = os.path.join(self.prefix, "share/bash-completion/completions/zorvane")
        cases = [
            ("zorvane --w", ["--window"]),
            ("zorvane convert --to ", ["bmp", "tga", "bsv", "png", "gif", "pcx"]),
            ("zorvane convert --scale ", ["1", "2", "4", "8", "16"]),
            ("zorvane info --", ["--json", "--help"]),
            # Files of the types read, in any letter case, and folders; nothing else.
            ("zorvane convert --to tga ", ["A.BMP", "b.tga", "c.Pcx", "sub"]),
            ("zorvane ", ["A.BMP", "b.tga", "c.Pcx", "sub", "info", "convert"]),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name in ("A.BMP", "b.tga", "c.Pcx", "notes.txt", "photo.jpg"):
                open(os.path.join(folder, name), "w").close()
            os.mkdir(os.path.join(folder, "sub"))
            for line, expected in cases:
                with self.subTest(line):
                    words = line.split() + ([""] if line.endswith(" ") else [])
                    program = (f"source '{script}'; COMP_WORDS=({' '.join(repr(w) for w in words)}); "
                               f"COMP_CWORD={len(words) - 1}; _zorvane; printf '%s\\n' \"${{COMPREPLY[@]}}\"")
                    r = subprocess.run(["bash", "-c", program], cwd=folder, capture_output=True,
                                       text=True, check=True)
                    self.assertEqual(sorted(r.stdout.split()), sorted(expected))


class TerminalOnly(unittest.TestCase):
    def test_a_window_asked_for_says_the_window_program_is_not_installed(self):
        with tempfile.TemporaryDirectory() as prefix:
            install(prefix, "--component", "terminal")
            self.assertEqual(files_under(prefix), TERMINAL_FILES)
            r = subprocess.run([os.path.join(prefix, "bin", "zorvane"), "--window"], cwd=prefix,
                               stdin=subprocess.DEVNULL, capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn("zorvane-window is not installed", r.stderr)


class MakeInstall(unittest.TestCase):
    def run_script(self, *args):
        return subprocess.run([os.path.join(SOURCE, "scripts/install.sh"), *args], check=True,
                              capture_output=True, text=True)

    def test_uninstall_removes_exactly_what_the_last_install_put_there(self):
        cases = [
            ("a prefix that did not exist", False),
            ("a prefix shared with other programs", True),
        ]
        for label, shared in cases:
            with self.subTest(label), tempfile.TemporaryDirectory() as temp:
                prefix = os.path.join(temp, "prefix")
                if shared:
                    for f in ("share/man/man1/other.1", "bin/other", "share/doc/other/README"):
                        os.makedirs(os.path.dirname(os.path.join(prefix, f)), exist_ok=True)
                        open(os.path.join(prefix, f), "w").close()
                before = (files_under(prefix), folders_under(prefix)) if shared else None
                self.run_script(BUILD, prefix)
                self.assertTrue(TERMINAL_FILES <= files_under(prefix))
                # Twice, as an upgrade does: the second list still knows the folders
                # the first made.
                self.run_script(BUILD, prefix)
                self.run_script("--uninstall", prefix)
                if shared:
                    self.assertEqual((files_under(prefix), folders_under(prefix)), before)
                else:
                    self.assertFalse(os.path.exists(prefix))


class DesktopEntry(unittest.TestCase):
    def test_is_valid(self):
        r = subprocess.run(["desktop-file-validate", DESKTOP_ENTRY], capture_output=True, text=True)
        self.assertEqual((r.returncode, r.stdout), (0, ""))

    def test_starts_the_window_program_in_the_picture_folder_or_on_the_file_opened(self):
        # The folder xdg-user-dir names, which may hold any character a shell treats
        # specially; else ~/Pictures; else the home folder.
        hostile = 'My $(touch pwned) "pictures" `x` \\ ;'
        # xdg-user-dir answers the home folder itself when no picture folder is set.
        # A file opened from a file manager reaches the program as its one argument.
        cases = [
            ("named by xdg-user-dir", hostile, [hostile, "Pictures"], hostile, None),
            ("xdg-user-dir answers the home folder", "", ["Pictures"], "Pictures", None),
            ("xdg-user-dir fails", None, ["Pictures"], "Pictures", None),
            ("no picture folder at all", "", [], "", None),
            ("a file opened", "", ["Pictures"], "Pictures", f"{hostile}/$(touch pwned) `x`.BMP"),
        ]
        for label, answer, folders, expected, opened in cases:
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
                self.write_tool(tools, "zorvane-window",
                                '{ pwd; for a in "$@"; do printf "%s\\n" "$a"; done; } > "$HOME/.started"; mv "$HOME/.started" "$HOME/started-in"')
                env = {"HOME": home, "PATH": f"{tools}:/usr/bin:/bin"}
                files = []
                if opened:
                    os.makedirs(os.path.dirname(os.path.join(home, opened)), exist_ok=True)
                    open(os.path.join(home, opened), "w").close()
                    files = [os.path.join(home, opened)]
                subprocess.run(["gio", "launch", DESKTOP_ENTRY, *files], check=True, env=env)
                marker = os.path.join(home, "started-in")
                for _ in range(200):
                    if os.path.exists(marker) and os.path.getsize(marker) > 0:
                        break
                    time.sleep(0.05)
                with open(marker) as f:
                    self.assertEqual(f.read().splitlines(), [os.path.join(home, expected).rstrip("/"), *files])
                self.assertFalse(os.path.exists(os.path.join(home, "pwned")))

    @staticmethod
    def write_tool(folder, name, body):
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, 0o755)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
