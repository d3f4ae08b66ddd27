// Small media files made by ffmpeg for the player tests, and a working folder whose
// AppData/CommonData/Player.cfg sends sound and (for headless tests) pictures nowhere.
#pragma once
#include <functional>
#include <string>

#include <vector>

// Makes a fresh folder under /tmp, writes its Player.cfg with these lines, makes it the working
// folder and returns it (with a closing "/").
std::string EnterPlayerTestFolder(const std::vector<std::string>& cfgLines);

// Goes back to the folder the test started in and removes the test folder.
void LeavePlayerTestFolder(const std::string& dir);

// Runs ffmpeg with the arguments (no shell); true when it made the file.
bool RunFfmpeg(const std::vector<std::string>& args, const std::string& output);

// A test-pattern clip with `audio` sine tracks (at least 0) and `subtitles` SRT tracks.
bool MakeClip(const std::string& path, double seconds, int audio, int subtitles,
              const std::string& size = "160x120", int rate = 25);

// Polls pred every 20 ms for up to ms milliseconds.
bool WaitUntil(int ms, const std::function<bool()>& pred);
