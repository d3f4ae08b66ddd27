#!/usr/bin/env python3
"""How far the reading view, the desktop subtitles and the status bar's counter trail the film.

Plays a generated film with known sentences in the real program on a virtual display, records the
screen with ffmpeg (x11grab, 50 frames a second) and finds, for every sentence, the recorded frame
where the film's own subtitle (drawn by the player from the program's subtitle file) first shows,
and the frames where the reading view's selection, the desktop subtitle and the "第N句" counter
change. The anchor is the film's subtitle: each figure is how much later the program's window
followed it (negative: early); the first sentence, which comes while the program starts to play, is
not counted. With several programs (for example before and after a change) the
runs take turns, so that the machine's load falls on all of them alike.

The film is blue with its frame number as a bar code on top, so the recording also says which
frame of the film was on the screen.

usage: sync_bench.py [--runs N] [--display :N] PROGRAM [PROGRAM ...]
  PROGRAM is a built Talvex beside its AppData (the build folder), e.g. build/Talvex.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "Zeku看电影学英语软件"
FILM = "Sync Film"
FPS = 50            # screen recording
FILM_FPS = 25
FILM_SECONDS = 66
WIDTH, HEIGHT = 1280, 800
DESKTOP_SUBTITLE_BUTTON = (1197, 75)  # the ribbon's "桌面字幕" on a 1280-pixel-wide screen


def cue_times():
    cues, t, i = [], 5000, 0
    while t + 1600 < (FILM_SECONDS - 4) * 1000:
        start = t + (i * 7919) % 400  # the sentences start anywhere in the tick's 100 ms
        cues.append((start, start + 1600))
        i += 1
        t += 2700
    return cues


def srt_time(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def make_film(folder):
    with open(os.path.join(folder, FILM + ".srt"), "w", encoding="utf-8") as f:
        for i, (s, e) in enumerate(cue_times()):
            f.write(f"{i + 1}\n{srt_time(s)} --> {srt_time(e)}\nSentence number {i + 1} is spoken here.\n"
                    f"这是第{i + 1}句话，请跟读。\n\n")
    bits = "255*mod(floor(N/pow(2,floor(X/40))),2)"
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"color=c=0x285AA0:size=640x360:rate={FILM_FPS}:duration={FILM_SECONDS}", "-vf",
                    f"format=yuv420p,geq=lum='if(lt(Y,24),{bits},lum(X,Y))':cb='if(lt(Y,12),128,cb(X,Y))'"
                    f":cr='if(lt(Y,12),128,cr(X,Y))'",
                    "-c:v", "libx264", "-preset", "veryfast", "-g", "50", "-pix_fmt", "yuv420p",
                    os.path.join(folder, FILM + ".mp4")], check=True)


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20, env=env)


def wait_for(seconds, check, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(step)
    return None


def main_window(env):
    for wid in xdotool(env, "search", "--onlyvisible", "--class", "talvex").stdout.split():
        if TITLE in xdotool(env, "getwindowname", wid).stdout:
            return wid
    return None


def lyrics_window(env):
    """The desktop subtitle window: a borderless window as wide as the screen and 300 rows high."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, env=env).stdout
    for line in tree.splitlines():
        if '"Talvex"' in line and f"{WIDTH}x300+" in line:
            return line.split()[0]
    return None


def stop(proc, sig=signal.SIGTERM):
    if proc and proc.poll() is None:
        proc.send_signal(sig)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def program_env(display, home):
    return dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                XDG_DATA_HOME=home + "/.local/share", GDK_BACKEND="x11")


def start_program(program, env, log):
    """Starts the program and waits for its main window and the delayed start-up."""
    app = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT, env=env,
                           cwd=os.path.dirname(program))
    window = wait_for(90, lambda: main_window(env), 0.2)
    if not window:
        stop(app)
        raise RuntimeError("no main window")
    time.sleep(4)  # the delayed start-up (3 s) lays out the panes
    return app, window


def drop_film(drag_source, film, env):
    """Drags the film from a small drag source onto the main window, as a learner does."""
    source = subprocess.Popen([drag_source, film], stdout=subprocess.PIPE, text=True, env=env)
    if source.stdout.readline().strip() != "ready":
        stop(source)
        raise RuntimeError("the drag source did not start")
    xdotool(env, "mousemove", "40", "40", "mousedown", "1")
    for x, y in ((48, 48), (60, 60), (200, 200), (500, 380), (640, 450), (645, 455)):
        time.sleep(0.05)
        xdotool(env, "mousemove", str(x), str(y))
    time.sleep(0.3)
    xdotool(env, "mouseup", "1")
    return source


def desktop_subtitles_saved_on(program):
    """Whether the program starts with the desktop subtitles on: its settings file beside it says so
    (line 18), before their window has anything to show."""
    path = os.path.join(os.path.dirname(os.path.abspath(program)), "AppData", "UserData", "UI.data")
    try:
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
    except OSError:
        return False
    return len(lines) >= 18 and lines[17].strip() == b"1"


def show_desktop_subtitles(env, program, move_to=None):
    """Switches the desktop subtitles on (the ribbon's button) when they are off; moves them."""
    lyrics = wait_for(10, lambda: lyrics_window(env))
    if lyrics and not desktop_subtitles_saved_on(program):
        xdotool(env, "mousemove", *map(str, DESKTOP_SUBTITLE_BUTTON), "click", "1")
    if lyrics and move_to:
        xdotool(env, "windowmove", lyrics, *map(str, move_to))
    xdotool(env, "mousemove", str(WIDTH - 5), "300")


def record_run(program, film_folder, display, frames_tool, drag_source, out_path, log):
    home = tempfile.mkdtemp(prefix="talvex-sync-home-")
    env = program_env(display, home)
    app = source = grab = reader = None
    try:
        app, window = start_program(program, env, log)
        source = drop_film(drag_source, os.path.join(film_folder, FILM + ".mp4"), env)
        # Recording starts at once: the first sentence comes 5 s into the film.
        grab = subprocess.Popen(["ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "x11grab",
                                 "-framerate", str(FPS), "-video_size", f"{WIDTH}x{HEIGHT}", "-i", display,
                                 "-fps_mode", "cfr", "-r", str(FPS), "-pix_fmt", "rgb24", "-f", "rawvideo", "-"],
                                stdout=subprocess.PIPE, env=env)
        with open(out_path, "w") as out:
            reader = subprocess.Popen([frames_tool, str(WIDTH), str(HEIGHT)], stdin=grab.stdout, stdout=out)
            grab.stdout.close()
            if not wait_for(30, lambda: FILM in (xdotool(env, "getwindowname", window).stdout or "")):
                raise RuntimeError("the film was not opened")
            # Over the ribbon, where it covers neither the film nor the reading view.
            show_desktop_subtitles(env, program, (0, -90))
            time.sleep(FILM_SECONDS - 6)
            stop(grab, signal.SIGINT)
            reader.wait(60)
    finally:
        stop(grab, signal.SIGINT)
        stop(reader)
        stop(source)
        stop(app)
        shutil.rmtree(home, ignore_errors=True)


def read_frames(path):
    frames = []
    with open(path) as f:
        for line in f:
            p = line.split()
            if len(p) < 7:
                continue
            frames.append({"n": int(p[0]), "media": int(p[1]), "sub": int(p[2]), "sel": (int(p[3]), int(p[4])),
                           "lyrics": p[5], "strips": [] if p[6] == "-" else [int(s) for s in p[6].split(",")]})
    return frames


def events_of(frames, key):
    """Frames at which a value changed to a new, non-empty one."""
    out, last = [], None
    for f in frames:
        v = f[key]
        if v != last and v not in ((-1, -1), "0"):
            out.append(f["n"])
        last = v
    return out


def analyse(frames):
    """Per sentence: the frame its subtitle shows on the film, and the delays of the three followers."""
    ms_per_frame = 1000.0 / FPS
    cues = cue_times()
    appear = []  # (recorded frame, cue index)
    for i in range(1, len(frames) - 1):
        if frames[i]["sub"] and not frames[i - 1]["sub"] and frames[i + 1]["sub"] and frames[i]["media"] >= 0:
            media_ms = frames[i]["media"] * 1000.0 / FILM_FPS
            k = min(range(len(cues)), key=lambda c: abs(cues[c][0] - media_ms))
            if abs(cues[k][0] - media_ms) < 500:
                appear.append((frames[i]["n"], k))
    # The first sentence comes while the program is still starting to play (the script is shown, the
    # lead-in is skipped, the desktop subtitles are switched on and moved): it is not counted.
    appear = [(n, k) for n, k in appear if k > 0]
    if len(appear) < 3:
        return None
    selection = events_of(frames, "sel")
    lyrics = events_of(frames, "lyrics")
    # The counter's columns of the status bar: those that change about once a sentence, near one.
    strip_events = {}
    for f in frames:
        for s in f["strips"]:
            strip_events.setdefault(s, []).append(f["n"])
    near = lambda n: any(0 <= n - a < 1500 / ms_per_frame for a, _ in appear)
    counter_strips = [s for s, ev in strip_events.items()
                      if 0.6 * len(appear) <= len(ev) <= 2.5 * len(appear) and sum(map(near, ev)) >= 0.8 * len(ev)]
    counter = sorted({n for s in counter_strips for n in strip_events[s]})
    counter = [n for i, n in enumerate(counter) if i == 0 or n - counter[i - 1] > 2]
    delays = {"reading view": [], "desktop subtitle": [], "counter": []}
    for j, (a, _) in enumerate(appear):
        lo = a - 1000 / ms_per_frame
        hi = appear[j + 1][0] - 1000 / ms_per_frame if j + 1 < len(appear) else a + 2500 / ms_per_frame
        for name, ev in (("reading view", selection), ("desktop subtitle", lyrics), ("counter", counter)):
            hits = [n for n in ev if lo <= n < hi]
            if hits:
                delays[name].append((hits[0] - a) * ms_per_frame)
    return len(appear), delays


def summary(values):
    if not values:
        return "no data"
    v = sorted(values)
    p90 = v[min(len(v) - 1, int(round(0.9 * (len(v) - 1))))]
    within = sum(1 for d in v if 0 <= d <= 100)
    early = sum(1 for d in v if d < 0)
    return (f"median {statistics.median(v):6.0f} ms  p90 {p90:6.0f}  max {v[-1]:6.0f}  min {v[0]:6.0f}  "
            f"within 100 ms {within}/{len(v)}  early {early}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--display", default=":205")
    ap.add_argument("programs", nargs="+")
    a = ap.parse_args()
    programs = [os.path.abspath(p) for p in a.programs]
    build = os.path.dirname(programs[0])
    frames_tool = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "sync_frames")
    if not os.path.exists(frames_tool):
        frames_tool = os.path.join(build, "bench", "sync_frames")
    drag_source = os.path.join(build, "tests", "tools", "talvex_drag_source")
    work = tempfile.mkdtemp(prefix="talvex-sync-")
    # -noreset: the server resets when its last client leaves; a program starting then cannot connect.
    xvfb = subprocess.Popen(["Xvfb", a.display, "-noreset", "-screen", "0", f"{WIDTH}x{HEIGHT}x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        make_film(work)
        results = {p: {"reading view": [], "desktop subtitle": [], "counter": []} for p in programs}
        cues_seen = {p: 0 for p in programs}
        for r in range(a.runs):
            for i, p in enumerate(programs):
                out = os.path.join(work, f"run{r}-{i}.frames")
                with open(os.path.join(work, f"run{r}-{i}.log"), "w") as log:
                    try:
                        record_run(p, work, a.display, frames_tool, drag_source, out, log)
                    except RuntimeError as e:
                        print(f"run {r + 1} of {p}: {e}")
                        continue
                got = analyse(read_frames(out))
                if not got:
                    print(f"run {r + 1} of {p}: the film's subtitles were not found in the recording")
                    continue
                n, delays = got
                cues_seen[p] += n
                print(f"run {r + 1} of {p}: {n} sentences; " +
                      "; ".join(f"{k} median {statistics.median(v):.0f} ms" if v else f"{k} -" for k, v in delays.items()))
                for k, v in delays.items():
                    results[p][k] += v
        print(f"\nAnchor: the frame where the film's own subtitle first shows ({FPS} frames a second recorded).")
        for p in programs:
            print(f"\n{p}: {cues_seen[p]} sentences over {a.runs} runs; delay after the anchor:")
            for k, v in results[p].items():
                print(f"  {k:17s} {summary(v)}")
        print(f"\n(recordings and logs in {work})")
    finally:
        stop(xvfb)
    return 0


if __name__ == "__main__":
    sys.exit(main())
