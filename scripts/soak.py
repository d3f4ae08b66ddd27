#!/usr/bin/env python3
"""A seeded input soak of the whole program on a virtual display, run by hand (not by CI).

    scripts/soak.py run --seed 7 [--actions 700] [--display :170] [--openbox] [--build build] [--out DIR]
    scripts/soak.py replay DIR/sequence.log [--until SECONDS] [--display :170] [--openbox] [--out DIR2]

`run` starts a fresh copy of the build's program (its own program folder and home under DIR) on a
1600x900 Xvfb screen (started on DISPLAY when none answers there; with --openbox under that window
manager), then sends ACTIONS random steps drawn from SEED: clicks, double and right clicks, wheel
turns, keys, real file drops of three films and an MP3, seek-bar drags, ribbon category, pane-list and
view-mode changes, and close requests to the program's other windows (Alt+F4 under the window
manager, WM_DELETE_WINDOW without one). Each step goes to DIR/sequence.log as "seconds action args"
(seconds since the program started), so a run can be replayed with its timing; HEALTH lines record the
checks. Health is checked all along and at the end:
  - the process is alive (it runs with core dumps on; a death gives a gdb backtrace in DIR),
  - the window answers: a _NET_WM_PING round trip through the program's event loop, sent twice a
    second all along; an answer after 3 s is a freeze, none for 60 s a hang (backtrace of the live
    process),
  - no notice that a film is unplayable (every film the soak uses plays),
  - the window title names the film that the player has open and whose script the reading view shows
    (a difference that lasts is a defect; a passing one while a film opens is not),
  - at the end a close request closes the program and the settings file is written.
The program is asked for a small snapshot of its window (TALVEX_STATE_FILE) that gives the status
bar's texts, the open film and script and the notices shown. The films are made once with ffmpeg in
--films (default /tmp/talvex-soak-films). Exit status 0 when no defect was found.
"""
import argparse, threading, ctypes, ctypes.util, json, os, random, re, resource, select, shutil, signal, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
W, H = 1600, 900
UNPLAYABLE = "无法播放这个媒体文件：文件是空的、已损坏或格式不受支持。"
MEDIA_EXT = (".mp4", ".mp3", ".mkv", ".avi", ".wav", ".flv", ".mov", ".wmv", ".m4a")
FILMS = ["filmA.mp4", "filmB.mp4", "filmC.mp4", "song.mp3"]
# A lasting difference between the title and the film shown; opening a film takes a moment.
MISMATCH_SECONDS = 6.0
HANG_SECONDS = 60.0
# The window is pinged all along; an answer that takes this long is a freeze (a busy machine gives
# a few hundred milliseconds at most).
FREEZE_MS = 3000
SLOW_MS = 1000

# Places in the main window's client area (x, y from its top left corner at 1600x900).
TABS = {"主页": (66, 13), "播放列表": (122, 13), "口语练习": (190, 13), "人机对话": (258, 13), "配置": (313, 13)}
PANES = {"播放列表": (40, 62), "词典窗口": (40, 81), "播放器": (40, 101)}
MODES = {"字幕模式": (334, 85), "段落模式": (400, 62), "英汉对照": (400, 81), "词汇注释": (400, 101)}
SWITCHES = {"桌面字幕": (1197, 85), "启用点读": (660, 85), "点读后暂停": (735, 62), "点读后继续播放": (740, 81),
            "鼠标取词": (735, 101), "开始复读": (960, 62), "中英双语": (1385, 62), "英文字幕": (1385, 81),
            "中文字幕": (1385, 101), "字幕": (285, 81), "快进100毫秒": (135, 62), "延迟100毫秒": (135, 81)}
STATUS_Y = 882  # the status bar's row (seek bar, play buttons) on a bare display
BAR = {"打开": (90, STATUS_Y), "列表": (115, STATUS_Y), "播放": (142, STATUS_Y), "暂停": (158, STATUS_Y),
       "停止": (176, STATUS_Y)}
SEEK_X = (312, 488)
KEYS = ["space"] * 6 + ["Up", "Down", "Left", "Right", "Page_Up", "Page_Down", "Home", "End", "Return",
        "Escape", "Escape", "Tab", "BackSpace", "Delete", "minus", "plus", "F1", "F5", "ctrl+z", "ctrl+c",
        "ctrl+a", "ctrl+s", "e", "a", "ctrl+f"] + [str(d) for d in range(10)]


# ---- X: a ping through the program's event loop and close requests, with Xlib through ctypes ----
class XEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XUnion(ctypes.Union):
    _fields_ = [("xclient", XEvent), ("pad", ctypes.c_long * 24)]


class X:
    def __init__(self, display, first_stamp=1000):
        self.x = x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(ctypes.cast(self._handler, ctypes.c_void_p))
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise SystemExit(f"cannot open display {display}")
        self.root = x.XDefaultRootWindow(self.d)
        self.protocols = x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        self.ping_atom = x.XInternAtom(self.d, b"_NET_WM_PING", 0)
        self.delete_atom = x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        x.XSelectInput(self.d, self.root, 1 << 19)  # SubstructureNotifyMask: the answer comes to the root
        self.stamp = first_stamp  # each connection its own numbers: both see every answer

    def _send(self, win, atom, stamp, to=None, mask=0):
        ev = XUnion()
        ev.xclient.type = 33
        ev.xclient.send_event = 1
        ev.xclient.display = self.d
        ev.xclient.window = win
        ev.xclient.message_type = self.protocols
        ev.xclient.format = 32
        ev.xclient.l[0] = atom
        ev.xclient.l[1] = stamp
        ev.xclient.l[2] = win
        self.x.XSendEvent(self.d, to or win, 0, mask, ctypes.byref(ev))
        self.x.XFlush(self.d)

    def close(self, win):
        self._send(win, self.delete_atom, 0)

    def ping(self, win, timeout):
        """Milliseconds until the program's event loop answers a _NET_WM_PING, or None."""
        self.stamp += 1
        stamp = self.stamp
        t0 = time.time()
        self._send(win, self.ping_atom, stamp)
        fd = self.x.XConnectionNumber(self.d)
        ev = XUnion()
        while True:
            while self.x.XPending(self.d):
                self.x.XNextEvent(self.d, ctypes.byref(ev))
                c = ev.xclient
                if c.type == 33 and c.message_type == self.protocols and c.l[0] == self.ping_atom and c.l[1] == stamp:
                    return int((time.time() - t0) * 1000)
            left = t0 + timeout - time.time()
            if left <= 0:
                return None
            select.select([fd], [], [], min(left, 0.2))


def crashing_frames(backtrace):
    """The frames of the thread that crashed, shortened to their function and place."""
    m = re.search(r"\[Current thread is (\d+)", backtrace)
    block = backtrace
    if m:
        start = backtrace.find(f"\nThread {m.group(1)} (")
        if start >= 0:
            end = backtrace.find("\nThread ", start + 1)
            block = backtrace[start:end if end >= 0 else None]
    frames = []
    for line in block.splitlines():
        if line.startswith("#"):
            line = re.sub(r"^#\d+\s+(0x[0-9a-f]+ in )?", "", line)
            line = re.sub(r"\s*\(.*?\)\s*(\(.*\))?\s*(at|from)\s+", " at ", line, count=1)
            frames.append(line.strip())
    return frames


# ---- The soak ----
class Soak:
    def __init__(self, args, out):
        self.args = args
        self.out = out
        self.display = args.display
        self.env = dict(os.environ, DISPLAY=self.display)
        self.log = open(os.path.join(out, "sequence.log"), "w", encoding="utf-8")
        self.t0 = time.time()
        self.prog = None
        self.pid = None
        self.win = None
        self.origin = (0, 0)
        self.defects = []
        self.notices_seen = 0
        self.mismatch_since = None
        self.mismatch_reported = False
        self.started = []  # processes this soak started (Xvfb, openbox)
        self.lock = threading.RLock()
        self.last_action = ""
        self.watching = False
        self.slowest_ms = 0
        self.lasting = {}  # steps for which each other window has been on the screen
        # Windows that may stay up all along: the desktop subtitles and the look-up popup.
        self.resident = {"Talvex", ""}

    # -- logging and shell --
    def now(self):
        return time.time() - self.t0

    def write(self, line, at=None):
        t = self.now() if at is None else at
        text = f"{t:8.2f} {line}"
        with self.lock:
            self.log.write(text + "\n")
            self.log.flush()
            if not line.startswith(("SLOW", "FREEZE", "DEFECT", "HEALTH", "NOTICE")):
                self.last_action = text.strip()
        if self.args.verbose or not re.match(r"\s*[\d.]+ (click|dblclick|key|drag|wait) ", text + " "):
            print(text, flush=True)

    def sh(self, args, t=30):
        try:
            return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=t).stdout
        except subprocess.TimeoutExpired:
            return ""

    def defect(self, kind, detail):
        self.defects.append((kind, detail))
        self.write(f"DEFECT {kind} {detail}")
        self.sh(["import", "-window", "root", os.path.join(self.out, f"defect{len(self.defects)}.png")])

    # -- display, window manager, films, program folder --
    def start_display(self):
        if subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode != 0:
            self.started.append(subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{W}x{H}x24", "-ac"],
                                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            for _ in range(100):
                if subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0:
                    break
                time.sleep(0.1)
        if self.args.openbox:
            self.started.append(subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.DEVNULL))
            time.sleep(1.5)
        self.x = X(self.display)

    def make_films(self):
        films = self.args.films
        os.makedirs(films, exist_ok=True)
        video = ["-f", "lavfi", "-i", f"testsrc2=size=1280x720:rate=25", "-f", "lavfi", "-i", "sine=frequency=440",
                 "-t", "60", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac"]
        for name in FILMS:
            path = os.path.join(films, name)
            if os.path.exists(path):
                continue
            args = video if name.endswith(".mp4") else ["-f", "lavfi", "-i", "sine=frequency=330", "-t", "60",
                                                         "-c:a", "libmp3lame"]
            subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y"] + args + [path + ".part.mp4"
                            if name.endswith(".mp4") else path + ".part.mp3"], check=True)
            os.rename(path + (".part.mp4" if name.endswith(".mp4") else ".part.mp3"), path)
        def stamp(ms):
            return f"{ms // 3600000:02d}:{ms // 60000 % 60:02d}:{ms // 1000 % 60:02d},{ms % 1000:03d}"
        a = [f"{i}\n{stamp(200 + 1180 * (i - 1))} --> {stamp(1200 + 1180 * (i - 1))}\n"
             f"The quick brown fox jumps over the lazy dog number {i}\n敏捷的棕色狐狸跳过了懒狗 第{i}句\n" for i in range(1, 51)]
        b = [f"{i}\n{stamp(300 + 2300 * (i - 1))} --> {stamp(2300 + 2300 * (i - 1))}\n"
             f"English only sentence {i}: I'm going to the market tomorrow morning\n" for i in range(1, 26)]
        for name, cues in (("filmA.srt", a), ("filmB.srt", b)):
            with open(os.path.join(films, name), "w", encoding="utf-8") as f:
                f.write("\n".join(cues))
        self.expected_sentences = {"filmA": 50, "filmB": 25, "filmC": 0, "song": 0}

    def make_program_folder(self):
        build = self.args.build
        self.app = os.path.join(self.out, "app")
        self.home = os.path.join(self.out, "home")
        for d in (self.app, self.home):
            shutil.rmtree(d, ignore_errors=True)
        os.makedirs(self.home)
        os.makedirs(self.app)
        for name in ("Talvex", "talvex_web.so", "talvex_pdf.so", "Help.pdf"):
            if os.path.exists(os.path.join(build, name)):
                shutil.copy2(os.path.join(build, name), self.app)
        for name in ("AppData", "CacheFolder", "res"):
            shutil.copytree(os.path.join(build, name), os.path.join(self.app, name), symlinks=True)
        self.state_file = os.path.join(self.out, "state.txt")
        self.settings = os.path.join(self.app, "AppData", "UserData", "UI.data")

    # -- the program --
    def start_program(self):
        def limits():
            resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
            os.setpgrp()
        env = dict(self.env, HOME=self.home, TALVEX_STATE_FILE=self.state_file)
        self.prog = subprocess.Popen([os.path.join(self.app, "Talvex")], cwd=self.app, env=env, preexec_fn=limits,
                                     stdout=open(os.path.join(self.out, "program.log"), "w"), stderr=subprocess.STDOUT)
        self.pid = self.prog.pid
        for _ in range(600):
            ids = self.sh(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)]).split()
            named = [i for i in ids if "Zeku" in self.sh(["xdotool", "getwindowname", i])]
            if named:
                self.win = named[0]
                break
            if self.prog.poll() is not None:
                break
            time.sleep(0.1)
        self.write(f"START pid {self.pid} win {self.win}")
        if self.win is None:
            return False
        # Under a window manager the client area lies below the title bar.
        geo = self.sh(["xdotool", "getwindowgeometry", "--shell", self.win])
        vals = dict(l.split("=", 1) for l in geo.split() if "=" in l)
        self.origin = (int(vals.get("X", 0)), int(vals.get("Y", 0))) if self.args.openbox else (0, 0)
        return True

    def watch(self):
        """Pings the window twice a second on a connection of its own, for as long as the soak runs."""
        x = X(self.display, 1 << 24)
        while self.watching and self.alive():
            before = self.last_action
            t = time.time()
            sent = self.now()
            ms = x.ping(int(self.win), HANG_SECONDS)
            if not self.watching:
                break
            if ms is None:
                continue  # the checks of the main loop call that a hang
            self.slowest_ms = max(self.slowest_ms, ms)
            if ms >= SLOW_MS:
                self.write(f"{'FREEZE' if ms >= FREEZE_MS else 'SLOW'} window answered after {ms}ms "
                           f"(pinged at {sent:.2f}s; last step '{before}')")
                if ms >= FREEZE_MS:
                    with self.lock:
                        self.defects.append(("freeze", f"{ms}ms after '{before}'"))
            time.sleep(max(0.0, 0.5 - (time.time() - t)))

    def start_watch(self):
        self.watching = True
        threading.Thread(target=self.watch, daemon=True).start()

    def alive(self):
        return self.prog.poll() is None

    def read_state(self):
        state = {"notices": []}
        try:
            with open(self.state_file, encoding="utf-8", errors="replace") as f:
                for line in f:
                    parts = line.rstrip("\n").split("\t")
                    if parts[0] == "notice" and len(parts) >= 3:
                        state["notices"].append((int(parts[1]), parts[2]))
                    elif len(parts) >= 2:
                        state[parts[0]] = parts[1]
        except OSError:
            pass
        return state

    def open_media(self):
        names = set()
        try:
            for fd in os.listdir(f"/proc/{self.pid}/fd"):
                try:
                    target = os.readlink(f"/proc/{self.pid}/fd/{fd}")
                except OSError:
                    continue
                if target.lower().endswith(MEDIA_EXT):
                    names.add(os.path.basename(target))
        except OSError:
            pass
        return sorted(names)

    def windows(self):
        """The program's windows on the screen (not the 1x1 helpers placed outside it), with their titles."""
        out = []
        for w in self.sh(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)]).split():
            g = dict(l.split("=", 1) for l in self.sh(["xdotool", "getwindowgeometry", "--shell", w]).split()
                     if "=" in l)
            try:
                x, y, width, height = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
            except (KeyError, ValueError):
                continue
            if width <= 1 or height <= 1 or x + width <= 0 or y + height <= 0 or x >= W or y >= H:
                continue
            out.append((w, self.sh(["xdotool", "getwindowname", w]).strip()))
        return out

    # -- checks --
    def check(self, label=None):
        """Notices, title against film and script; with a label a HEALTH line as well."""
        if not self.alive():
            return False
        st = self.read_state()
        for number, text in st["notices"]:
            if number > self.notices_seen:
                self.notices_seen = number
                self.write(f"NOTICE {number} {text}")
                if UNPLAYABLE in text:
                    self.defect("wrong-notice", f"'{text}' title={st.get('title', '')} media={st.get('media', '')} "
                                f"open={self.open_media()}")
        title = st.get("title", "")
        titled = title.split(" - ")[0] if " - " in title else ""
        shown = self.open_media()
        script = os.path.splitext(os.path.basename(st.get("script", "")))[0]
        stem = os.path.splitext(titled)[0]
        wrong = []
        if titled and shown and titled not in shown:
            wrong.append(f"player has {shown}")
        if titled and script in self.expected_sentences and script != stem:
            wrong.append(f"reading view has {script}")
        # The status bar says a film plays while the player holds no film.
        if st.get("state") == "播放中" and not shown and titled:
            wrong.append("status bar says 播放中 with no film open")
        if wrong:
            if self.mismatch_since is None:
                self.mismatch_since = self.now()
            elif self.now() - self.mismatch_since > MISMATCH_SECONDS and not self.mismatch_reported:
                self.mismatch_reported = True
                kind = "untrue-status" if all("播放中" in w for w in wrong) else "film-under-other-title"
                self.defect(kind, f"title '{titled}' for {self.now() - self.mismatch_since:.1f}s: "
                            f"{'; '.join(wrong)} counter={st.get('counter', '')} media={st.get('media', '')}")
        else:
            self.mismatch_since = None
            self.mismatch_reported = False
        if label:
            ping = self.x.ping(int(self.win), 10)
            t = time.time()
            self.sh(["xprop", "-id", self.win, "WM_NAME"])
            xprop = int((time.time() - t) * 1000)
            names = [n for _, n in self.windows()]
            self.write(f"HEALTH {label} alive=True ping={ping if ping is not None else 'none'} xprop={xprop}ms "
                       f"windows={json.dumps(names, ensure_ascii=False)} status={st.get('state', '')} "
                       f"{st.get('time', '')} | {st.get('counter', '')} title={titled or '-'} "
                       f"script={script or '-'} open={shown}")
            if ping is None:
                return self.hang()
        return True

    def answering(self, limit):
        return self.x.ping(int(self.win), limit) is not None

    def hang(self):
        waited = time.time()
        while time.time() - waited < HANG_SECONDS:
            if not self.alive():
                return False
            if self.answering(5):
                self.write(f"SLOW window answered after {time.time() - waited + 10:.0f}s")
                return True
        self.sh(["import", "-window", "root", os.path.join(self.out, "hang.png")])
        bt = self.sh(["gdb", "-p", str(self.pid), "-batch", "-ex", "thread apply all bt"], t=180)
        with open(os.path.join(self.out, "hang-backtrace.txt"), "w") as f:
            f.write(bt)
        self.defect("hang", f"no answer to a ping for {HANG_SECONDS + 10:.0f}s; backtrace in hang-backtrace.txt")
        return False

    def death(self):
        rc = self.prog.returncode
        core = next((os.path.join(self.app, n) for n in os.listdir(self.app) if n == "core" or n.startswith("core.")), None)
        bt = ""
        if core:
            bt = self.sh(["gdb", "-batch", "-ex", "thread apply all bt", os.path.join(self.app, "Talvex"), core], t=300)
            with open(os.path.join(self.out, "crash-backtrace.txt"), "w") as f:
                f.write(bt)
            os.remove(core)
        self.defect("died", f"rc={rc} core={'yes' if core else 'no'} " + " / ".join(crashing_frames(bt)[:8]))

    # -- actions (absolute screen places, as logged) --
    def do(self, a):
        if a[0] == "click":
            self.sh(["xdotool", "mousemove", a[1], a[2], "click", a[3]])
        elif a[0] == "dblclick":
            self.sh(["xdotool", "mousemove", a[1], a[2], "click", "--repeat", "2", "--delay", "70", "1"])
        elif a[0] == "key":
            self.sh(["xdotool", "key", a[1]])
        elif a[0] == "drop":
            self.drop([f.replace("FILMS/", self.args.films.rstrip("/") + "/") for f in a[1:]])
        elif a[0] == "drag":
            x0, x1 = int(a[1]), int(a[2])
            y = a[3] if len(a) > 3 else str(STATUS_Y)
            self.sh(["xdotool", "mousemove", str(x0), y, "mousedown", "1", "mousemove", str((x0 + x1) // 2), y,
                     "mousemove", str(x1), y, "mouseup", "1"])
        elif a[0] == "close":
            name = " ".join(a[1:])
            for w, n in self.windows():
                if w != self.win and n == name:
                    self.close_window(w)
                    break
        elif a[0] == "wait":
            pass

    def drop(self, paths):
        """A real X drag of the files from the tests' drag source to the middle of the main window."""
        src = subprocess.Popen([self.args.drag_source] + paths, stdout=subprocess.PIPE, text=True, env=self.env)
        try:
            if not select.select([src.stdout], [], [], 20)[0] or src.stdout.readline().strip() != "ready":
                self.write("DROPPED failed: the drag source did not start")
                return
            ids = []
            for _ in range(50):
                ids = self.sh(["xdotool", "search", "--onlyvisible", "--pid", str(src.pid)]).split()
                if ids:
                    break
                time.sleep(0.1)
            if not ids:
                self.write("DROPPED failed: no drag source window")
                return
            g = dict(l.split("=", 1) for l in self.sh(["xdotool", "getwindowgeometry", "--shell", ids[0]]).split()
                     if "=" in l)
            sx, sy = int(g["X"]) + 20, int(g["Y"]) + 20
            g = dict(l.split("=", 1) for l in self.sh(["xdotool", "getwindowgeometry", "--shell", self.win]).split()
                     if "=" in l)
            tx, ty = int(g["X"]) + int(g["WIDTH"]) // 2, int(g["Y"]) + int(g["HEIGHT"]) // 2
            time.sleep(0.1)
            self.sh(["xdotool", "mousemove", str(sx), str(sy), "mousedown", "1"])
            for k in range(1, 11):
                time.sleep(0.04)
                self.sh(["xdotool", "mousemove", str(sx + (tx - sx) * k // 10), str(sy + (ty - sy) * k // 10)])
            time.sleep(0.3)
            self.sh(["xdotool", "mouseup", "1"])
            self.write("DROPPED " + ("accepted" if src.wait(10) == 0 else "refused"))
        except (subprocess.TimeoutExpired, KeyError, ValueError) as e:
            self.write(f"DROPPED failed: {e!r}")
        finally:
            if src.poll() is None:
                src.kill()
                src.wait()

    def close_window(self, w):
        if self.args.openbox:
            self.sh(["xdotool", "windowactivate", "--sync", w], t=5)
            self.sh(["xdotool", "key", "--window", w, "alt+F4"])
        else:
            self.x.close(int(w))

    # -- drawing the next step --
    def at(self, place):
        return self.origin[0] + place[0], self.origin[1] + place[1]

    def next_actions(self, r):
        """One step: a list of logged actions (a pane-list change is a right click and keys)."""
        ox, oy = self.origin
        p = r.random()
        # A window other than the main one that stays for many steps (a modal dialog holds the whole
        # program) gets a close request, as a learner would give it.
        present = {n for w, n in self.windows() if w != self.win}
        self.lasting = {n: self.lasting.get(n, 0) + 1 for n in present}
        for n, steps in self.lasting.items():
            if steps > 25 and n not in self.resident:
                self.lasting[n] = 0
                return [f"close {n}"]
        if p < 0.015:
            x, y = self.at(SWITCHES["桌面字幕"])
            return [f"click {x} {y} 1"]
        if p < 0.40:
            while True:
                x, y = r.randrange(0, W), r.randrange(oy, H)
                if not (x - ox < 45 and y - oy < 26):  # the application button, whose menu ends the program
                    break
            button = r.choices(["1", "3", "4", "5"], [14, 3, 1, 1])[0]
            return [f"click {x} {y} {button}"]
        if p < 0.48:
            return [f"dblclick {r.randrange(0, W)} {r.randrange(oy + 26, H)}"]
        if p < 0.66:
            return [f"key {r.choice(KEYS)}"]
        if p < 0.72:
            x, y = self.at(r.choice(list(TABS.values())))
            return [f"click {x} {y} 1"]
        if p < 0.76:
            x, y = self.at(r.choice(list(PANES.values())))
            return [f"click {x} {y} 1"]
        if p < 0.78:
            # The pane list: a right click on the ribbon's tab row, then an item of its menu.
            x, y = self.at((r.randrange(400, 1500), 13))
            return [f"click {x} {y} 3"] + ["key Down"] * r.randrange(1, 6) + ["key Return"]
        if p < 0.81:
            x, y = self.at(r.choice(list(MODES.values())))
            return [f"click {x} {y} 1"]
        if p < 0.84:
            x, y = self.at(r.choice(list(SWITCHES.values())))
            return [f"click {x} {y} 1"]
        if p < 0.87:
            x, y = self.at(r.choice(list(BAR.values())))
            return [f"click {x} {y} 1"]
        if p < 0.905:
            x0, x1 = (self.origin[0] + r.randrange(*SEEK_X) for _ in range(2))
            y = self.origin[1] + STATUS_Y
            return [f"drag {x0} {x1}" + ("" if y == STATUS_Y else f" {y}")]
        if p < 0.945:
            kind = r.random()
            if kind < 0.25:
                # Several films at once: a play queue that Up, Down and a film's end go through.
                return ["drop " + " ".join(f"FILMS/{f}" for f in r.sample(FILMS, r.randrange(2, 5)))]
            if kind < 0.45:
                # Drops in a row, each while the one before is still opening.
                return [f"drop FILMS/{r.choice(FILMS)}" for _ in range(r.randrange(2, 4))]
            return [f"drop FILMS/{r.choice(FILMS)}"]
        if p < 0.975:
            others = [n for w, n in self.windows() if w != self.win and n not in self.args.keep]
            if others:
                return [f"close {r.choice(others)}"]
            return ["key Escape"]
        return [f"wait {r.uniform(0.5, 3.0):.1f}"]

    # -- the run --
    def run(self):
        r = random.Random(self.args.seed)
        self.write(f"MONKEY seed {self.args.seed} n {self.args.actions}" + (" openbox" if self.args.openbox else ""))
        if not self.start_program():
            self.defect("no-window", "the program showed no window")
            return self.finish(closed=False)
        time.sleep(4)
        self.start_watch()
        ok = self.check("start")
        done = 0
        while ok and done < self.args.actions:
            steps = self.next_actions(r)
            for step in steps:
                if step.startswith("wait"):
                    self.write("wait")
                    time.sleep(float(step.split()[1]))
                    continue
                self.write(step)
                self.do(step.split())
                time.sleep(r.uniform(0.05, 0.25))
            if steps[0].startswith("drop"):
                time.sleep(r.uniform(0.2, 5.0))
            done += 1
            ok = self.check(f"monkey-{done}" if done % 50 == 0 else None)
        return self.finish(closed=ok)

    def replay(self):
        lines = open(self.args.log, encoding="utf-8").read().splitlines()
        head = next((l for l in lines if " MONKEY " in l), "")
        self.write(f"REPLAY {self.args.log} ({head.strip()})")
        if not self.start_program():
            self.defect("no-window", "the program showed no window")
            return self.finish(closed=False)
        self.t0 = time.time()
        self.start_watch()
        shots = sorted(float(x) for x in self.args.shots.split(",")) if self.args.shots else []
        ok = True
        for line in lines:
            p = line.split()
            if len(p) < 2 or not re.match(r"^[\d.]+$", p[0]):
                continue
            t, a = float(p[0]), p[1:]
            if t > self.args.until:
                break
            while shots and t >= shots[0]:
                self.sh(["import", "-window", "root", os.path.join(self.out, f"at_{shots.pop(0):.0f}.png")])
            if a[0] not in ("click", "dblclick", "key", "drop", "drag", "close", "HEALTH"):
                continue
            wait = self.t0 + t - time.time()
            if wait > 0:
                time.sleep(wait)
            if a[0] == "HEALTH":
                ok = self.check(a[1])
            else:
                self.write(" ".join(a))
                self.do(a)
                ok = self.check()
            if not ok:
                break
        return self.finish(closed=ok)

    def finish(self, closed):
        self.watching = False
        if self.slowest_ms:
            self.write(f"SLOWEST answer {self.slowest_ms}ms")
        if self.prog and self.alive() and closed:
            self.check("end")
            self.sh(["import", "-window", "root", os.path.join(self.out, "end.png")])
            before = os.stat(self.settings).st_mtime_ns if os.path.exists(self.settings) else 0
            # A menu left open holds the pointer and keyboard: a learner closes it before the window.
            for _ in range(2):
                self.write("key Escape")
                self.do(["key", "Escape"])
                time.sleep(0.3)
            self.write("CLOSE after-monkey")
            self.x.close(int(self.win))
            t = time.time()
            try:
                try:
                    self.prog.wait(10)
                except subprocess.TimeoutExpired:
                    # A modal dialog left open holds the main window's close: answer the other windows
                    # first, as a learner would, then ask again.
                    others = [(w, n) for w, n in self.windows() if w != self.win]
                    self.write(f"NOTE main window still open 10s after a close request; other windows "
                               f"{json.dumps([n for _, n in others], ensure_ascii=False)}")
                    for w, n in others:
                        self.write(f"close {n}")
                        self.close_window(w)
                        time.sleep(1)
                    if self.alive():
                        self.write("CLOSE after-dialogs")
                        self.x.close(int(self.win))
                    self.prog.wait(HANG_SECONDS)
                self.write(f"EXIT after-monkey rc={self.prog.returncode} after {int((time.time() - t) * 1000)}ms")
                after = os.stat(self.settings).st_mtime_ns if os.path.exists(self.settings) else 0
                if self.prog.returncode != 0:
                    self.death()
                elif after <= before:
                    self.defect("settings-not-written", f"{self.settings} unchanged by the close")
            except subprocess.TimeoutExpired:
                others = [n for w, n in self.windows() if w != self.win]
                self.defect("close-refused", f"still running {HANG_SECONDS:.0f}s after a close request; other windows "
                            f"{json.dumps(others, ensure_ascii=False)}")
                if not self.answering(5):
                    self.hang()
        elif self.prog and not self.alive():
            self.death()
        if self.prog and self.alive():
            self.prog.kill()
            self.prog.wait()
        for p in reversed(self.started):
            p.terminate()
            p.wait()
        result = "ok" if not self.defects else ",".join(sorted({k for k, _ in self.defects}))
        self.write(f"RESULT {result} rc {self.prog.returncode if self.prog else '-'} seconds {self.now():.0f}")
        return 0 if not self.defects else 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("mode", choices=["run", "replay"])
    ap.add_argument("log", nargs="?", help="replay: a sequence.log")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--actions", type=int, default=700)
    ap.add_argument("--until", type=float, default=1e9, help="replay: stop at this second of the log")
    ap.add_argument("--shots", default="", help="replay: seconds of the log at which to take a screenshot, a,b,c")
    ap.add_argument("--display", default=":170")
    ap.add_argument("--openbox", action="store_true", help="run under the openbox window manager")
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--films", default="/tmp/talvex-soak-films")
    ap.add_argument("--out", default=None)
    ap.add_argument("--drag-source", default=None, help="default: BUILD/tests/tools/talvex_drag_source")
    ap.add_argument("--keep", action="append", default=[], metavar="TITLE",
                    help="send no close request to windows of this title ('' for untitled ones), to look past a "
                         "known fault")
    ap.add_argument("--verbose", action="store_true", help="print every step, not only checks and findings")
    args = ap.parse_args()
    if args.mode == "replay" and not args.log:
        ap.error("replay needs a sequence.log")
    args.build = os.path.abspath(args.build)
    args.drag_source = args.drag_source or os.path.join(args.build, "tests", "tools", "talvex_drag_source")
    out = os.path.abspath(args.out or f"/tmp/talvex-soak-{args.mode}-{args.seed}")
    os.makedirs(out, exist_ok=True)
    soak = Soak(args, out)
    soak.make_films()
    soak.make_program_folder()
    soak.start_display()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    try:
        rc = soak.run() if args.mode == "run" else soak.replay()
    finally:
        if soak.prog and soak.prog.poll() is None:
            soak.prog.kill()
        for p in soak.started:
            if p.poll() is None:
                p.terminate()
    sys.exit(rc)


if __name__ == "__main__":
    main()
