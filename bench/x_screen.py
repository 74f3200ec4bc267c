# SPDX-License-Identifier: MIT
"""A private X server and what the benchmarks do on it: start Xvfb, find a window,
press a key through the XTEST extension (as a keyboard would: the server delivers it
to the focused window, so a terminal receives it as a typed key), and grab a window's
pixels (XGetImage), all through libX11 and libXtst by ctypes, with no process started
per key or per grab.
"""
import ctypes
import os
import subprocess

_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


def start_xvfb(width=1024, height=768):
    """A private Xvfb on a display number it chooses itself: (process, ":N")."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        raise SystemExit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def find_window(display, *search):
    """The first window `xdotool search --sync ...` finds (it waits for one)."""
    env = dict(os.environ, DISPLAY=display)
    out = subprocess.run(["xdotool", "search", "--sync", *search], env=env, check=True, capture_output=True,
                         text=True, timeout=30).stdout
    return int(out.split()[0])


def focus(display, window):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env, check=True, capture_output=True)


class Screen:
    """One connection to an X server: grabs of a window and keys pressed."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.connection = self.x.XOpenDisplay(display.encode())
        if not self.connection:
            raise SystemExit(f"cannot reach the X server {display}")

    def size(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x.XGetGeometry(self.connection, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                            ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth))
        return width.value, height.value

    def grab(self, window, width, height):
        """The window's pixels now, 4 bytes a pixel."""
        image = self.x.XGetImage(self.connection, window, 0, 0, width, height, _ALL_PLANES, _ZPIXMAP)
        if not image:
            raise SystemExit("cannot grab the window")
        # XImage: width, height, xoffset, format (4 ints), then the data pointer.
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        pixels = ctypes.string_at(data, width * height * 4)
        self.x.XFree(ctypes.c_void_p(data))
        self.x.XFree(ctypes.c_void_p(image))
        return pixels

    def press(self, name):
        """Presses and releases the key of keysym `name` ("Return", "Escape", "y")."""
        code = self.x.XKeysymToKeycode(self.connection, self.x.XStringToKeysym(name.encode()))
        if not code:
            raise SystemExit(f"no key for {name}")
        self.xtst.XTestFakeKeyEvent(self.connection, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.connection, code, 0, 0)
        self.x.XFlush(self.connection)

    def close(self):
        self.x.XCloseDisplay(ctypes.c_void_p(self.connection))
