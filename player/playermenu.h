// The player menu (menu 492) as a tree built from the program's state and the track lists, and
// what its commands do, apart from the window. Item ids are the menu's command numbers; all of
// them lie below 0x7fff but "使用带注释字幕", which travels shifted like every command above it.
#pragma once
#include <vector>

#include "platform/cstring.h"
#include "platform/types.h"

enum PlayerMenuCommand : UINT {
    ID_PLAYER_OPEN_LOCAL = 4024,
    ID_PLAYER_PLAY = 4011,
    ID_PLAYER_PAUSE = 4012,
    ID_PLAYER_STOP = 4013,
    ID_PLAYER_RESET = 4014,
    ID_PLAYER_PREV = 4015,
    ID_PLAYER_NEXT = 4016,
    ID_PLAYER_FORWARD = 4017,
    ID_PLAYER_BACK = 4018,
    ID_PLAYER_SUB_CLOSE = 4019,
    ID_PLAYER_SUB_LOAD = 4023,
    ID_PLAYER_ORDER_LIST = 4027,
    ID_PLAYER_ORDER_RANDOM = 4028,
    ID_PLAYER_ORDER_REPEAT = 4029,
    ID_PLAYER_MINI = 4036,
    ID_PLAYER_MEDIA_SUB_FIRST = 2074,  // to 2081
    ID_PLAYER_SUB_BOTH = 2082,
    ID_PLAYER_SUB_ENG = 2083,
    ID_PLAYER_SUB_CHN = 2084,
    ID_PLAYER_AUDIO_FIRST = 2085,      // to 2089
    ID_PLAYER_ORDER_CHNENG = 2090,
    ID_PLAYER_ORDER_ENGCHN = 2091,
    ID_PLAYER_COLOUR_FIRST = 2055,     // to 2064
    ID_PLAYER_SIZE_FIRST = 2065,       // to 2069
    ID_PLAYER_MARKED_ASS = 33484,
};

constexpr int kMaxMenuSubtitleTracks = 8;
constexpr int kMaxMenuAudioTracks = 5;
// subtitleMenuMode after "关闭字幕": no track and no file of the program is shown. It is not the
// position of a track, so the first media track keeps its own state.
constexpr int kSubtitlesClosed = -1;

struct PlayerMenuItem {
    enum Kind { Command, Separator, Popup } kind = Command;
    UINT id = 0;
    CString text;
    bool enabled = true;
    bool checkable = false;  // an item that shows a check mark by its state
    bool checked = false;
    std::vector<PlayerMenuItem> items;  // a popup's items
};

// The first popup of menu 492, completed with the track items and, when the loaded script's file
// exists, the program's own subtitle items; states as the menu shows them.
PlayerMenuItem BuildPlayerMenu(bool scriptFileExists, bool fullscreen);

// The text of a track entry ("name::id") before its first "::", and the libvlc id after it
// (-1 when there is none).
CString TrackEntryName(const CString& entry);
int TrackEntryId(const CString& entry);

// What a command needs of the player window.
class PlayerMenuTarget {
public:
    virtual ~PlayerMenuTarget() = default;
    virtual void SetSubtitleFile(const CString& utf8Path) = 0;
    virtual void SelectSubtitleTrack(int trackId) = 0;
    virtual void SelectAudioTrack(int trackId) = 0;
    virtual void RebuildSubtitleTrackList() = 0;
    virtual void PlayPause() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;
    virtual void PreviousMedia() = 0;
    virtual void NextMedia() = 0;
    virtual void Forward10s() = 0;
    virtual void Back10s() = 0;
    virtual void OpenMedia() = 0;
    // The file-open dialog for a subtitle; empty when cancelled.
    virtual CString ChooseSubtitleFile(const CString& initialFolder) = 0;
    virtual void PostCommand(const CString& word) = 0;
};

// Runs a command of the menu; false for an id that is none of them.
bool RunPlayerMenuCommand(UINT id, PlayerMenuTarget& target);

// Loading a subtitle file from the menu. Only a readable subtitle of a known kind is used: a
// playback data file becomes the script (the media plays again with it, as a choice of the
// subtitle chooser does); another subtitle becomes a further track of the player.
void LoadSubtitleFromMenu(const CString& path, PlayerMenuTarget& target);
