#!/usr/bin/env python3
"""A film dragged onto the main window the moment the window shows is opened.

Runs on an X display (xvfb-run). Each round starts the program as a new user would (an empty home
folder), starts a real X drag of the sample film from a small drag source as soon as the window
is visible (xdotool moves the pointer), drops it on the middle of the window and waits for the
window title to name the film. Every round must open it.

usage: drop_at_start_test.py PROGRAM DRAG_SOURCE FILM ROUNDS
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TITLE = "Zeku看电影学英语软件"
# How long the pointer rests over the window, at the most, for the window to show that it takes the
# drop; the learner lets go as soon as it does. The answer's time is printed, not judged: a loaded
# machine (the sanitizer build beside other builds) is slow to answer, and speed is the benches' job.
ANSWER_BOUND = 60.0


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20)


def visible_window():
    # xdotool's own name search misses titles that are not Latin text: read each name instead.
    for wid in xdotool("search", "--onlyvisible", "--class", "talvex").stdout.split():
        if TITLE in xdotool("getwindowname", wid).stdout:
            return wid
    return None


def source_above(window, source_pid):
    """Whether the drag source's window lies above the program's window at the press point.

    The source raises itself every 30 ms; on a busy machine the program's window, mapped a moment
    ago, can still cover it, and a press there starts no drag at all."""
    stack = [line.split()[0] for line in
             subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout.splitlines()
             if line.strip().startswith("0x")]  # topmost first
    ours = hex(int(window))
    sources = [hex(int(w)) for w in xdotool("search", "--onlyvisible", "--pid", str(source_pid)).stdout.split()]
    if ours not in stack:
        return False
    return any(w in stack and stack.index(w) < stack.index(ours) for w in sources)


def wait_for(seconds, check, step=0.01):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(step)
    return None


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def one_round(program, drag_source, film, n, log_folder):
    home = tempfile.mkdtemp(prefix="talvex-drop-home-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               GDK_BACKEND="x11")
    source_log = os.path.join(log_folder, f"round{n}-source.log")
    with open(source_log, "w") as errors:
        source = subprocess.Popen([drag_source, film], stdout=subprocess.PIPE, stderr=errors, text=True, env=env)
    app = None
    try:
        said = source.stdout.readline().strip()
        if said != "ready":
            status = source.poll()
            with open(source_log) as errors:
                print(f"round {n}: the drag source did not start (it said {said!r}, "
                      f"{'still running' if status is None else f'exit status {status}'}): {errors.read()[-2000:]}")
            return False
        with open(os.path.join(log_folder, f"round{n}.log"), "w") as log:
            app = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT, env=env,
                                   cwd=os.path.dirname(program))
        started = time.monotonic()
        window = wait_for(60, visible_window)
        if not window:
            print(f"round {n}: no window")
            return False
        shown = time.monotonic() - started
        if not wait_for(60, lambda: source_above(window, source.pid)):
            print(f"round {n}: the drag source stayed under the window")
            return False
        # The drag starts at once: press on the source, move over the window and, as a learner
        # does, let go in its middle once the pointer shows that the window takes the drop. A
        # window that does not answer within the bound loses the drop.
        xdotool("mousemove", "40", "40", "mousedown", "1")
        for x, y in ((48, 48), (60, 60), (200, 200), (500, 380), (640, 450), (645, 455)):
            time.sleep(0.03)
            xdotool("mousemove", str(x), str(y))
        time.sleep(0.15)
        answered = bool(select.select([source.stdout], [], [], ANSWER_BOUND)[0])
        answer = time.monotonic() - started - shown
        xdotool("mouseup", "1")
        try:
            accepted = source.wait(20) == 0
        except subprocess.TimeoutExpired:
            accepted = False
        opened = wait_for(120, lambda: "Sample Talk" in (xdotool("getwindowname", window).stdout or ""), 0.1)
        said = f"answered {answer:.2f} s after it" if answered else f"NOT answered within {ANSWER_BOUND} s"
        print(f"round {n}: window after {shown:.2f} s, {said}, drop {'accepted' if accepted else 'NOT accepted'}, "
              f"film {'opened' if opened else 'NOT opened'}")
        return accepted and bool(opened)
    finally:
        stop(source)
        if app:
            stop(app)
        shutil.rmtree(home, ignore_errors=True)


def own_program_folder(program):
    """A copy of the program with copies of its AppData and CacheFolder: the program keeps its
    history, settings and subtitle copies there, and the build's own folder stays as built."""
    built = os.path.dirname(os.path.abspath(program))
    folder = tempfile.mkdtemp(prefix="talvex-drop-program-")
    shutil.copy2(program, folder)
    for part in ("AppData", "CacheFolder"):
        shutil.copytree(os.path.join(built, part), os.path.join(folder, part), symlinks=True)
    for part in ("res", "Help.pdf"):
        if os.path.exists(os.path.join(built, part)):
            os.symlink(os.path.join(built, part), os.path.join(folder, part))
    return folder


def main():
    built_program, drag_source, film, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    folder = own_program_folder(built_program)
    program = os.path.join(folder, os.path.basename(built_program))
    log_folder = tempfile.mkdtemp(prefix="talvex-drop-logs-")
    try:
        ok = sum(one_round(program, drag_source, film, n, log_folder) for n in range(1, rounds + 1))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{ok} of {rounds} films dropped at start were opened (program output in {log_folder})")
    return 0 if ok == rounds else 1


if __name__ == "__main__":
    sys.exit(main())
