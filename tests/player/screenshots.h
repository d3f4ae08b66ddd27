// Screenshots of the virtual display for the player window tests.
#pragma once
#include <wx/image.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

// Runs a program with its arguments (no shell) and waits for it; true when it ended with 0.
inline bool RunProgram(std::vector<std::string> args, bool wait = true) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    if (!wait) return true;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Grabs the whole screen with ImageMagick's import.
inline wxImage GrabScreen(const std::string& path) {
    if (!RunProgram({"import", "-window", "root", path})) return wxImage();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage img;
    img.LoadFile(path, wxBITMAP_TYPE_PNG);
    return img;
}

// Share of pixels in the rectangle that are clearly not black.
inline double LitShare(const wxImage& img, wxRect r) {
    r.Intersect(wxRect(0, 0, img.GetWidth(), img.GetHeight()));
    if (r.IsEmpty()) return 0;
    long lit = 0;
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            if (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) > 120) ++lit;
    return (double)lit / ((double)r.width * r.height);
}
