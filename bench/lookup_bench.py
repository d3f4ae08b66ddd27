#!/usr/bin/env python3
"""How soon a look-up shows its entry on the screen, and what the look-up costs in memory.

Plays a generated film whose one sentence is a word of the dictionary, said over and over, in the
real program on a virtual display. A learner's double click on the word in the reading view is sent
through the X server (XTest), and the screen is read every few milliseconds where the look-up popup
opens beside the pointer: the figures are the time from the double click to the popup on the screen
(its white page) and to the entry's text in it. The first look-up of the session is timed, then a
later one. The anchor is the word pane's own look-up in a session of its own: the word typed into
the pane's box, Enter, and the time to the entry's text in the pane.

Memory: the resident memory of the program and of every process it started (the web engine's
helpers among them), summed, while the film plays, before the first look-up and after both; PSS
(each shared page counted once, shared out among the processes using it) beside RSS.

With several programs (for example before and after a change) the runs take turns, so that the
machine's load falls on all of them alike. Each program runs from its own build folder (its AppData
and modules beside it).

usage: lookup_bench.py [--runs N] [--display :N] PROGRAM [PROGRAM ...]
"""
import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sync_bench as sb  # noqa: E402  (the program's start and the drop)

FILM = "Lookup Film"
WORD = "teacher"
FILM_SECONDS = 240

xlib = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xlib.XStringToKeysym.restype = ctypes.c_ulong
xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF

# Each byte of a 32-bit pixel to "w" (light), "d" (dark) or "-": a pixel is light or dark when its
# three colour bytes all are.
_LIGHT = bytes(ord("w") if v >= 225 else ord("-") for v in range(256))
_DARK = bytes(ord("d") if v <= 110 else ord("-") for v in range(256))


class Screen:
    def __init__(self, display):
        self.d = xlib.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError("no X display " + display)
        self.root = xlib.XDefaultRootWindow(self.d)

    def close(self):
        xlib.XCloseDisplay(self.d)

    def pixels(self, x, y, w, h):
        """The rectangle's pixels, 4 bytes each (blue, green, red, unused), row after row."""
        img = xlib.XGetImage(self.d, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
        if not img:
            return b""
        i = img.contents
        rows = [ctypes.string_at(i.data + r * i.bytes_per_line, w * 4) for r in range(h)]
        i.destroy_image(ctypes.cast(img, ctypes.c_void_p))
        return b"".join(rows)

    def page_state(self, rect):
        """("light", dark pixel count) of a rectangle: the share of light pixels and how many are dark."""
        data = self.pixels(*rect)
        n = len(data) // 4
        if not n:
            return 0.0, 0
        light = data.translate(_LIGHT)
        dark = data.translate(_DARK)
        light_px = sum(1 for k in range(0, len(light), 4) if light[k:k + 3] == b"www")
        dark_px = sum(1 for k in range(0, len(dark), 4) if dark[k:k + 3] == b"ddd")
        return light_px / n, dark_px

    def move(self, x, y):
        xtst.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        xlib.XSync(self.d, 0)

    def key(self, name):
        code = xlib.XKeysymToKeycode(self.d, xlib.XStringToKeysym(name.encode()))
        xtst.XTestFakeKeyEvent(self.d, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.d, code, 0, 0)
        xlib.XSync(self.d, 0)

    def double_click(self):
        for press in (1, 0, 1, 0):
            xtst.XTestFakeButtonEvent(self.d, 1, press, 0)
        xlib.XSync(self.d, 0)


def make_film(folder):
    line = " ".join([WORD] * 12)
    with open(os.path.join(folder, FILM + ".srt"), "w", encoding="utf-8") as f:
        # The word's sentence is the second: the reading view selects the first one anew at every tick.
        f.write(f"1\n{sb.srt_time(200)} --> {sb.srt_time(900)}\nHello.\n你好。\n\n")
        f.write(f"2\n{sb.srt_time(1000)} --> {sb.srt_time((FILM_SECONDS - 2) * 1000)}\n{line}\n老师\n\n")
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"color=c=0x285AA0:size=640x360:rate=25:duration={FILM_SECONDS}",
                    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                    os.path.join(folder, FILM + ".mp4")], check=True)


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo += children.get(p, [])
    return out


def memory_mib(pid):
    """(RSS, PSS) in MiB of the process and all its descendants, and how many processes they are."""
    rss = pss = 0
    procs = descendants(pid)
    for p in procs:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss / 1024, pss / 1024, len(procs)


def wait_for_page(screen, rect, start, timeout=15.0):
    """Times (s after start) at which the rectangle first shows a light page, and a light page with
    text on it; None for what did not come."""
    shown = text = None
    end = start + timeout
    while time.monotonic() < end:
        light, dark = screen.page_state(rect)
        now = time.monotonic() - start
        if light > 0.6 and shown is None:
            shown = now
        if light > 0.6 and dark >= 25:
            text = now
            if shown is None:
                shown = now
            break
        time.sleep(0.003)
    return shown, text


def find_text_row(screen, area):
    """A point on the word's text in the reading view: the first row of light pixels (the view's text)
    inside `area`, a few pixels into the line."""
    x0, y0, w, h = area
    for y in range(y0, y0 + h, 2):
        row = screen.pixels(x0, y, w, 1)
        lit = [k // 4 for k in range(0, len(row), 4) if row[k:k + 3].translate(_LIGHT) == b"www"]
        if len(lit) > 20:
            return x0 + lit[0], y
    return None


def start_with_film(program, work, display, log):
    home = tempfile.mkdtemp(prefix="talvex-lookup-home-")
    env = sb.program_env(display, home)
    build = os.path.dirname(program)
    app, window = sb.start_program(program, env, log)
    source = sb.drop_film(os.path.join(build, "tests", "tools", "talvex_drag_source"),
                          os.path.join(work, FILM + ".mp4"), env)
    if not sb.wait_for(40, lambda: FILM in (sb.xdotool(env, "getwindowname", window).stdout or "")):
        sb.stop(source)
        sb.stop(app)
        raise RuntimeError("the film was not opened")
    sb.xdotool(env, "mousemove", str(sb.WIDTH - 5), "300")
    time.sleep(4)
    return home, env, app, source


WORD_PANE_BUTTON = (45, 82)     # the ribbon's "词典窗口" on a 1280-pixel-wide screen
WORD_PANE_BOX = (950, 204)      # the pane's word box once the pane is shown
WORD_PANE_PAGE = (665, 232, 300, 40)
READING_VIEW_LINES = (646, 150, 600, 40)  # the reading view's second line (the word's sentence)


def popup_rect(x, y):
    """Where the entry's first lines show in the popup opened for a pointer at (x, y)."""
    px = x - 20 if sb.WIDTH - x >= 700 else sb.WIDTH - 720
    py = y + 20 if sb.HEIGHT - y >= 400 else y - 420
    return px + 5, py + 27, 300, 40


def popup_session(program, work, display, log):
    """The first look-up of a session and a later one: [(shown, text) ...] in ms, and the memory
    before the first and after both."""
    home, env, app, source = start_with_film(program, work, display, log)
    screen = Screen(display)
    try:
        spot = find_text_row(screen, READING_VIEW_LINES)
        if not spot:
            raise RuntimeError("the reading view shows no text")
        x, y = spot[0] + 30, spot[1] + 6
        before = memory_mib(app.pid)
        times = []
        for _ in range(2):
            screen.move(x, y)
            time.sleep(0.5)
            start = time.monotonic()
            screen.double_click()
            shown, text = wait_for_page(screen, popup_rect(x, y), start)
            times.append((shown and shown * 1000, text and text * 1000))
            time.sleep(1.5)
            # A press in the view below the popup hides it; the next look-up starts from no popup.
            screen.move(x, sb.HEIGHT - 60)
            xtst.XTestFakeButtonEvent(screen.d, 1, 1, 0)
            xtst.XTestFakeButtonEvent(screen.d, 1, 0, 0)
            xlib.XSync(screen.d, 0)
            if not sb.wait_for(10, lambda: screen.page_state(popup_rect(x, y))[0] < 0.3, 0.05):
                raise RuntimeError("the popup did not go")
            time.sleep(1)
        time.sleep(5)
        after = memory_mib(app.pid)
        return times, before, after
    finally:
        screen.close()
        sb.stop(source)
        sb.stop(app)
        shutil.rmtree(home, ignore_errors=True)


def pane_session(program, work, display, log):
    """The word pane's own look-ups: the word typed into its box, then Enter: [(shown, text) ...]."""
    home, env, app, source = start_with_film(program, work, display, log)
    screen = Screen(display)
    try:
        sb.xdotool(env, "mousemove", *map(str, WORD_PANE_BUTTON), "click", "1")
        time.sleep(3)
        times = []
        for word in (WORD, "walk"):
            sb.xdotool(env, "mousemove", *map(str, WORD_PANE_BOX), "click", "--repeat", "3", "1")
            sb.xdotool(env, "type", "--delay", "30", word)
            time.sleep(1.2)  # the completion list settles
            sb.xdotool(env, "key", "Escape")
            time.sleep(0.5)
            before = screen.page_state(WORD_PANE_PAGE)
            start = time.monotonic()
            screen.key("Return")
            shown, text = wait_for_page_change(screen, WORD_PANE_PAGE, start, before)
            times.append((shown and shown * 1000, text and text * 1000))
            time.sleep(2)
        return times
    finally:
        screen.close()
        sb.stop(source)
        sb.stop(app)
        shutil.rmtree(home, ignore_errors=True)


def wait_for_page_change(screen, rect, start, before, timeout=15.0):
    """Like wait_for_page, for a place that may show a page already: text that differs from before."""
    end = start + timeout
    while time.monotonic() < end:
        light, dark = screen.page_state(rect)
        if light > 0.6 and dark >= 25 and (light, dark) != before:
            now = time.monotonic() - start
            return now, now
        time.sleep(0.003)
    return None, None


def startup_ms(program, display, runs):
    env = dict(os.environ, DISPLAY=display, LD_LIBRARY_PATH=os.path.dirname(program))
    out = subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                                                       "startup_time.py"), program, str(runs)],
                         capture_output=True, text=True, env=env).stdout
    return [float(l.split()[2]) for l in out.splitlines() if l.startswith("run ")]


def fmt(values):
    v = [x for x in values if x is not None]
    if not v:
        return "none"
    return f"median {statistics.median(v):5.0f}  min {min(v):5.0f}  max {max(v):5.0f}  ({len(v)} of {len(values)})"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--startup-runs", type=int, default=7)
    ap.add_argument("--display", default=":206")
    ap.add_argument("programs", nargs="+")
    a = ap.parse_args()
    programs = [os.path.abspath(p) for p in a.programs]
    work = tempfile.mkdtemp(prefix="talvex-lookup-")
    xvfb = subprocess.Popen(["Xvfb", a.display, "-noreset", "-screen", "0", f"{sb.WIDTH}x{sb.HEIGHT}x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Each program finds its own modules beside it, whatever search path it was built with.
    old_env = sb.program_env
    sb.program_env = lambda display, home: dict(old_env(display, home), LD_LIBRARY_PATH=os.path.dirname(program[0]))
    program = [None]
    results = {p: {"first": [], "later": [], "pane first": [], "pane later": [], "before": [], "after": [],
                   "startup": []} for p in programs}
    try:
        time.sleep(1)
        make_film(work)
        for r in range(a.runs):
            for i, p in enumerate(programs):
                program[0] = p
                with open(os.path.join(work, f"run{r}-{i}.log"), "w") as log:
                    try:
                        times, before, after = popup_session(p, work, a.display, log)
                        pane = pane_session(p, work, a.display, log)
                    except RuntimeError as e:
                        print(f"run {r + 1} of {p}: {e}")
                        continue
                res = results[p]
                res["first"].append(times[0])
                res["later"].append(times[1])
                res["pane first"].append(pane[0])
                res["pane later"].append(pane[1])
                res["before"].append(before)
                res["after"].append(after)
                print(f"run {r + 1} of {p}: popup first {times[0]}, later {times[1]}; pane {pane}; "
                      f"memory {before} -> {after}", flush=True)
        for p in programs:
            results[p]["startup"] = startup_ms(p, a.display, a.startup_runs)
        print("\nTimes in ms from the double click (popup) or Enter (word pane) to the page on the screen "
              "and to the entry's text in it:")
        for p in programs:
            res = results[p]
            print(f"\n{p}")
            for k in ("first", "later", "pane first", "pane later"):
                name = {"first": "popup, first look-up", "later": "popup, a later one",
                        "pane first": "word pane (anchor), first", "pane later": "word pane (anchor), later"}[k]
                print(f"  {name:27s} shown: {fmt([t[0] for t in res[k]])}")
                print(f"  {'':27s} text:  {fmt([t[1] for t in res[k]])}")
            for k, name in (("before", "before the first look-up"), ("after", "after two look-ups")):
                if res[k]:
                    print(f"  memory {name:25s} RSS {statistics.median(m[0] for m in res[k]):6.1f} MiB  "
                          f"PSS {statistics.median(m[1] for m in res[k]):6.1f} MiB  "
                          f"processes {max(m[2] for m in res[k])}")
            print(f"  start-up to the first window   {fmt(res['startup'])}")
        print(f"\n(logs in {work})")
    finally:
        sb.stop(xvfb)
    return 0


if __name__ == "__main__":
    sys.exit(main())
