// The main road end to end: the sample clip dropped on the main window is matched with its
// subtitle, loaded, played, and followed sentence by sentence by the view and the desktop
// subtitles.
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <set>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "guitest.h"
#include "programtest.h"
#include "mainframe/mainfrm.h"
#include "scriptview/messagedlg.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/wx/wxstring.h"
#include "player/mediaplayer.h"
#include "player/playerdlg.h"
#include "scriptview/lyricswnd.h"

namespace {
bool Run(const std::vector<std::string>& args) {
    CStringArray argv;
    for (const auto& a : args) argv.Add(a.c_str());
    pid_t pid = SpawnProcess(argv, nullptr);
    return pid > 0 && WaitForProcess(pid) == 0;
}

// A Matroska video with a Chinese and an English subtitle stream and no subtitle beside it.
std::string MakeMkv(const std::string& folder) {
    std::string chn, eng;
    for (int i = 0; i < 30; ++i) {
        char t[80];
        snprintf(t, sizeof t, "%d\n00:00:%02d,000 --> 00:00:%02d,800\n", i + 1, i, i);
        chn += std::string(t) + u8"这是一个嵌入视频的中文字幕。\n\n";
        eng += std::string(t) + "An English line embedded in the video number " + std::to_string(i + 1) + ".\n\n";
    }
    WriteFileAtomically((folder + "c.srt").c_str(), chn);
    WriteFileAtomically((folder + "e.srt").c_str(), eng);
    std::string mkv = folder + "Embedded Film.mkv";
    bool ok = Run({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                   "testsrc=size=320x240:rate=10:duration=30", "-i", folder + "c.srt", "-i", folder + "e.srt",
                   "-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:s", "srt", "-metadata:s:s:0",
                   "language=chi", "-metadata:s:s:1", "language=eng", mkv});
    DeleteFile((folder + "c.srt").c_str());
    DeleteFile((folder + "e.srt").c_str());
    return ok ? mkv : std::string();
}

}  // namespace

TEST(RoadEndToEnd, DroppedSampleIsMatchedPlayedAndFollowed) {
    std::string home = FreshTestFolder("/tmp/talvex-road-e2e-");
    UseHomeFolder(home);
    CString sample = UseOwnProgramFolder(home) + "CacheFolder/Sample Talk.mp4";
    ASSERT_TRUE(PathFileExists(sample)) << "the build makes the sample";

    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CloseProgramAtEnd closeAtEnd{frame};
    // The learner drops the clip the moment the window shows, before the player exists: the drop
    // is kept and played once the player is there.
    Drop(frame, sample);
    EXPECT_TRUE(frame->IsDropWaiting());
    // A cold start: the player's first set-up (timer 600, which switches the media's own
    // subtitles off) comes only after the program's subtitle was handed over (timer 500).
    // The player comes when the media library has started: without its plug-in cache that takes
    // seconds, and many more on a loaded machine.
    bool held600 = false, seen500 = false;
    ASSERT_TRUE(PumpEvents(60000, [&] {
        if (!held600 && frame->IsTimerRunning(600)) {
            frame->KillTimer(600);
            held600 = true;
        }
        if (frame->IsTimerRunning(500)) seen500 = true;
        return held600 && seen500 && !frame->IsTimerRunning(500);
    })) << "the player set-up timers did not run";
    frame->SetTimer(600, 200);

    // The subtitle beside the clip is found at the first tick of the wait and loaded.
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.sentenceCount > 0; })) << "no sentence table: media " << theApp.mediaPath.str() << ", script "
        << theApp.scriptPath.str() << ", candidates " << theApp.subtitleCandidates.GetSize() << ", queue "
        << theApp.playQueue.GetSize() << ", temp " << theApp.tempSubtitleFolder.str();
    EXPECT_EQ(theApp.sentenceCount, 9);
    CString eng = theApp.engTexts[0], chn = theApp.chnTexts[0];
    EXPECT_EQ(eng.Trim(), CString("Welcome to your first English lesson."));
    EXPECT_EQ(chn.Trim(), CString("欢迎来到你的第一堂英语课。"));
    EXPECT_EQ(theApp.scriptLoaded, 1);

    IMediaPlayer* player = frame->MainPlayer();
    ASSERT_NE(player, nullptr) << "the main window hands out no player";
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState == "OnPlay" && player->GetTime() > 300; }))
        << "playback did not start";

    // The program's subtitle is still the one the player shows.
    CPlayerDlg* shown = frame->GetPlayerDlg();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return !frame->IsTimerRunning(600); }));
    EXPECT_TRUE(PumpEvents(60000, [&] { return shown->Player().GetSubtitleTrack() != -1; }))
        << "the player shows no subtitle";

    // Follow the play until the current sentence has advanced and the desktop subtitle changed a
    // few times (or the bound passes).
    std::vector<int> sentences;
    std::vector<std::string> lyrics;
    CLyricsWindow* lyricsWindow = frame->lyricsWindow;
    PumpEvents(120000, [&] {
        int current = theApp.currentSentence;
        if (sentences.empty() || sentences.back() != current) sentences.push_back(current);
        if (lyricsWindow) {
            const std::string& text = lyricsWindow->TextUtf8();
            if (!text.empty() && (lyrics.empty() || lyrics.back() != text)) lyrics.push_back(text);
        }
        return sentences.size() >= 3 && lyrics.size() >= 3;
    });
    ASSERT_GE(sentences.size(), 3u) << "the current sentence did not advance";
    for (size_t i = 1; i < sentences.size(); ++i) EXPECT_GT(sentences[i], sentences[i - 1]);
    EXPECT_GE(lyrics.size(), 3u) << "the desktop subtitle did not follow";
    // The player shows the program's bilingual subtitle file (the clip has no track of its own).
    CPlayerDlg* dlg = frame->GetPlayerDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_GE(dlg->Player().GetSubtitleTrackCount(), 1);
    EXPECT_TRUE(PathFileExists(theApp.playerBothAssPath));
    std::string status = frame->GetElementText(32966).str();
    EXPECT_NE(status.find(CString("/共9句").str()), std::string::npos) << status;

    // Screenshot for the report when asked for.
    if (getenv("TALVEX_E2E_SHOT")) {
        system((std::string("import -window root ") + getenv("TALVEX_E2E_SHOT")).c_str());
    }

    // An ".mkv" with embedded streams: the English one is extracted, joins the candidates and
    // the chooser opens; picking it replays the video with it.
    std::string folder = home + "/mkv/";
    CreateDirectoryTree(folder.c_str());
    std::string mkv = MakeMkv(folder);
    ASSERT_FALSE(mkv.empty()) << "ffmpeg could not make the video";
    Drop(frame, mkv.c_str());
    auto extracted = [] {
        for (const CString& c : theApp.subtitleCandidates)
            if (c.Find(".mkvsub.srt") > 0) return true;
        return false;
    };
    ASSERT_TRUE(PumpEvents(120000, [&] { return extracted() && frame->subtitleChooser && frame->subtitleChooser->IsShown(); }))
        << "no extracted subtitle offered";
    wxListCtrl* list = frame->subtitleChooser->List();
    ASSERT_EQ(list->GetItemCount(), theApp.subtitleCandidates.GetSize());
    int row = list->GetItemCount() - 1;
    EXPECT_EQ(FromWx(list->GetItemText(row, 1)), CString("英文字幕(从视频提取的字幕，匹配度较高)"));
    frame->subtitleChooser->ApplyRow(row);
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptPath.Find(".mkvsub.srt") > 0 && theApp.sentenceCount == 30; }))
        << "the chosen subtitle was not loaded: " << theApp.scriptPath.str();
    CString first = theApp.engTexts[0];
    EXPECT_NE(first.Find("An English line embedded"), -1);

    EXPECT_TRUE(frame->Close(false));
    EXPECT_TRUE(PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; }));
}
