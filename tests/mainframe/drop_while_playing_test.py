#!/usr/bin/env python3
"""Films dragged onto the main window while another film plays are each opened.

Runs on an X display (xvfb-run). The program starts as a new user's would; two copies of the
sample film (under two names) are dropped in turn with real X drags from a small drag source, on
the middle of the window and on the video, each while the one before it plays. Every drop must be
taken and the window title must name the film dropped. No top-level window but the program's own
may cover the window meanwhile (a video output that lost its place opens one of its own over the
middle of the screen, and drops there are refused).

usage: drop_while_playing_test.py PROGRAM DRAG_SOURCE FILM ROUNDS   (FILM - : one made with ffmpeg)
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drop_at_start_test import own_program_folder, source_above, stop, visible_window, wait_for, xdotool  # noqa: E402


def foreign_windows(source_pid):
    """Visible top-level windows of neither the program's window class nor the drag source."""
    ours = set(xdotool("search", "--onlyvisible", "--class", "talvex").stdout.split())
    ours |= set(xdotool("search", "--onlyvisible", "--pid", str(source_pid)).stdout.split())
    root = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout.split("Window id: ")[1].split()[0]
    ours.add(str(int(root, 16)))
    return [xdotool("getwindowname", wid).stdout.strip() or wid
            for wid in xdotool("search", "--onlyvisible", "--maxdepth", "1", "--name", "").stdout.split()
            if wid not in ours]


def played_past_start(state_file, film):
    """Whether the window's snapshot shows the film playing past its first second."""
    try:
        with open(state_file, encoding="utf-8", errors="replace") as f:
            state = dict(line.rstrip("\n").split("\t", 1) for line in f if "\t" in line)
    except OSError:
        return False
    played = state.get("time", "").split("/")[0]
    return state.get("media") == film and state.get("state") == "播放中" and played not in ("", "00:00", "00:01")


def drag(drag_source, film, window, x, y, env):
    """A real drag of the film onto (x, y) of the screen; True when a drop target took it."""
    source = subprocess.Popen([drag_source, film], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              env=env)
    try:
        if source.stdout.readline().strip() != "ready":
            return False, []
        if not wait_for(60, lambda: source_above(window, source.pid), 0.05):
            return False, []
        xdotool("mousemove", "40", "40", "mousedown", "1")
        for k in range(1, 11):
            xdotool("mousemove", str(40 + (x - 40) * k // 10), str(40 + (y - 40) * k // 10))
        # The pointer rests where the learner lets go until the window under it answers that it
        # takes the drop (a window that never does is let go of after the limit).
        xdotool("mousemove", str(x + 1), str(y + 1))
        select.select([source.stdout], [], [], 60)
        others = foreign_windows(source.pid)
        xdotool("mouseup", "1")
        try:
            return source.wait(60) == 0, others
        except subprocess.TimeoutExpired:
            return False, others
    finally:
        stop(source)


def main():
    built_program, drag_source, film, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    folder = own_program_folder(built_program)
    program = os.path.join(folder, os.path.basename(built_program))
    films_folder = tempfile.mkdtemp(prefix="talvex-drop-films-")
    home = tempfile.mkdtemp(prefix="talvex-drop-home-")
    films = []
    for name in ("First Talk", "Second Talk"):
        films.append((name, os.path.join(films_folder, name + ".mp4")))
        if film == "-":
            # A film of the size learners watch (the sample is small): its output takes longer to end.
            subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc2=size=1280x720:rate=25", "-f", "lavfi", "-i", "sine=frequency=440", "-t", "30",
                            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac",
                            films[-1][1]], check=True)
        else:
            shutil.copy2(film, films[-1][1])
    state_file = os.path.join(films_folder, "state.txt")
    env = dict(os.environ, HOME=home, TALVEX_STATE_FILE=state_file, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               GDK_BACKEND="x11")
    log_path = os.path.join(films_folder, "program.log")
    app = None
    failures = []
    try:
        with open(log_path, "w") as log:
            app = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT, env=env, cwd=folder)
        window = wait_for(60, visible_window, 0.1)
        if not window:
            print("no window")
            return 1
        geometry = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).stdout.split()
                        if "=" in line)
        left, top, width, height = (int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        # The middle of the window, and a point on the video in the player's place on the left.
        places = [("middle", left + width // 2, top + height // 2),
                  ("video", left + width // 4, top + height // 2)]
        for n in range(rounds):
            name, path = films[n % 2]
            where, x, y = places[n % 2]
            taken, others = drag(drag_source, path, window, x, y, env)
            opened = wait_for(120, lambda: name in (xdotool("getwindowname", window).stdout or ""), 0.1)
            # The next drop comes while this film plays: its clock has run past its first second.
            playing = opened and wait_for(120, lambda: played_past_start(state_file, path), 0.1)
            print(f"drop {n + 1} of {name} on the {where}: {'taken' if taken else 'REFUSED'}, "
                  f"{'opened' if opened else 'NOT opened'}, {'played' if playing else 'NOT played'}" + (f", other windows over the screen: {others}"
                                                              if others else ""))
            if not taken or not opened or not playing or others:
                failures.append(n + 1)
    finally:
        if app:
            stop(app)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)
    print(f"{rounds - len(failures)} of {rounds} films dropped while another played were opened"
          + (f" (failed: {failures}; program output in {log_path})" if failures else ""))
    if not failures:
        shutil.rmtree(films_folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
