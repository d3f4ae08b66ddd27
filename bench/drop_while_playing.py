#!/usr/bin/env python3
"""How long the window stops answering when a film is dropped while another plays.

    bench/drop_while_playing.py BUILD_DIR FIRST_MEDIA FILM [--rounds 5] [--display :139] [--sound none|alsa-null|pulse]

Starts a fresh copy of the build's program on an Xvfb screen (started on DISPLAY when none answers
there), drops FIRST_MEDIA (an MP3, say), waits until it has played a few seconds, then drops FILM and
sends the window a _NET_WM_PING every 20 ms while the drop is handled: the longest time the program's
event loop took to answer is what the learner waits. Rounds alternate the two drops. --sound picks
the sound the program finds: none (no device), ALSA's null output, or a PulseAudio server of its own
(own HOME and XDG_RUNTIME_DIR, a null sink). Prints each round's longest answer and the median.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, threading, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from soak import X  # noqa: E402

DROP = "/work/shared/trials/drop.sh"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("first")
    ap.add_argument("film")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--display", default=":139")
    ap.add_argument("--sound", default="none", choices=["none", "alsa-null", "pulse"])
    ap.add_argument("--drop", default=DROP)
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="talvex-dropbench-")
    app, home, run = os.path.join(work, "app"), os.path.join(work, "home"), os.path.join(work, "run")
    os.makedirs(app), os.makedirs(home), os.makedirs(run, mode=0o700)
    b = os.path.abspath(a.build)
    for f in ["Talvex", "Help.pdf", "talvex_pdf.so", "talvex_web.so"]:
        if os.path.exists(os.path.join(b, f)):
            shutil.copy2(os.path.join(b, f), app)
    for d in ["AppData", "CacheFolder", "res"]:
        shutil.copytree(os.path.join(b, d), os.path.join(app, d))
    env = dict(os.environ, DISPLAY=a.display, HOME=home, XDG_RUNTIME_DIR=run, GDK_BACKEND="x11")
    procs = []
    if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode != 0:
        procs.append(subprocess.Popen(["Xvfb", a.display, "-screen", "0", "1600x900x24", "-ac"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(1)
    if a.sound == "alsa-null":
        open(os.path.join(home, ".asoundrc"), "w").write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    if a.sound == "pulse":
        procs.append(subprocess.Popen(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                                       "--load=module-null-sink sink_name=nul", "--load=module-native-protocol-unix"],
                                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(2)
        open(os.path.join(home, ".asoundrc"), "w").write("pcm.!default { type pulse }\nctl.!default { type pulse }\n")
    prog = subprocess.Popen([os.path.join(app, "Talvex")], cwd=app, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    procs.append(prog)
    worst = []
    try:
        x = X(a.display)
        win = None
        for _ in range(600):
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(prog.pid)], env=env,
                                 capture_output=True, text=True).stdout.split()
            for w in out:  # the main window: its title ends with the program's name
                name = subprocess.run(["xdotool", "getwindowname", w], env=env, capture_output=True, text=True).stdout
                if " - " in name:
                    win = int(w)
            if win:
                break
            time.sleep(0.05)
        if not win:
            raise SystemExit("no window")
        time.sleep(4)
        for r in range(a.rounds):
            subprocess.run(["bash", a.drop, str(win), os.path.abspath(a.first)], env=env)
            time.sleep(5)  # it plays
            title = subprocess.run(["xdotool", "getwindowname", str(win)], env=env, capture_output=True, text=True).stdout
            if os.path.basename(a.first) not in title:
                print(f"round {r + 1}: {a.first} was not taken ({title.strip()})", flush=True)
            t = threading.Thread(target=subprocess.run, args=(["bash", a.drop, str(win), os.path.abspath(a.film)],),
                                 kwargs={"env": env})
            t.start()
            longest = 0
            end = time.time() + 8
            while time.time() < end:
                ms = x.ping(win, 30)
                longest = max(longest, ms if ms is not None else 30000)
                time.sleep(0.02)
            t.join()
            worst.append(longest)
            print(f"round {r + 1}: longest answer {longest} ms", flush=True)
        print(f"median of the longest answers: {statistics.median(worst)} ms ({a.sound})")
    finally:
        for p in reversed(procs):
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
