#!/usr/bin/env python3
"""CPU and memory of the whole program playing a film against a minimal libvlc player.

The program plays a 1280x720 clip with a 1,500-sentence bilingual script, the reading view following
it and the desktop subtitles on; the anchor, bench/minimal_player, plays the same clip with the same
subtitle file (the one the program handed its player) into a plain window of the size of the
program's video window. Both run on one virtual display, taking turns, and each is measured over the
same minute of playback: CPU seconds (user and system, all threads) and the resident memory at its
end, and of that memory the dirty part: the process's own (heap, stacks, written library data), which
the kernel cannot drop; the rest is clean pages of libraries and fonts, shared with other processes.

With --floor a third side runs in each turn: bench/toolkit_floor, a bare wxWidgets frame playing the
same clip and subtitle into a window of the same size. What it costs above the anchor is what the
toolkit alone costs; the program is then also compared with it.

With --together the program and the anchor play at the same time, each on a display of its own (:N
and :N+1), and are measured over the same seconds: the machine's speed, which drifts from minute to
minute on a shared machine, then weighs on both sides of each ratio alike.

usage: program_cpu.py [--runs N] [--seconds S] [--display :N] [--program NAME] [--floor | --together]
                      BUILD_FOLDER
(NAME: the program's file in the build folder, Talvex unless a copy of another build is compared)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sync_bench as sb  # noqa: E402  (the program's start, the drop and the desktop subtitles)

CLIP = "Cpu Clip"
SENTENCES = 1500
TICKS = os.sysconf("SC_CLK_TCK")
VIDEO_SIZE = (628, 619)  # the player pane's video window beside the reading view on a 1280x800 screen
# (its width is kept even, as the program keeps it: an odd width puts libvlc's scaler on a slow path)


def make_clip(folder, seconds):
    with open(os.path.join(folder, CLIP + ".srt"), "w", encoding="utf-8") as f:
        for i in range(SENTENCES):
            s = 1000 + 3000 * i
            f.write(f"{i + 1}\n{sb.srt_time(s)} --> {sb.srt_time(s + 2500)}\n"
                    f"This is the English text of sentence number {i + 1}, as a film has it.\n"
                    f"这是第{i + 1}个句子的中文翻译，长度和电影里的差不多。\n\n")
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"testsrc2=size=1280x720:rate=30:duration={seconds}", "-c:v", "libx264", "-preset", "veryfast",
                    "-pix_fmt", "yuv420p", os.path.join(folder, CLIP + ".mp4")], check=True)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def dirty_mib(pid):
    total = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith(("Private_Dirty:", "Shared_Dirty:")):
                total += int(line.split()[1])
    return total / 1024


def measure(pids, settle, seconds):
    """Each process's CPU seconds over the same `seconds`, and its memory at their end."""
    try:
        time.sleep(settle)
        c0 = [cpu_seconds(pid) for pid in pids]
        time.sleep(seconds)
        return [(cpu_seconds(pid) - c, rss_mib(pid), dirty_mib(pid)) for pid, c in zip(pids, c0)]
    except (FileNotFoundError, ProcessLookupError):
        raise RuntimeError("the process ended before it was measured (see its log)")


def players_subtitle(build, work):
    """The newest bilingual subtitle file the program wrote for its player, else the script."""
    folder = os.path.join(build, "AppData", "Temp", "Script")
    files = [os.path.join(folder, f) for f in os.listdir(folder) if f.startswith("Both") and f.endswith(".ass")] \
        if os.path.isdir(folder) else []
    if not files:
        return os.path.join(work, CLIP + ".srt")
    kept = os.path.join(work, "player subtitle.ass")
    shutil.copyfile(max(files, key=os.path.getmtime), kept)
    return kept


def start_minimal(build, work, display, seconds, log, anchor="minimal_player"):
    env = dict(os.environ, DISPLAY=display)
    clip, subtitle = os.path.join(work, CLIP + ".mp4"), players_subtitle(build, work)
    return subprocess.Popen([os.path.join(build, "bench", anchor), clip, str(seconds + 15),
                             str(VIDEO_SIZE[0]), str(VIDEO_SIZE[1]), subtitle],
                            cwd=build, env=env, stdout=log, stderr=subprocess.STDOUT)


def run_minimal(build, work, display, seconds, log, anchor="minimal_player"):
    proc = start_minimal(build, work, display, seconds, log, anchor)
    try:
        return measure([proc.pid], 8, seconds)[0]
    finally:
        sb.stop(proc)


def start_program(build, work, display, log, program):
    """The program playing the clip with its desktop subtitles on: (process, drag source)."""
    home = tempfile.mkdtemp(prefix="talvex-cpu-home-")
    env = sb.program_env(display, home)
    app = source = None
    try:
        app, window = sb.start_program(os.path.join(build, program), env, log)
        source = sb.drop_film(os.path.join(build, "tests", "tools", "talvex_drag_source"),
                              os.path.join(work, CLIP + ".mp4"), env)
        if not sb.wait_for(30, lambda: CLIP in (sb.xdotool(env, "getwindowname", window).stdout or "")):
            raise RuntimeError("the clip was not opened")
        sb.show_desktop_subtitles(env, os.path.join(build, program))
        return app, source
    except BaseException:
        sb.stop(source)
        sb.stop(app)
        raise


def run_program(build, work, display, seconds, log, program="Talvex"):
    app, source = start_program(build, work, display, log, program)
    try:
        return measure([app.pid], 6, seconds)[0]
    finally:
        sb.stop(source)
        sb.stop(app)


def run_together(build, work, displays, seconds, logs, program="Talvex"):
    """The program and the anchor playing at the same time, each on a display of its own, measured
    over the same seconds: what the machine's speed does in that minute it does to both."""
    app, source = start_program(build, work, displays[0], logs[0], program)
    anchor = None
    try:
        anchor = start_minimal(build, work, displays[1], seconds, logs[1])
        return measure([app.pid, anchor.pid], 8, seconds)
    finally:
        sb.stop(anchor)
        sb.stop(source)
        sb.stop(app)


def figures(values):
    return f"min {min(values):6.2f}  median {statistics.median(values):6.2f}  max {max(values):6.2f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=int, default=60)
    ap.add_argument("--display", default=":205")
    ap.add_argument("--program", default="Talvex")
    ap.add_argument("--floor", action="store_true")
    ap.add_argument("--together", action="store_true")
    ap.add_argument("build")
    a = ap.parse_args()
    if a.together and a.floor:
        ap.error("--floor takes turns; it can't be combined with --together")
    build = os.path.abspath(a.build)
    work = tempfile.mkdtemp(prefix="talvex-cpu-")
    # -noreset: the server resets when its last client leaves, and a player starting during the
    # reset cannot connect.
    displays = [a.display] + ([f":{int(a.display[1:]) + 1}"] if a.together else [])
    servers = [subprocess.Popen(["Xvfb", d, "-noreset", "-screen", "0", f"{sb.WIDTH}x{sb.HEIGHT}x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) for d in displays]
    try:
        time.sleep(1)
        make_clip(work, a.seconds + 40)
        sides = ["program", "minimal"] + (["floor"] if a.floor else [])
        cpu = {name: [] for name in sides}
        mem = {name: [] for name in sides}
        dirty = {name: [] for name in sides}
        runs = {
            # The program first: the anchors take the subtitle file it wrote for its player.
            "program": lambda *args: run_program(*args, program=a.program),
            "minimal": run_minimal,
            "floor": lambda *args: run_minimal(*args, anchor="toolkit_floor"),
        }
        for r in range(a.runs):
            got = {}
            if a.together:
                logs = [open(os.path.join(work, f"{name}{r}.log"), "w") for name in sides]
                try:
                    got = dict(zip(sides, run_together(build, work, displays, a.seconds, logs, a.program)))
                except RuntimeError as e:
                    print(f"run {r + 1}: {e}")
                finally:
                    for log in logs:
                        log.close()
            for name in sides if not a.together else []:
                with open(os.path.join(work, f"{name}{r}.log"), "w") as log:
                    try:
                        got[name] = runs[name](build, work, a.display, a.seconds, log)
                    except RuntimeError as e:
                        print(f"run {r + 1}, {name}: {e}")
                        break
            for name, (c, m, d) in got.items():
                print(f"run {r + 1}, {name}: {c:.2f} s CPU over {a.seconds} s, {m:.0f} MiB resident, {d:.0f} dirty")
            if len(got) < len(sides):
                print(f"run {r + 1} left out: the sides are compared run by run")
                continue
            for name, (c, m, d) in got.items():
                cpu[name].append(c)
                mem[name].append(m)
                dirty[name].append(d)
        if not cpu["minimal"] or not cpu["program"]:
            return 1
        pairs = list(zip(cpu["program"], cpu["minimal"]))
        ratios = [p / m for p, m in pairs if m > 0]
        extra = [p - m for p, m in zip(mem["program"], mem["minimal"])]
        how = "at the same time, on two displays" if a.together else "taking turns"
        print(f"\nCPU seconds over {a.seconds} s of playback ({len(pairs)} runs each, {how}):")
        print(f"  anchor (minimal libvlc player)  {figures(cpu['minimal'])}")
        print(f"  the program                     {figures(cpu['program'])}")
        print(f"  ratio program/anchor per run    {figures(ratios)}   (goal: at most 1.05)")
        print("Resident memory at the end, MiB:")
        print(f"  anchor                          {figures(mem['minimal'])}")
        print(f"  the program                     {figures(mem['program'])}")
        print(f"  program minus anchor per run    {figures(extra)}   (goal: at most 32)")
        print("Of it dirty (the process's own), MiB:")
        print(f"  anchor                          {figures(dirty['minimal'])}")
        print(f"  the program                     {figures(dirty['program'])}")
        print(f"  program minus anchor per run    "
              f"{figures([p - m for p, m in zip(dirty['program'], dirty['minimal'])])}")
        if a.floor:
            print("The toolkit's floor (bare wxWidgets frame, same player), per run:")
            print(f"  CPU ratio floor/anchor          "
                  f"{figures([f / m for f, m in zip(cpu['floor'], cpu['minimal']) if m > 0])}")
            print(f"  resident, floor minus anchor    {figures([f - m for f, m in zip(mem['floor'], mem['minimal'])])}")
            print(f"  dirty, floor minus anchor       "
                  f"{figures([f - m for f, m in zip(dirty['floor'], dirty['minimal'])])}")
            print(f"  resident, program minus floor   {figures([p - f for p, f in zip(mem['program'], mem['floor'])])}")
            print(f"  dirty, program minus floor      "
                  f"{figures([p - f for p, f in zip(dirty['program'], dirty['floor'])])}")
        print(f"(clip, script and logs in {work})")
    finally:
        for server in servers:
            sb.stop(server)
    return 0


if __name__ == "__main__":
    sys.exit(main())
