// What the player window's buttons, open dialog and once-a-second tick do, apart from the
// windows: the command words they post and the shared state they change.
#pragma once
#include <functional>
#include <vector>

#include "platform/cstring.h"
#include "player/mediaplayer.h"

struct IconPair {
    int in = 0, out = 0;
};

// Icon pairs of the control bar by role.
namespace PlayerIcons {
constexpr IconPair kPlayState{468, 468}, kDownloads{464, 464}, kProgress{481, 481}, kOpen{466, 467},
    kStop{479, 480}, kPrevious{476, 475}, kPlayPause{471, 473}, kPlayPauseWhilePlaying{473, 471}, kNext{470, 469},
    kReset{477, 478}, kMute{482, 483}, kMuted{483, 482}, kVolumeUp{459, 460}, kVolumeDown{462, 463};
}

class PlayerControls {
public:
    // post receives each command word for the main window.
    explicit PlayerControls(std::function<void(const CString&)> post) : post_(std::move(post)) {}

    void Post(const CString& word);
    const CString& LastCommand() const { return lastCommand_; }

    // Play/pause by playerState; true with the button's new icons when a word was posted.
    bool PlayPause(IconPair& icons);
    void Stop();
    void Reset();
    void PreviousMedia();
    void NextMedia();
    void OpenDownloader();
    // Flips playerMuted and applies it to the player; returns the mute button's icons.
    IconPair ToggleMute(IMediaPlayer* player);
    // Steps playerVolume by 10 within 0..200 and posts the change; true when it changed. A press
    // also ends a mute (unmuted set to true), since the main window applies the volume anyway.
    bool VolumeUp(bool& unmuted);
    bool VolumeDown(bool& unmuted);
    // The open dialog's result: ok false (cancelled) leaves playQueue as it was.
    void OpenFiles(bool ok, const std::vector<CString>& paths);
    // Seek bar part of the one-second tick: the bar's new position.
    int SeekTick(int barPosition);
    // Ten-second jumps, never before the start.
    static void JumpBy(IMediaPlayer* player, int64_t deltaMs);

    int LastMediaKind() const { return mediaKind_; }

private:
    bool StepVolume(int delta, bool& unmuted);
    std::function<void(const CString&)> post_;
    CString lastCommand_;
    int mediaKind_ = 0;
};
