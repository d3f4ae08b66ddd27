/*
 * Turns the player window's button presses, open-dialog result and seek-bar tick into command
 * words for the main window, reading and changing shared state on theApp. Post records each word
 * as LastCommand before handing it to the callback, so the word is kept even when no callback was
 * given.
 */
#include "player/playercontrols.h"

#include "core/talvex.h"

void PlayerControls::Post(const CString& word) {
    lastCommand_ = word;
    if (post_) post_(word);
}

bool PlayerControls::PlayPause(IconPair& icons) {
    if (theApp.playerState == "OnPlay") {
        Post("VopaSoftPlayerPause:");
        icons = PlayerIcons::kPlayPauseWhilePlaying;
        return true;
    }
    // Any other playerState posts nothing and leaves icons as the caller passed them.
    if (theApp.playerState == "OnPause" || theApp.playerState == "OnStop") {
        Post("VopaSoftPlayerPlay:");
        icons = PlayerIcons::kPlayPause;
        return true;
    }
    return false;
}

void PlayerControls::Stop() {
    if (theApp.playerState != "OnStop") Post("VopaSoftPlayerStop:");
}

void PlayerControls::Reset() {
    if (theApp.mediaPath.GetLength() >= 2) Post("VopaSoftPlayerReset:");
}

void PlayerControls::PreviousMedia() { Post("VopaSoftPlayerPlayPre:"); }
void PlayerControls::NextMedia() { Post("VopaSoftPlayerPlayNext:"); }
void PlayerControls::OpenDownloader() { Post("OpenDownloaderWndFromPlayer:"); }

IconPair PlayerControls::ToggleMute(IMediaPlayer* player) {
    theApp.playerMuted = theApp.playerMuted ? 0 : 1;
    if (theApp.playerMuted) {
        if (player) player->SetVolume(0);
        return PlayerIcons::kMuted;
    }
    if (player) player->SetVolume(theApp.playerVolume);
    return PlayerIcons::kMute;
}

bool PlayerControls::StepVolume(int delta, bool& unmuted) {
    unmuted = false;
    int v = theApp.playerVolume;
    // At a bound nothing changes and nothing is posted: from 200, a step up returns false.
    // Otherwise the result is clamped, so 195 stepped up becomes 200, not 205.
    if ((delta > 0 && v >= 200) || (delta < 0 && v <= 0)) return false;
    v += delta;
    theApp.playerVolume = v > 200 ? 200 : (v < 0 ? 0 : v);
    if (theApp.playerMuted) {
        theApp.playerMuted = 0;
        unmuted = true;
    }
    Post("VopaSoftPlayerSetVolume:");
    return true;
}

bool PlayerControls::VolumeUp(bool& unmuted) { return StepVolume(10, unmuted); }
bool PlayerControls::VolumeDown(bool& unmuted) { return StepVolume(-10, unmuted); }

void PlayerControls::OpenFiles(bool ok, const std::vector<CString>& paths) {
    if (!ok) return;
    theApp.playQueue.RemoveAll();
    for (const CString& p : paths) {
        // mediaKind_ ends as the kind of the last path, even one not queued; only kinds 1 and 2 go
        // into the queue.
        mediaKind_ = theApp.GetMediaFileKind(p);
        if (mediaKind_ == 1 || mediaKind_ == 2) theApp.playQueue.Add(p);
    }
    // The queue was emptied even if no path was kept; then nothing is posted and playback has an
    // empty queue.
    if (theApp.playQueue.GetSize() >= 1) {
        // The index is set to -1 before the play word is posted, ahead of any queued item.
        theApp.playQueueIndex = -1;
        Post("VopaSoftPlayerPlayLocalFile:");
        Post("SelectFirstPlayLocalPlaylistFile:");
    }
}

int PlayerControls::SeekTick(int barPosition) {
    // A pending seek request posts the bar's position once and clears the request; otherwise the
    // bar is moved back to the stored seekPosition.
    if (theApp.seekRequest > 0) {
        theApp.seekPosition = barPosition;
        Post("VopaSoftPlayerPlayProgress:");
        theApp.seekRequest = 0;
        return barPosition;
    }
    return theApp.seekPosition;
}

void PlayerControls::JumpBy(IMediaPlayer* player, int64_t deltaMs) {
    if (!player) return;
    // Only the start is clamped, to 0; the media's length is not checked here.
    int64_t t = player->GetTime() + deltaMs;
    player->SetTime(t < 0 ? 0 : t);
}
