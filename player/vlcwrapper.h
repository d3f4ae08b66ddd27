// The program's only way to play media: one libvlc instance and one media player per object.
// When libvlc cannot start (plug-ins missing), every operation does nothing and returns a
// neutral value, and the learner is told once per facade.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/cstring.h"
#include "player/mediaplayer.h"

struct libvlc_event_t;
typedef void (*TimeChangedHandler)(const struct libvlc_event_t* event, void* userData);

// An X window id: the window into which the video is drawn.
typedef uint32_t VideoWindowHandle;

class VLCWrapperImpl;

class VLCWrapper : public IMediaPlayer {
public:
    VLCWrapper();
    ~VLCWrapper() override;
    VLCWrapper(const VLCWrapper&) = delete;
    VLCWrapper& operator=(const VLCWrapper&) = delete;

    // False when libvlc could not create the instance or the player.
    bool IsReady() const;

    // Paths and URLs are UTF-8. Opening never starts playback.
    void OpenMedia(const CString& path);
    void OpenMediaPath(const CString& path);
    void OpenLocation(const CString& url, const CString& option);
    void SetVideoWindow(VideoWindowHandle window);
    // An X window can show one player's video at a time: a player that takes the place of one whose
    // media is still ending asks `fresh` for another window, passing what tells a window still in
    // use by an ending player. Without it, or when it gives 0, the player keeps the window it had.
    using FreshVideoWindow = std::function<VideoWindowHandle(const std::function<bool(VideoWindowHandle)>& inUse)>;
    void SetFreshVideoWindow(FreshVideoWindow fresh);
    // Whether a player that is ending still holds the window.
    bool VideoWindowInUse(VideoWindowHandle window) const;

    int Play() override;
    void Pause() override;
    void Stop() override;
    int64_t GetTime() override;
    bool GetPublishedTime(int64_t& timeMs, int64_t& atMs) override;
    void SetTime(int64_t ms) override;
    void SeekTime(int64_t ms);
    int64_t GetLength() override;
    int GetState() override;
    float GetPosition();
    void SetPosition(float position);
    int SetRate(float rate) override;
    float GetRate() override;
    double GetFrameRate() override;
    int SetVolume(int percent) override;
    // libvlc's error event, which it sends on its own thread, only sets a flag read here.
    bool ErrorReported() override;
    uint64_t RequestCount() override;
    int GetVolume();
    bool IsMuted();
    void SetMute(bool mute);
    int SelectAudioTrack(int track);
    int SetAudioTrack(int track, int unused);
    int SelectSubtitleTrack(int track);
    int GetSubtitleTrackCount();
    int GetSubtitleTrack();  // the track shown, -1 when none
    // Non-zero when the file became the subtitle of the current media.
    int SetSubtitleFile(const CString& path);
    bool IsFullscreen();
    void SetFullscreen(bool on);
    bool WillPlay();
    int GetReadBytes();
    int SetTimeChangedHandler(TimeChangedHandler handler, void* userData);
    // Called on libvlc's own thread when the player publishes its first play time since it was
    // started, paused, moved or given another media, or tells when a film started afresh starts
    // its clock: the film is (about to be) under way. Set it before playing.
    void SetTimeKnownHandler(std::function<void()> handler);

    // Refill theApp.audioTrackList / theApp.subtitleTrackList from the playing media.
    void BuildAudioTrackList();
    void BuildSubtitleTrackList();

private:
    std::unique_ptr<VLCWrapperImpl> impl_;
};
