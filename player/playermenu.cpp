/*
 * Builds the player's context menu as a window-free tree of PlayerMenuItem values from the state
 * in theApp, and runs a chosen command against a PlayerMenuTarget. BuildPlayerMenu reads the track
 * lists, subtitle mode, colour, size, language order, play order and play state to set each item's
 * check and enable flags. RunPlayerMenuCommand turns an id back into a change in theApp plus calls
 * on the target. subtitleMenuMode holds a media track's index, 25, 26 or 27 for the program's own
 * subtitle files, or kSubtitlesClosed. Track entries carry a name and a libvlc id separated by
 * "::".
 */
#include "player/playermenu.h"

#include <memory>

#include "core/talvex.h"
#include "platform/file.h"

namespace {
// kColourWords and kColourTexts run in parallel by index: colour item i shows kColourTexts[i] and
// stores kColourWords[i]. Both must keep ten entries to match the loops bounded by 10.
const char* const kColourWords[] = {"White", "WeakGray", "WeakYellow", "Yellow", "GoldYellow",
                                    "QingSe", "Green", "HighGreen", "WeakZhiSe", "Pink"};
const char* const kColourTexts[] = {"[字幕颜色]白色",   "[字幕颜色]淡灰色", "[字幕颜色]淡黄色", "[字幕颜色]黄色",
                                    "[字幕颜色]金黄色", "[字幕颜色]青色",   "[字幕颜色]绿色",   "[字幕颜色]深绿色",
                                    "[字幕颜色]淡紫色", "[字幕颜色]粉红色"};
// Sizes are kept as strings and compared textually, so "16" is checked only when subtitleFontSize
// is exactly "16".
const char* const kSizeWords[] = {"12", "16", "20", "25", "30"};

// A plain command item: not checkable, not checked, and enabled unless told otherwise.
PlayerMenuItem Item(UINT id, const char* text, bool enabled = true) {
    PlayerMenuItem i;
    i.id = id;
    i.text = text;
    i.enabled = enabled;
    return i;
}
PlayerMenuItem Check(UINT id, const char* text, bool checked, bool enabled = true) {
    PlayerMenuItem i = Item(id, text, enabled);
    i.checkable = true;
    i.checked = checked;
    return i;
}
PlayerMenuItem Separator() {
    PlayerMenuItem i;
    i.kind = PlayerMenuItem::Separator;
    return i;
}
// The children are moved in, so the caller's vector is left empty.
PlayerMenuItem Popup(const char* text, std::vector<PlayerMenuItem> items) {
    PlayerMenuItem i;
    i.kind = PlayerMenuItem::Popup;
    i.text = text;
    i.items = std::move(items);
    return i;
}

// The program's subtitle files are written again with the new settings; the one in use, if any,
// is handed to the player.
void RewriteProgramSubtitles(PlayerMenuTarget& target) {
    CTalvexApp& a = theApp;
    // The files are rewritten from scriptPath before any path is handed over, so the player loads
    // the new settings; a mode that is a media track or closed leaves the player's subtitle alone.
    a.WritePlayerSubtitleFiles(a.scriptPath);
    switch (a.subtitleMenuMode) {
        case 25: target.SetSubtitleFile(a.ToUtf8(a.playerBothAssPath)); break;
        case 26: target.SetSubtitleFile(a.ToUtf8(a.playerEngAssPath)); break;
        case 27: target.SetSubtitleFile(a.ToUtf8(a.playerChnAssPath)); break;
        default: break;
    }
}

bool FileIsReadable(const CString& path) {
    // A pipe or a device under a subtitle's name would hold the window in the open or the read.
    if (!CTalvexApp::IsSubtitleSizedFile(path)) return false;
    CFile f;
    return f.Open(path, CFile::modeRead) != FALSE;
}
}  // namespace

// "English::3" gives "English"; an entry without "::" is returned whole.
CString TrackEntryName(const CString& entry) {
    int sep = entry.Find("::");
    return sep < 0 ? entry : entry.Left(sep);
}

// "English:: 3 " gives 3 after Trim; "English::3a" stops strtol at 'a' and gives -1, as do a
// missing separator and an empty id.
int TrackEntryId(const CString& entry) {
    int sep = entry.Find("::");
    if (sep < 0) return -1;
    CString id = entry.Mid(sep + 2);
    id.Trim();
    if (id.IsEmpty()) return -1;
    char* end = nullptr;
    long v = strtol(id.GetString(), &end, 10);
    return (end && *end == '\0') ? (int)v : -1;
}

PlayerMenuItem BuildPlayerMenu(bool scriptFileExists, bool fullscreen) {
    CTalvexApp& a = theApp;
    // A media path of fewer than two characters counts as no media.
    const bool hasMedia = a.mediaPath.GetLength() >= 2;
    const int mode = a.subtitleMenuMode;

    std::vector<PlayerMenuItem> mediaTracks;
    // Capped at kMaxMenuSubtitleTracks, with consecutive ids from ID_PLAYER_MEDIA_SUB_FIRST; item
    // i is checked when subtitleMenuMode equals i.
    for (int i = 0; i < a.subtitleTrackList.GetSize() && i < kMaxMenuSubtitleTracks; ++i) {
        PlayerMenuItem t;
        t.id = ID_PLAYER_MEDIA_SUB_FIRST + (UINT)i;
        // Entries are stored as UTF-8 and converted to ANSI before the name is split off.
        t.text = TrackEntryName(a.Utf8ToAnsi(a.subtitleTrackList[i]));
        t.checkable = true;
        t.checked = mode == i;
        mediaTracks.push_back(t);
    }
    std::vector<PlayerMenuItem> programSubtitles;
    // The program's subtitle choices, language order, colours and sizes are offered only when the
    // script file exists.
    if (scriptFileExists) {
        programSubtitles = {Check(ID_PLAYER_SUB_BOTH, "[字幕显示]双语字幕", mode == 25),
                            Check(ID_PLAYER_SUB_ENG, "[字幕显示]外文字幕", mode == 26),
                            Check(ID_PLAYER_SUB_CHN, "[字幕显示]中文字幕", mode == 27),
                            Separator(),
                            Check(ID_PLAYER_ORDER_CHNENG, "[字幕顺序]中上外下", a.subtitleLanguageOrder == "chneng"),
                            Check(ID_PLAYER_ORDER_ENGCHN, "[字幕顺序]外上中下", a.subtitleLanguageOrder == "engchn"),
                            Separator(),
                            Separator()};
        for (int i = 0; i < 10; ++i)
            programSubtitles.push_back(Check(ID_PLAYER_COLOUR_FIRST + (UINT)i, kColourTexts[i], a.subtitleColourScheme == kColourWords[i]));
        programSubtitles.push_back(Separator());
        for (int i = 0; i < 5; ++i) {
            CString text;
            // The text is formatted apart and set afterwards, because Check takes only a const
            // char*.
            text.Format("[字幕字体大小]%s号", kSizeWords[i]);
            PlayerMenuItem s = Check(ID_PLAYER_SIZE_FIRST + (UINT)i, "", a.subtitleFontSize == kSizeWords[i]);
            s.text = text;
            programSubtitles.push_back(s);
        }
    } else {
        // No script: the popup keeps its blank placeholder.
        programSubtitles.push_back(Item(4041, " ", false));
    }
    std::vector<PlayerMenuItem> audioTracks;
    // Audio items follow the same id scheme from ID_PLAYER_AUDIO_FIRST and are checked by
    // audioTrackIndex.
    for (int i = 0; i < a.audioTrackList.GetSize() && i < kMaxMenuAudioTracks; ++i) {
        PlayerMenuItem t;
        t.id = ID_PLAYER_AUDIO_FIRST + (UINT)i;
        t.text = TrackEntryName(a.Utf8ToAnsi(a.audioTrackList[i]));
        t.checkable = true;
        t.checked = a.audioTrackIndex == i;
        audioTracks.push_back(t);
    }

    // Fast forward and back are enabled only while playing, matching PlayerInput, which takes
    // arrow keys only in state 3.
    const bool playing = a.playerState == "OnPlay";
    PlayerMenuItem menu = Popup("Player Pop Menu", {});
    menu.items.push_back(Popup("打开媒体", {Item(ID_PLAYER_OPEN_LOCAL, "打开本地媒体")}));
    menu.items.push_back(Popup("播放控制", {Check(ID_PLAYER_PLAY, "播放", playing),
                                          Check(ID_PLAYER_PAUSE, "暂停", a.playerState == "OnPause"),
                                          Check(ID_PLAYER_STOP, "停止", a.playerState == "OnStop"),
                                          Item(ID_PLAYER_RESET, "重置", hasMedia),
                                          Item(ID_PLAYER_FORWARD, "快进10秒", playing),
                                          Item(ID_PLAYER_BACK, "倒退10秒", playing),
                                          Item(ID_PLAYER_PREV, "上一媒体", hasMedia),
                                          Item(ID_PLAYER_NEXT, "下一媒体", hasMedia)}));
    menu.items.push_back(Popup("字幕", {Item(ID_PLAYER_SUB_LOAD, "载入字幕", hasMedia),
                                       Check(ID_PLAYER_SUB_CLOSE, "关闭字幕", mode == kSubtitlesClosed),
                                       Separator(),
                                       Popup("自带字幕", std::move(mediaTracks)),
                                       Popup("软件字幕", std::move(programSubtitles)),
                                       Separator(),
                                       Item(ID_PLAYER_MARKED_ASS, "使用带注释字幕")}));
    menu.items.push_back(Popup("声道", std::move(audioTracks)));
    menu.items.push_back(Popup("播放顺序", {Check(ID_PLAYER_ORDER_LIST, "顺序播放", a.playOrderMode == 1),
                                          Check(ID_PLAYER_ORDER_RANDOM, "随机播放", a.playOrderMode == 2),
                                          Check(ID_PLAYER_ORDER_REPEAT, "单个循环", a.playOrderMode == 3)}));
    menu.items.push_back(Separator());
    // Compact mode is disabled in full screen.
    menu.items.push_back(Check(ID_PLAYER_MINI, "精简模式", a.playerMiniStyle == 1, !fullscreen));
    return menu;
}

bool RunPlayerMenuCommand(UINT id, PlayerMenuTarget& target) {
    CTalvexApp& a = theApp;
    // Range ids are tested before the switch; an id past the current list does nothing but still
    // counts as handled, e.g. with two tracks the third id gives k = 2 and returns true.
    if (id >= ID_PLAYER_MEDIA_SUB_FIRST && id < ID_PLAYER_MEDIA_SUB_FIRST + kMaxMenuSubtitleTracks) {
        const int k = (int)(id - ID_PLAYER_MEDIA_SUB_FIRST);
        if (k >= a.subtitleTrackList.GetSize()) return true;
        target.SelectSubtitleTrack(TrackEntryId(a.subtitleTrackList[k]));
        a.subtitleMenuMode = k;
        return true;
    }
    if (id >= ID_PLAYER_AUDIO_FIRST && id < ID_PLAYER_AUDIO_FIRST + kMaxMenuAudioTracks) {
        const int k = (int)(id - ID_PLAYER_AUDIO_FIRST);
        if (k >= a.audioTrackList.GetSize()) return true;
        a.audioTrackIndex = k;
        target.SelectAudioTrack(TrackEntryId(a.audioTrackList[k]));
        return true;
    }
    // The offset from ID_PLAYER_COLOUR_FIRST indexes kColourWords directly, so this range must
    // stay at ten ids.
    if (id >= ID_PLAYER_COLOUR_FIRST && id < ID_PLAYER_COLOUR_FIRST + 10) {
        a.subtitleColourScheme = kColourWords[id - ID_PLAYER_COLOUR_FIRST];
        RewriteProgramSubtitles(target);
        return true;
    }
    if (id >= ID_PLAYER_SIZE_FIRST && id < ID_PLAYER_SIZE_FIRST + 5) {
        a.subtitleFontSize = kSizeWords[id - ID_PLAYER_SIZE_FIRST];
        RewriteProgramSubtitles(target);
        return true;
    }
    switch (id) {
        case ID_PLAYER_OPEN_LOCAL: target.OpenMedia(); return true;
        case ID_PLAYER_PLAY:
        case ID_PLAYER_PAUSE: target.PlayPause(); return true;
        case ID_PLAYER_STOP: target.Stop(); return true;
        case ID_PLAYER_RESET: target.Reset(); return true;
        case ID_PLAYER_FORWARD: target.Forward10s(); return true;
        case ID_PLAYER_BACK: target.Back10s(); return true;
        case ID_PLAYER_PREV: target.PreviousMedia(); return true;
        case ID_PLAYER_NEXT: target.NextMedia(); return true;
        case ID_PLAYER_SUB_CLOSE:
            // Closing loads the blank ASS file rather than removing the subtitle from the player.
            target.SetSubtitleFile(a.ToUtf8(a.blankAssPath));
            a.subtitleMenuMode = kSubtitlesClosed;
            return true;
        case ID_PLAYER_SUB_BOTH:
            target.SetSubtitleFile(a.ToUtf8(a.playerBothAssPath));
            a.subtitleMenuMode = 25;
            return true;
        case ID_PLAYER_SUB_ENG:
            target.SetSubtitleFile(a.ToUtf8(a.playerEngAssPath));
            a.subtitleMenuMode = 26;
            return true;
        case ID_PLAYER_SUB_CHN:
            target.SetSubtitleFile(a.ToUtf8(a.playerChnAssPath));
            a.subtitleMenuMode = 27;
            return true;
        case ID_PLAYER_ORDER_CHNENG:
        case ID_PLAYER_ORDER_ENGCHN:
            a.subtitleLanguageOrder = id == ID_PLAYER_ORDER_CHNENG ? "chneng" : "engchn";
            RewriteProgramSubtitles(target);
            return true;
        case ID_PLAYER_ORDER_LIST: a.playOrderMode = 1; return true;
        case ID_PLAYER_ORDER_RANDOM: a.playOrderMode = 2; return true;
        case ID_PLAYER_ORDER_REPEAT: a.playOrderMode = 3; return true;
        case ID_PLAYER_MINI:
            // Toggles between 0 and 1; switching on also clears frameTopmost before the main
            // window is asked to change style.
            a.playerMiniStyle = a.playerMiniStyle ? 0 : 1;
            if (a.playerMiniStyle) {
                a.frameTopmost = 0;
                target.PostCommand("VopaSoftPlayerSetMiniStytle:");
            } else {
                target.PostCommand("VopaSoftPlayerCancelMiniStytle:");
            }
            return true;
        case ID_PLAYER_MARKED_ASS:
            // The marked subtitle is requested through commandMailbox only once word analysis is
            // done; otherwise the learner gets a status message.
            if (a.wordListAnalysisDone) a.commandMailbox = "CreateMarkedAssForMedia:";
            else a.PostStatusMessage(1, "词汇解析没有完成，请稍后再操作。", 5);
            return true;
        case ID_PLAYER_SUB_LOAD: {
            CString folder = a.cacheFolder;
            // The dialog opens in the media's folder when the media path is an existing file, e.g.
            // "/v/a.mp4" gives "/v"; otherwise it opens in cacheFolder.
            if (a.mediaPath.GetLength() >= 2 && PathFileExists(a.mediaPath) && !PathIsDirectory(a.mediaPath))
                folder = a.mediaPath.Left(a.mediaPath.ReverseFind('/'));
            CString path = target.ChooseSubtitleFile(folder);
            if (!path.IsEmpty()) LoadSubtitleFromMenu(path, target);
            return true;
        }
        // Unknown ids return false, so OnMenu skips the event to other handlers.
        default: return false;
    }
}

void LoadSubtitleFromMenu(const CString& path, PlayerMenuTarget& target) {
    CTalvexApp& a = theApp;
    static const char* const kKinds[] = {".script", ".srt", ".ass", ".smi", ".ssa", ".idx"};
    bool known = false;
    // The extension must be one of the six kinds before the file is even tested for reading.
    for (const char* ext : kKinds) known = known || a.HasExtension(path, ext);
    if (!known || !FileIsReadable(path)) {
        a.PostStatusMessage(1, "字幕文件无法读取！", 5);
        return;
    }
    // Files the program reads itself must hold sentences; the player reads the other kinds.
    const bool ownReader = !a.HasExtension(path, ".smi") && !a.HasExtension(path, ".idx");
    if (ownReader) {
        // The table is only a test load; it is discarded once it shows at least one sentence.
        std::unique_ptr<ScriptTable> table(new ScriptTable());
        table->ResetTable();
        a.LoadScriptForMedia(*table, path);
        if (table->sentenceCount < 1) {
            a.PostStatusMessage(1, "字幕文件无法读取！", 5);
            return;
        }
    }
    // A .script goes to the main window through commandMailbox and is never handed to the player
    // here.
    if (a.HasExtension(path, ".script")) {
        // The script is replaced the one way that also reloads the table and the reading view.
        a.subtitleChosenByLearner = 1;
        a.chooserMediaPath = a.mediaPath;
        a.chooserScriptPath = path;
        a.scriptPath = path;
        a.commandMailbox = "ReloadSubtitle:";
        return;
    }
    // The count before and after the reload decides the mark: 2 becoming 3 sets mode 2, the new
    // last track; 2 staying 2 sets mode 2, which matches no listed track, so none is checked.
    const int before = a.subtitleTrackList.GetSize();
    target.SetSubtitleFile(a.ToUtf8(path));
    target.RebuildSubtitleTrackList();
    const int count = a.subtitleTrackList.GetSize();
    // The new track is the last one; mark it when the player lists it already.
    a.subtitleMenuMode = count > before ? count - 1 : count;
}
