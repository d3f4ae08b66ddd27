#!/usr/bin/env python3
"""Time from launching the program to its first visible top-level window, on the current X display.

Usage (under a virtual display):
  xvfb-run -a -s "-screen 0 1280x800x24" scripts/startup_time.py build/Talvex [runs]

Polls the X server's top-level windows every 2 ms in this one process (no helper program per
poll, so the measurement does not slow the program down) and prints each run and the median.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                            ctypes.POINTER(ctypes.c_uint)]
xlib.XFree.argtypes = [ctypes.c_void_p]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
IS_VIEWABLE = 2
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda d, e: 0)  # windows may vanish between the two calls
xlib.XSetErrorHandler(ignore_errors)


def viewable_windows(display, root):
    r, p = ctypes.c_ulong(), ctypes.c_ulong()
    children = ctypes.POINTER(ctypes.c_ulong)()
    n = ctypes.c_uint()
    if not xlib.XQueryTree(display, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n)):
        return set()
    found = set()
    attrs = XWindowAttributes()
    for i in range(n.value):
        w = children[i]
        if xlib.XGetWindowAttributes(display, w, ctypes.byref(attrs)) and attrs.map_state == IS_VIEWABLE \
                and attrs.width > 1 and attrs.height > 1:
            found.add(w)
    if children:
        xlib.XFree(children)
    return found


def one_run(program, display, root):
    before = viewable_windows(display, root)
    start = time.monotonic()
    proc = subprocess.Popen([os.path.abspath(program)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            cwd=os.path.dirname(os.path.abspath(program)))
    try:
        while time.monotonic() - start < 20:
            if viewable_windows(display, root) - before:
                return (time.monotonic() - start) * 1000.0
            time.sleep(0.002)
        return float("nan")
    finally:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        time.sleep(0.3)


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    root = xlib.XDefaultRootWindow(display)
    times = []
    for i in range(runs):
        ms = one_run(program, display, root)
        times.append(ms)
        print(f"run {i + 1}: {ms:.0f} ms")
    times.sort()
    print(f"median: {times[len(times) // 2]:.0f} ms")


if __name__ == "__main__":
    main()
