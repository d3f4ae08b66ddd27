#include "player/vlcwrapper.h"

#include <vlc/vlc.h>

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "core/talvex.h"
#include "player/backgroundstops.h"
#include "player/clockstart.h"
#include "player/playclock.h"
#include "player/tracklist.h"
#include "player/vlcinstance.h"

namespace {
// libvlc adds slaves by URI: an absolute file:// URI with every byte outside the unreserved set
// percent-encoded.
CString PathToFileUri(const CString& path) {
    std::string abs = path.str();
    if (abs.empty()) return CString();
    if (abs[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return CString();
        abs = std::string(cwd) + "/" + abs;
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : abs) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (keep) {
            uri += (char)c;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return CString(uri);
}

std::vector<TrackDescription> ReadDescriptions(libvlc_track_description_t* list) {
    std::vector<TrackDescription> out;
    for (libvlc_track_description_t* d = list; d; d = d->p_next)
        out.push_back({CString(d->psz_name ? d->psz_name : ""), d->i_id});
    if (list) libvlc_track_description_list_release(list);
    return out;
}
}  // namespace

// One libvlc media player at a time serves the facade. libvlc's stop, and the stop inside giving a
// player another media, waits on the calling thread for the media's input thread to end: seconds
// for some media. So a player whose media is under way is never stopped here: it is retired (it
// tells this facade nothing more, its sound is cut) and stopped and released by the facade's own
// worker, and a fresh player, set up as the old one was, takes its place. Nothing asked of the
// facade afterwards can reach the retired player.
class VLCWrapperImpl {
public:
    VLCWrapperImpl() {
        instance_ = AcquireVlcInstance();
        if (instance_) player_ = libvlc_media_player_new(instance_);
        if (player_) AttachEvents();
        clockStart_ = clockstart::Register([this](int64_t startMs) {
            if (published_.TellStart(startMs) && timeKnown_) timeKnown_();
        });
        if (!player_) theApp.PostStatusMessage(1, "播放组件无法启动，不能播放媒体。", 10);
    }
    ~VLCWrapperImpl() {
        clockstart::Unregister(clockStart_);
        if (player_) {
            DetachEvents();
            // The window the video is drawn into goes after this facade: nothing draws into it then.
            libvlc_media_player_stop(player_);
            libvlc_media_player_release(player_);
        }
        if (media_) libvlc_media_release(media_);
        retired_.Finish();
        if (instance_) libvlc_release(instance_);
    }

    bool Ready() const { return player_ != nullptr; }
    bool fullscreen_ = false;

    static void OnTimeChanged(const libvlc_event_t* e, void* self) {
        VLCWrapperImpl* impl = static_cast<VLCWrapperImpl*>(self);
        if (impl->published_.Publish(e->u.media_player_time_changed.new_time) && impl->timeKnown_) impl->timeKnown_();
    }

    // On libvlc's thread: only the flag is set; the window reads it at its next look at the player.
    static void OnError(const libvlc_event_t*, void* self) { static_cast<VLCWrapperImpl*>(self)->errorReported_ = true; }

    // On the input thread, which logs the decoders ready next (after a start or a seek).
    static void OnBuffering(const libvlc_event_t* e, void* self) {
        if (e->u.media_player_buffering.new_cache >= 100.0f)
            clockstart::BufferingDone(static_cast<VLCWrapperImpl*>(self)->clockStart_);
    }

    void AttachEvents() {
        libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
        libvlc_event_attach(events, libvlc_MediaPlayerTimeChanged, &VLCWrapperImpl::OnTimeChanged, this);
        libvlc_event_attach(events, libvlc_MediaPlayerBuffering, &VLCWrapperImpl::OnBuffering, this);
        libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, &VLCWrapperImpl::OnError, this);
        for (auto& h : timeChangedHandlers_) libvlc_event_attach(events, libvlc_MediaPlayerTimeChanged, h.first, h.second);
    }
    // When this returns, no handler of this facade runs for the player nor will run again.
    void DetachEvents() {
        libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
        for (auto& h : timeChangedHandlers_) libvlc_event_detach(events, libvlc_MediaPlayerTimeChanged, h.first, h.second);
        libvlc_event_detach(events, libvlc_MediaPlayerEncounteredError, &VLCWrapperImpl::OnError, this);
        libvlc_event_detach(events, libvlc_MediaPlayerBuffering, &VLCWrapperImpl::OnBuffering, this);
        libvlc_event_detach(events, libvlc_MediaPlayerTimeChanged, &VLCWrapperImpl::OnTimeChanged, this);
    }

    // Whether the player has an input that a stop would wait for.
    bool UnderWay() {
        const libvlc_state_t state = libvlc_media_player_get_state(player_);
        return state != libvlc_NothingSpecial && state != libvlc_Stopped;
    }

    // The current player and its media go to the worker; a fresh player, set up as that one
    // was, takes their place, without a media. Without a fresh player the old one is stopped here.
    void ReplacePlayer() {
        libvlc_media_player_t* fresh = libvlc_media_player_new(instance_);
        if (!fresh) {
            libvlc_media_player_stop(player_);  // the old way, waiting, rather than no player
            return;
        }
        DetachEvents();
        libvlc_media_player_t* old = player_;
        libvlc_media_t* oldMedia = media_;
        libvlc_audio_set_mute(old, 1);  // the old media is not heard while its input ends
        // Until the old player is released its output holds its X window: libvlc's output for
        // the fresh player, finding it busy, would open a top-level window of its own.
        const bool holdsWindow = xwindowSet_;
        const VideoWindowHandle oldWindow = xwindow_;
        if (holdsWindow) windowsInUse_->Hold(oldWindow);
        retired_.Post([old, oldMedia, holdsWindow, oldWindow, inUse = windowsInUse_] {
            libvlc_media_player_stop(old);
            libvlc_media_player_release(old);
            if (oldMedia) libvlc_media_release(oldMedia);
            if (holdsWindow) inUse->Free(oldWindow);
        });
        if (holdsWindow && freshWindow_) {
            const VideoWindowHandle window =
                freshWindow_([inUse = windowsInUse_](VideoWindowHandle w) { return inUse->Held(w); });
            if (window) xwindow_ = window;
        }
        player_ = fresh;
        media_ = nullptr;
        AttachEvents();
        if (xwindowSet_) libvlc_media_player_set_xwindow(player_, xwindow_);
        if (volume_ >= 0) libvlc_audio_set_volume(player_, volume_);
        if (muted_) libvlc_audio_set_mute(player_, 1);
        if (rate_ != 1.0f) libvlc_media_player_set_rate(player_, rate_);
    }

    // A media from a path or a location (with its option), on the facade's instance.
    libvlc_media_t* MakeMedia(const CString& source, bool location, const CString& option) {
        if (!location) return libvlc_media_new_path(instance_, source);
        libvlc_media_t* media = libvlc_media_new_location(instance_, source);
        if (media) libvlc_media_add_option(media, option);
        return media;
    }

    // The player takes the media; the facade holds the one reference to it.
    void Give(libvlc_media_t* media) {
        media_ = media;
        libvlc_media_player_set_media(player_, media_);
        libvlc_video_set_key_input(player_, 0);
        libvlc_video_set_mouse_input(player_, 0);
    }

    void Open(const CString& source, bool location, const CString& option) {
        if (!Ready()) return;
        libvlc_media_t* media = MakeMedia(source, location, option);
        if (!media) return;
        ++requests_;
        published_.Forget();
        stopped_ = false;
        if (UnderWay()) ReplacePlayer();
        source_ = source;
        sourceIsLocation_ = location;
        option_ = option;
        libvlc_media_t* old = media_;
        Give(media);
        errorReported_ = false;  // the replaced media's input has ended, or tells nothing more
        if (old) libvlc_media_release(old);
    }

    void Stop() {
        ++requests_;
        published_.Forget();
        if (!UnderWay()) {
            libvlc_media_player_stop(player_);  // no input to wait for
            return;
        }
        ReplacePlayer();
        // The same media stays the player's, to be played again from its start: a media of its own.
        if (media_ == nullptr && !source_.IsEmpty())
            if (libvlc_media_t* media = MakeMedia(source_, sourceIsLocation_, option_)) Give(media);
        stopped_ = true;
    }

    int State() {
        const libvlc_state_t state = libvlc_media_player_get_state(player_);
        // A player that took a stopped one's place stands stopped until it is played or given another media.
        if (stopped_ && state == libvlc_NothingSpecial) return (int)libvlc_Stopped;
        return (int)state;
    }

    libvlc_instance_t* instance_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
    libvlc_media_t* media_ = nullptr;
    CString source_, option_;  // the media last opened: a path, or a location and its option
    bool sourceIsLocation_ = false;
    bool stopped_ = false;
    int64_t seekAfterEnd_ = -1;  // a place asked for after the input ended, for the play that follows
    // What a fresh player is given of what its predecessor was given.
    VideoWindowHandle xwindow_ = 0;
    bool xwindowSet_ = false;
    int volume_ = -1;
    bool muted_ = false;
    float rate_ = 1.0f;
    std::vector<std::pair<TimeChangedHandler, void*>> timeChangedHandlers_;
    PublishedTime published_;  // libvlc's last time update and its moment
    std::function<void()> timeKnown_;
    uint64_t clockStart_ = 0;
    std::atomic<bool> errorReported_{false};
    uint64_t requests_ = 0;  // stops, pauses, seeks and media asked for
    // The X windows that players being stopped by the worker still draw into.
    class WindowsInUse {
    public:
        void Hold(VideoWindowHandle w) {
            std::lock_guard<std::mutex> hold(lock_);
            held_.insert(w);
        }
        void Free(VideoWindowHandle w) {
            std::lock_guard<std::mutex> hold(lock_);
            auto it = held_.find(w);
            if (it != held_.end()) held_.erase(it);
        }
        bool Held(VideoWindowHandle w) {
            std::lock_guard<std::mutex> hold(lock_);
            return held_.count(w) > 0;
        }

    private:
        std::mutex lock_;
        std::multiset<VideoWindowHandle> held_;
    };
    std::shared_ptr<WindowsInUse> windowsInUse_ = std::make_shared<WindowsInUse>();
    VLCWrapper::FreshVideoWindow freshWindow_;
    BackgroundStops retired_;
};

VLCWrapper::VLCWrapper() : impl_(new VLCWrapperImpl) {}
VLCWrapper::~VLCWrapper() = default;

bool VLCWrapper::IsReady() const { return impl_->Ready(); }

#define PLAYER_OR(neutral)          \
    if (!impl_->Ready()) return neutral; \
    libvlc_media_player_t* p = impl_->player_

void VLCWrapper::OpenMedia(const CString& path) { impl_->Open(path, false, CString()); }
void VLCWrapper::OpenMediaPath(const CString& path) { impl_->Open(path, false, CString()); }
void VLCWrapper::OpenLocation(const CString& url, const CString& option) { impl_->Open(url, true, option); }

void VLCWrapper::SetVideoWindow(VideoWindowHandle window) {
    PLAYER_OR();
    impl_->xwindow_ = window;
    impl_->xwindowSet_ = true;
    libvlc_media_player_set_xwindow(p, window);
}

void VLCWrapper::SetFreshVideoWindow(FreshVideoWindow fresh) { impl_->freshWindow_ = std::move(fresh); }

bool VLCWrapper::VideoWindowInUse(VideoWindowHandle window) const { return impl_->windowsInUse_->Held(window); }

int VLCWrapper::Play() {
    PLAYER_OR(-1);
    // Started afresh (not resumed), the film plays from 0, and libvlc tells when its clock starts.
    const libvlc_state_t state = libvlc_media_player_get_state(p);
    impl_->stopped_ = false;
    if (state == libvlc_NothingSpecial || state == libvlc_Stopped || state == libvlc_Ended || state == libvlc_Error) {
        impl_->published_.ExpectStart();
        impl_->errorReported_ = false;
    } else {
        impl_->published_.Forget();
    }
    // libvlc's play only wakes the input a player still holds, and one that ended or failed does
    // nothing more: the media starts again on a player of its own.
    if ((state == libvlc_Ended || state == libvlc_Error) && !impl_->source_.IsEmpty()) {
        impl_->ReplacePlayer();
        if (libvlc_media_t* media = impl_->MakeMedia(impl_->source_, impl_->sourceIsLocation_, impl_->option_)) {
            libvlc_media_t* old = impl_->media_;
            impl_->Give(media);
            if (old) libvlc_media_release(old);
        }
        p = impl_->player_;
        const int result = libvlc_media_player_play(p);
        // A place asked for before the play (a repeat going back) is where it starts.
        if (impl_->seekAfterEnd_ >= 0) libvlc_media_player_set_time(p, impl_->seekAfterEnd_);
        impl_->seekAfterEnd_ = -1;
        return result;
    }
    impl_->seekAfterEnd_ = -1;
    return libvlc_media_player_play(p);
}
void VLCWrapper::Pause() {
    PLAYER_OR();
    ++impl_->requests_;
    impl_->published_.Forget();
    libvlc_media_player_pause(p);
}
void VLCWrapper::Stop() {
    if (impl_->Ready()) impl_->Stop();
}
int64_t VLCWrapper::GetTime() {
    PLAYER_OR(0);
    return libvlc_media_player_get_time(p);
}
void VLCWrapper::SetTime(int64_t ms) {
    PLAYER_OR();
    ++impl_->requests_;
    impl_->published_.Forget();
    const libvlc_state_t state = libvlc_media_player_get_state(p);
    impl_->seekAfterEnd_ = state == libvlc_Ended || state == libvlc_Error ? ms : -1;
    libvlc_media_player_set_time(p, ms);
}
bool VLCWrapper::GetPublishedTime(int64_t& timeMs, int64_t& atMs) {
    return impl_->Ready() && impl_->published_.Last(timeMs, atMs);
}
void VLCWrapper::SeekTime(int64_t ms) { SetTime(ms); }
int64_t VLCWrapper::GetLength() {
    PLAYER_OR(0);
    return libvlc_media_player_get_length(p);
}
int VLCWrapper::GetState() { return impl_->Ready() ? impl_->State() : 0; }
float VLCWrapper::GetPosition() {
    PLAYER_OR(0.0f);
    return libvlc_media_player_get_position(p);
}
void VLCWrapper::SetPosition(float position) {
    PLAYER_OR();
    ++impl_->requests_;
    impl_->published_.Forget();
    libvlc_media_player_set_position(p, position);
}
int VLCWrapper::SetRate(float rate) {
    PLAYER_OR(-1);
    impl_->published_.Forget();
    impl_->rate_ = rate;
    return libvlc_media_player_set_rate(p, rate);
}
float VLCWrapper::GetRate() {
    PLAYER_OR(1.0f);
    return libvlc_media_player_get_rate(p);
}
double VLCWrapper::GetFrameRate() {
    if (!impl_->Ready() || !impl_->media_) return 0;
    libvlc_media_track_t** tracks = nullptr;
    const unsigned n = libvlc_media_tracks_get(impl_->media_, &tracks);
    double fps = 0;
    for (unsigned i = 0; i < n && fps == 0; ++i)
        if (tracks[i]->i_type == libvlc_track_video && tracks[i]->video->i_frame_rate_den > 0)
            fps = (double)tracks[i]->video->i_frame_rate_num / tracks[i]->video->i_frame_rate_den;
    if (tracks) libvlc_media_tracks_release(tracks, n);
    return fps;
}
int VLCWrapper::SetVolume(int percent) {
    PLAYER_OR(-1);
    impl_->volume_ = percent;
    return libvlc_audio_set_volume(p, percent);
}
bool VLCWrapper::ErrorReported() { return impl_->Ready() && impl_->errorReported_; }
uint64_t VLCWrapper::RequestCount() { return impl_->requests_; }
int VLCWrapper::GetVolume() {
    PLAYER_OR(0);
    return libvlc_audio_get_volume(p);
}
bool VLCWrapper::IsMuted() {
    PLAYER_OR(false);
    return libvlc_audio_get_mute(p) != 0;
}
void VLCWrapper::SetMute(bool mute) {
    PLAYER_OR();
    impl_->muted_ = mute;
    libvlc_audio_set_mute(p, mute ? 1 : 0);
}
int VLCWrapper::SelectAudioTrack(int track) {
    PLAYER_OR(-1);
    return libvlc_audio_set_track(p, track);
}
int VLCWrapper::SetAudioTrack(int track, int /*unused*/) { return SelectAudioTrack(track); }
int VLCWrapper::SelectSubtitleTrack(int track) {
    PLAYER_OR(-1);
    return libvlc_video_set_spu(p, track);
}
int VLCWrapper::GetSubtitleTrack() {
    PLAYER_OR(-1);
    return libvlc_video_get_spu(p);
}
int VLCWrapper::GetSubtitleTrackCount() {
    PLAYER_OR(0);
    return libvlc_video_get_spu_count(p);
}
int VLCWrapper::SetSubtitleFile(const CString& path) {
    PLAYER_OR(0);
    CString uri = PathToFileUri(path);
    if (uri.IsEmpty()) return 0;
    return libvlc_media_player_add_slave(p, libvlc_media_slave_type_subtitle, uri, true) == 0 ? 1 : 0;
}
// The video stays in the window it was given: the window around it goes full screen. libvlc's own
// full screen would act on that embedded X window, which only a top-level window can do.
bool VLCWrapper::IsFullscreen() {
    PLAYER_OR(false);
    (void)p;
    return impl_->fullscreen_;
}
void VLCWrapper::SetFullscreen(bool on) {
    PLAYER_OR();
    (void)p;
    impl_->fullscreen_ = on;
}
bool VLCWrapper::WillPlay() {
    PLAYER_OR(false);
    return libvlc_media_player_will_play(p) != 0;
}
int VLCWrapper::GetReadBytes() {
    if (!impl_->Ready() || !impl_->media_) return 0;
    libvlc_media_stats_t stats{};
    if (!libvlc_media_get_stats(impl_->media_, &stats)) return 0;
    return stats.i_read_bytes;
}
int VLCWrapper::SetTimeChangedHandler(TimeChangedHandler handler, void* userData) {
    if (!impl_->Ready()) return -1;
    const int result = libvlc_event_attach(libvlc_media_player_event_manager(impl_->player_),
                                           libvlc_MediaPlayerTimeChanged, handler, userData);
    if (result == 0) impl_->timeChangedHandlers_.push_back({handler, userData});
    return result;
}
void VLCWrapper::SetTimeKnownHandler(std::function<void()> handler) { impl_->timeKnown_ = std::move(handler); }

void VLCWrapper::BuildAudioTrackList() {
    if (!impl_->Ready()) {
        theApp.audioTrackList.RemoveAll();
        return;
    }
    int n = libvlc_audio_get_track_count(impl_->player_);
    std::vector<TrackDescription> d;
    if (n >= 1 && n <= kMaxAudioTrackChoices) d = ReadDescriptions(libvlc_audio_get_track_description(impl_->player_));
    FillTrackList(theApp.audioTrackList, n, kMaxAudioTrackChoices, d);
}

void VLCWrapper::BuildSubtitleTrackList() {
    if (!impl_->Ready()) {
        theApp.subtitleTrackList.RemoveAll();
        return;
    }
    int n = libvlc_video_get_spu_count(impl_->player_);
    std::vector<TrackDescription> d;
    if (n >= 1 && n <= kMaxSubtitleTrackChoices) d = ReadDescriptions(libvlc_video_get_spu_description(impl_->player_));
    FillTrackList(theApp.subtitleTrackList, n, kMaxSubtitleTrackChoices, d);
}
