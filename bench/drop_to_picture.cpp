// What a learner waits for at the start, measured from outside on an X display: the program is
// started as a new user would start it (an empty home folder), a film is dragged onto its window
// the moment the window shows (a real X drag from the tests' drag source, driven with XTest), and
// the screen is watched for the window, the drop's acceptance, the film's first frame and the
// reading view's text.
//
// Figures (ms, min/median/max over the rounds): start to window shown, start to drop accepted
// (the drag itself takes about 300 ms of that, alike for the anchor; goal: window within 300 ms), drop to first video frame (goal 400 ms), drop to reading view
// filled (goal 500 ms). Anchors, in the same run: a bare wxWidgets frame that accepts dropped
// files (start-up) and a bare libvlc player opening the same film into an X window (first frame).
//
// usage: drop_to_picture PROGRAM DRAG_SOURCE MINIMAL_WINDOW MINIMAL_PLAYER FILM [ROUNDS]
// Run it under xvfb-run -a -s "-screen 0 1280x800x24" from the build folder.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "anchored.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

Display* g_display = nullptr;

// ---------------------------------------------------------------- processes

struct Child {
    pid_t pid = 0;
    int out = -1;  // its standard output, when read
};

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
            bool readOutput) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (readOutput && pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (readOutput) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The programs look for their data beside them: start each in its own folder.
    const std::string oldCwd = get_current_dir_name();
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) return {};
    Child c;
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = 0;
    if (!cwd.empty() && chdir(oldCwd.c_str()) != 0) c.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (readOutput) {
        close(fds[1]);
        c.out = fds[0];
    }
    return c;
}

std::string ReadLine(int fd) {
    std::string line;
    char ch;
    while (read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
    return line;
}

void Stop(Child& c) {
    if (c.pid <= 0) return;
    kill(c.pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(c.pid, nullptr, WNOHANG) == c.pid) {
            c.pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (c.pid > 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
        c.pid = 0;
    }
    if (c.out >= 0) close(c.out);
    c.out = -1;
}

// ---------------------------------------------------------------- the screen

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A mapped top-level window of `pid`'s class, at least 300 pixels wide.
Window FindTopLevel(const char* className) {
    Window root = DefaultRootWindow(g_display), parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(g_display, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = n; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(g_display, children[i], &a) || a.map_state != IsViewable || a.width < 300) continue;
        XClassHint hint;
        if (XGetClassHint(g_display, children[i], &hint)) {
            if ((hint.res_name && strcasestr(hint.res_name, className)) ||
                (hint.res_class && strcasestr(hint.res_class, className)))
                found = children[i];
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    if (children) XFree(children);
    return found;
}

// The largest viewable window inside `top` (the video window: the only native child of its size).
Window FindVideoWindow(Window top) {
    Window best = 0;
    int bestArea = 0;
    std::function<void(Window)> walk = [&](Window w) {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(g_display, w, &root, &parent, &children, &n)) return;
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(g_display, children[i], &a) && a.map_state == IsViewable &&
                a.width * a.height > bestArea && a.width >= 160 && a.width < 1280) {
                best = children[i];
                bestArea = a.width * a.height;
            }
            walk(children[i]);
        }
        if (children) XFree(children);
    };
    walk(top);
    return best;
}

// Pixels of the film's test picture: strongly coloured.
int ColouredPixels(Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(g_display, w, &a) || a.map_state != IsViewable) return 0;
    XImage* img = XGetImage(g_display, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    int count = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2) {
            unsigned long p = XGetPixel(img, x, y);
            int r = (int)(p >> 16 & 255), g = (int)(p >> 8 & 255), b = (int)(p & 255);
            int hi = std::max({r, g, b}), lo = std::min({r, g, b});
            if (hi - lo > 100) ++count;
        }
    XDestroyImage(img);
    return count * 4;
}

// Pixels of exactly the reading view's text colour in the window.
int TextPixels(Window w, unsigned long rgb) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(g_display, w, &a)) return 0;
    XImage* img = XGetImage(g_display, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if ((XGetPixel(img, x, y) & 0xffffff) == rgb) ++count;
    XDestroyImage(img);
    return count;
}

// ---------------------------------------------------------------- the drag

// Whether the drag source is the top window at the point where the drag starts: a window that
// has just been mapped covers it until it raises itself again.
bool SourceOnTop() {
    Window root = DefaultRootWindow(g_display), parent, *children = nullptr;
    unsigned n = 0;
    bool onTop = false;
    if (!XQueryTree(g_display, root, &root, &parent, &children, &n)) return false;
    for (unsigned i = n; i-- > 0;) {  // top first
        XWindowAttributes a;
        if (!XGetWindowAttributes(g_display, children[i], &a) || a.map_state != IsViewable) continue;
        if (40 < a.x || 40 >= a.x + a.width || 40 < a.y || 40 >= a.y + a.height) continue;
        XClassHint hint;
        if (XGetClassHint(g_display, children[i], &hint)) {
            onTop = hint.res_name && strstr(hint.res_name, "drag_source");
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        break;
    }
    if (children) XFree(children);
    return onTop;
}

void Move(int x, int y) {
    XTestFakeMotionEvent(g_display, -1, x, y, CurrentTime);
    XFlush(g_display);
}

// Presses on the drag source at the screen's corner, moves over the window and lets go in its
// middle; returns when the button is released.
void Drag(Window top) {
    XWindowAttributes a;
    XGetWindowAttributes(g_display, top, &a);
    int cx = a.x + a.width / 2, cy = a.y + a.height / 2;
    Move(40, 40);
    XTestFakeButtonEvent(g_display, 1, True, CurrentTime);
    XFlush(g_display);
    const int steps[][2] = {{48, 48}, {60, 60}, {cx / 2, cy / 2}, {cx - 5, cy - 5}, {cx, cy}};
    for (const auto& s : steps) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Move(s[0], s[1]);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(g_display, 1, False, CurrentTime);
    XFlush(g_display);
}

// Waits until check() gives true, polling; returns ms since t0, or -1 after `limitMs`.
double WaitFor(Clock::time_point t0, double limitMs, const std::function<bool()>& check, int stepMs = 3) {
    while (MsSince(t0) < limitMs) {
        if (check()) return MsSince(t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return -1;
}

bool Exited(pid_t pid, int* status) { return waitpid(pid, status, WNOHANG) == pid; }

// ---------------------------------------------------------------- rounds

struct Config {
    std::string program, dragSource, minimalWindow, minimalPlayer, film;
};

std::vector<std::string> FreshEnvironment(const std::string& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0 || v.rfind("GDK_BACKEND=", 0) == 0) continue;
        env.push_back(v);
    }
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    env.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    env.push_back("GDK_BACKEND=x11");
    return env;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// One start of a windowed program with a drop of the film the moment its window shows. Fills
// window/accepted (from start) and, for the program, frame/filled (from the release of the drop).
void StartAndDrop(const Config& c, const std::string& program, const char* className, bool watchPicture,
                  std::map<std::string, std::vector<double>>& out, const std::string& prefix) {
    char pattern[] = "/tmp/talvex-drop-bench-XXXXXX";
    const std::string home = mkdtemp(pattern) ? pattern : "/tmp";
    const std::vector<std::string> env = FreshEnvironment(home);
    Child source = Spawn({c.dragSource, c.film}, env, "", true);
    if (ReadLine(source.out) != "ready") {
        fprintf(stderr, "the drag source did not start\n");
        Stop(source);
        return;
    }
    const Clock::time_point t0 = Clock::now();
    Child app = Spawn({program}, env, Folder(program), false);
    Window top = 0;
    const double window = WaitFor(t0, 30000, [&] { return (top = FindTopLevel(className)) != 0; }, 2);
    if (window < 0) {
        fprintf(stderr, "%s: no window\n", prefix.c_str());
    } else {
        Window video = watchPicture ? FindVideoWindow(top) : 0;
        const int textBefore = watchPicture ? TextPixels(top, 0xFFFBF0) : 0;
        WaitFor(Clock::now(), 1000, SourceOnTop, 1);
        Drag(top);
        const Clock::time_point dropped = Clock::now();
        int status = 1;
        const double accepted = WaitFor(t0, 30000, [&] { return Exited(source.pid, &status); }, 2);
        if (accepted >= 0) source.pid = 0;
        out[prefix + "window"].push_back(window);
        if (accepted >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) out[prefix + "accepted"].push_back(accepted);
        else fprintf(stderr, "%s: the drop was not accepted\n", prefix.c_str());
        if (watchPicture) {
            double frame = -1, filled = -1;
            WaitFor(dropped, 20000, [&] {
                if (frame < 0) {
                    if (!video) video = FindVideoWindow(top);
                    if (video && ColouredPixels(video) > 2000) frame = MsSince(dropped);
                }
                if (filled < 0 && TextPixels(top, 0xFFFBF0) > textBefore + 1500) filled = MsSince(dropped);
                return frame >= 0 && filled >= 0;
            });
            if (frame >= 0) out[prefix + "frame"].push_back(frame);
            else fprintf(stderr, "%s: no video frame seen\n", prefix.c_str());
            if (filled >= 0) out[prefix + "filled"].push_back(filled);
            else fprintf(stderr, "%s: no reading view text seen\n", prefix.c_str());
        }
    }
    Stop(source);
    Stop(app);
    const std::vector<std::string> rm = {"/bin/rm", "-rf", home};
    Child cleaner = Spawn(rm, env, "", false);
    waitpid(cleaner.pid, nullptr, 0);
}

// The bare player: ready once its libvlc instance is made (the program makes its own before a
// drop can come); the film is opened when a line is written to it.
void BarePlayerFrame(const Config& c, std::map<std::string, std::vector<double>>& out) {
    int in[2];
    if (pipe(in) != 0) return;
    std::vector<char*> argv = {const_cast<char*>(c.minimalPlayer.c_str()), const_cast<char*>(c.film.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int outFds[2];
    if (pipe(outFds) != 0) return;
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, outFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string oldCwd = get_current_dir_name();
    Child player;
    if (chdir(Folder(c.program).c_str()) == 0 &&
        posix_spawn(&player.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        player.pid = 0;
    if (chdir(oldCwd.c_str()) != 0) player.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(outFds[1]);
    player.out = outFds[0];
    Window w = 0;
    if (player.pid > 0 && ReadLine(player.out) == "ready") {
        w = FindTopLevel("talvex_minimal_player");
        const Clock::time_point t0 = Clock::now();
        if (write(in[1], "play\n", 5) == 5) {
            const double frame = WaitFor(t0, 20000, [&] { return w && ColouredPixels(w) > 2000; });
            if (frame >= 0) out["bare player frame"].push_back(frame);
        }
    }
    close(in[1]);
    Stop(player);
}

void Print(const std::map<std::string, std::vector<double>>& t, const char* label, const std::string& name,
           const std::string& anchor, double goalMs) {
    auto own = t.find(name), base = t.find(anchor);
    if (own == t.end()) {
        printf("%-38s (not measured)\n", label);
        return;
    }
    const anchored::Spread a = anchored::SpreadOf(own->second);
    const anchored::Spread b = base == t.end() ? anchored::Spread() : anchored::SpreadOf(base->second);
    printf("%-38s %7.0f %7.0f %7.0f ms | %-22s %7.0f %7.0f %7.0f ms | ratio %5.2f", label, a.min, a.median, a.max,
           anchor.c_str(), b.min, b.median, b.max, b.median > 0 ? a.median / b.median : 0.0);
    if (goalMs > 0) printf(" | goal %.0f ms %s", goalMs, a.median <= goalMs ? "met" : "NOT met");
    printf("  (%zu rounds)\n", own->second.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: %s PROGRAM DRAG_SOURCE MINIMAL_WINDOW MINIMAL_PLAYER FILM [ROUNDS]\n", argv[0]);
        return 2;
    }
    auto full = [](const char* path) {
        char* real = realpath(path, nullptr);
        std::string p = real ? real : path;
        free(real);
        return p;
    };
    const Config c{full(argv[1]), full(argv[2]), full(argv[3]), full(argv[4]), full(argv[5])};
    const int rounds = argc > 6 ? atoi(argv[6]) : 5;
    g_display = XOpenDisplay(nullptr);
    // The watched windows come and go while they are looked at (a program that quits, a window
    // replaced): an error about one of them is no reason to stop.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (!g_display) {
        fprintf(stderr, "needs a display: run under xvfb-run -a -s \"-screen 0 1280x800x24\"\n");
        return 1;
    }
    int ev, er, major, minor;
    if (!XTestQueryExtension(g_display, &ev, &er, &major, &minor)) {
        fprintf(stderr, "the display has no XTest extension\n");
        return 1;
    }
    std::map<std::string, std::vector<double>> t;
    // Side by side in each round, so that the machine's load falls on both alike.
    for (int r = 0; r < rounds; ++r) {
        StartAndDrop(c, c.minimalWindow, "bare_window", false, t, "bare window ");
        BarePlayerFrame(c, t);
        StartAndDrop(c, c.program, "talvex", true, t, "program ");
        fprintf(stderr, "round %d of %d done\n", r + 1, rounds);
    }
    printf("\n%-38s %7s %7s %7s    | %-22s %7s %7s %7s\n", "figure", "min", "median", "max", "anchor", "min", "median",
           "max");
    Print(t, "start to window shown", "program window", "bare window window", 300);
    Print(t, "start to drop accepted", "program accepted", "bare window accepted", 0);
    Print(t, "drop to first video frame", "program frame", "bare player frame", 400);
    Print(t, "drop to reading view filled", "program filled", "bare player frame", 500);
    XCloseDisplay(g_display);
    return 0;
}
