# SPDX-License-Identifier: MIT
"""The real program in a pseudo-terminal of 80 x 25 (or inside tmux on one), and a
watch on a folder.

Terminal drains everything the program writes (a program whose output nobody
reads stops), answers the start-up question a terminal answers (device
attributes), and waits for text. FolderWatch counts the files renamed into a
folder through the kernel's change notifications, so the end of a batch is the
moment its last output file is complete, and watching costs nothing while the
program works.
"""
import ctypes
import itertools
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import time

_libc = ctypes.CDLL(None, use_errno=True)
_IN_MOVED_TO = 0x00000080
_IN_CREATE = 0x00000100
_IN_NONBLOCK = 0o4000
_IN_CLOEXEC = 0o2000000


class Terminal:
    def __init__(self, program, folder, args=()):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # The child never returns into the script (its clean-up would remove the
            # parent's folders): whatever goes wrong, it leaves here.
            try:
                os.chdir(folder)
                env = dict(os.environ, TERM="xterm-256color", LINES="25", COLUMNS="80")
                env.pop("COLORTERM", None)
                os.execve(program, [program, *args], env)
            finally:
                os._exit(127)
        import fcntl
        import termios
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.started = time.perf_counter()
        self.output = bytearray()  # since the last clear()
        self.last_output = self.started

    def drain(self, timeout):
        """Reads what the program wrote, waiting up to `timeout`; False when nothing came."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        return self.read_ready()

    def read_ready(self):
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:
            return False
        if chunk:
            self.last_output = time.perf_counter()
            self.output += chunk
            if b"\x1b[c" in chunk or b"\x1b[0c" in chunk:
                os.write(self.fd, b"\x1b[?62;22c")  # a VT220's device attributes
        return bool(chunk)

    def clear(self):
        self.output = bytearray()

    def wait_for(self, texts, limit=60):
        """Drains until one of `texts` (bytes) has been written; returns the time it came."""
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            if any(t in self.output for t in texts):
                return self.last_output
            self.drain(0.05)
        sys.exit(f"the program never showed {texts!r}")

    def quiet(self, seconds, limit=60):
        """Drains until nothing has arrived for `seconds`."""
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            if not self.drain(seconds):
                return
        sys.exit("the program never went quiet")

    def send(self, data):
        os.write(self.fd, data)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            while self.drain(0.2):
                pass
        finally:
            os.waitpid(self.pid, 0)
            os.close(self.fd)


class TmuxTerminal(Terminal):
    """The program inside tmux, on a private tmux server (its own socket, no
    configuration read), whose client runs on the pseudo-terminal: keys go through the
    client and the server to the program, and the program's screen comes back redrawn
    by tmux. The status line is off, so the program has the same 80 x 25 cells as on
    the bare pseudo-terminal; Escape is told from a key sequence after 50 ms instead
    of tmux's default 500."""

    made = itertools.count()

    def __init__(self, program, folder, args=()):
        self.tmux = shutil.which("tmux")
        self.socket = f"bench{os.getpid()}-{next(TmuxTerminal.made)}"  # a server of its own each time
        super().__init__(self.tmux, folder, ["-L", self.socket, "-f", "/dev/null", "start-server", ";",
                                             "set-option", "-g", "status", "off", ";",
                                             "set-option", "-sg", "escape-time", "50", ";",
                                             "new-session", program, *args])

    def close(self):
        try:
            super().close()
        finally:
            subprocess.run([self.tmux, "-L", self.socket, "kill-server"], capture_output=True)
            # A server that ended with its session can leave its socket behind.
            folder = os.path.join(os.environ.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}")
            try:
                os.unlink(os.path.join(folder, self.socket))
            except FileNotFoundError:
                pass


class FolderWatch:
    """The names put in place in a folder, as they come: renamed into it, or linked
    into it complete (a new output built in the folder's unnamed file). A file created
    under its name is not complete when it comes, but the program only ever creates its
    temporary files so, whose names are never wanted."""

    def __init__(self, folder, mask=_IN_MOVED_TO | _IN_CREATE):
        self.fd = _libc.inotify_init1(_IN_NONBLOCK | _IN_CLOEXEC)
        if self.fd < 0:
            sys.exit("no change notifications to be had")
        if _libc.inotify_add_watch(self.fd, os.fsencode(folder), mask) < 0:
            sys.exit(f"cannot watch {folder}")

    def names(self):
        """The names of the events queued now."""
        out = []
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return out
            at = 0
            while at < len(data):
                _, _, _, length = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + length].split(b"\0", 1)[0]
                out.append(name.decode())
                at += 16 + length

    def close(self):
        os.close(self.fd)


def wait_for_outputs(term, watch, wanted, limit=300):
    """Drains the terminal until every name in `wanted` has been put in place in the
    watched folder; returns the time the last one came."""
    missing = set(wanted)
    end = time.perf_counter() + limit
    last = None
    while missing:
        if time.perf_counter() > end:
            sys.exit(f"{len(missing)} of {len(wanted)} outputs never came")
        ready, _, _ = select.select([term.fd, watch.fd], [], [], 1.0)
        now = time.perf_counter()
        if watch.fd in ready:
            for name in watch.names():
                if name in missing:
                    missing.discard(name)
                    last = now
            # Events are looked at once a millisecond at most: woken for every one, the
            # watcher would fall behind the program and see the last one late.
            if missing:
                time.sleep(0.001)
        if term.fd in ready:
            term.read_ready()
    return last
