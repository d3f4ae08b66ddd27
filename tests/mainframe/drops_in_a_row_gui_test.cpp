// Films dropped one after another on the whole program: whatever was still under way for an
// earlier one (its opening, its subtitle search, a subtitle the learner chose for it), the film
// shown is the one named in the title, with its own script and counter, and the only film the
// program holds open is that one.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "../player/mediaclips.h"
#include "core/talvex.h"
#include "guitest.h"
#include "platform/wx/wxstring.h"
#include "player/mediaplayer.h"
#include "programtest.h"

namespace {
// The films of this test that the process holds open.
std::set<std::string> OpenFilms() {
    std::set<std::string> films;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return films;
    while (dirent* e = readdir(d)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = 0;
        const std::string t = target;
        for (const char* f : {"filmA.mp4", "filmB.mp4", "filmC.mp4"})
            if (t.size() > strlen(f) && t.compare(t.size() - strlen(f), strlen(f), f) == 0) films.insert(f);
    }
    closedir(d);
    return films;
}

std::string Title(CMainFrame* frame) { return frame->GetTitle().ToStdString(wxConvUTF8); }

std::string Srt(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        char times[64];
        snprintf(times, sizeof times, "00:00:%02d,000 --> 00:00:%02d,500\n", i, i);
        s += std::to_string(i + 1) + "\n" + times + "Sentence number " + std::to_string(i + 1) + ".\n" +
             u8"第一句话。\n\n";
    }
    return s;
}
}  // namespace

TEST(DropsInARow, TheFilmShownIsAlwaysTheOneNamed) {
    std::string home = FreshTestFolder("/tmp/talvex-drops-");
    UseHomeFolder(home);
    UseOwnProgramFolder(home);
    const std::string films = home + "/films/";
    CreateDirectoryTree(films.c_str());
    for (const char* f : {"filmA", "filmB", "filmC"})
        ASSERT_TRUE(MakeClip(films + f + ".mp4", 30.0, 1, 0, "320x240")) << f;
    std::ofstream(films + "filmA.srt") << Srt(12);
    std::ofstream(films + "filmB.srt") << Srt(7);
    const CString A = (films + "filmA.mp4").c_str(), B = (films + "filmB.mp4").c_str(), C = (films + "filmC.mp4").c_str();

    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CloseProgramAtEnd closeAtEnd{frame};
    ASSERT_TRUE(PumpEvents(60000, [&] { return frame->MainPlayer() != nullptr; })) << "no player";
    IMediaPlayer* player = frame->MainPlayer();

    // The drop's subtitle search is over and the film was handed to the player.
    auto started = [&] { return !frame->logic.searchWaiting && theApp.playerState == "OnPlay"; };
    // What a learner sees once everything under way has settled: the film named plays, alone.
    auto shows = [&](const char* name, int sentences) {
        const std::string film = std::string(name) + ".mp4";
        const bool settled = PumpEvents(60000, [&] {
            return Title(frame).rfind(film, 0) == 0 && OpenFilms() == std::set<std::string>{film} &&
                   player->GetState() == 3 && player->GetTime() > 1000 && theApp.commandMailbox.IsEmpty();
        });
        EXPECT_TRUE(settled) << name << ": title " << Title(frame) << ", open " << OpenFilms().size()
                             << " films, state " << player->GetState() << ", time " << player->GetTime();
        EXPECT_EQ(theApp.mediaPath, CString((films + film).c_str())) << name;
        EXPECT_EQ(theApp.sentenceCount, sentences) << name;
        CString counter;
        counter.Format("/共%d句", sentences);
        EXPECT_GE(frame->GetElementText(32966).Find(counter), 0) << name << ": " << frame->GetElementText(32966).str();
    };

    struct Case {
        const char* name;
        int waitBeforeNext;  // 0: none; 1: until the film before has been handed to the player
    } cases[] = {{"back to back", 0}, {"each while the one before opens", 1}};
    for (const Case& c : cases) {
        for (const CString& film : {A, B, C}) {
            Drop(frame, film);
            if (c.waitBeforeNext) {
                ASSERT_TRUE(PumpEvents(60000, started)) << c.name;
            }
        }
        shows("filmC", 0);
        EXPECT_EQ(theApp.scriptPath, theApp.blankScriptPath) << c.name;
    }

    // A subtitle chosen for filmA is reloaded at the next look at the mailbox; filmB dropped before
    // that plays, with its own script, and the reload does not bring filmA back.
    Drop(frame, A);
    shows("filmA", 12);
    theApp.subtitleChosenByLearner = 1;
    theApp.chooserMediaPath = theApp.mediaPath;
    theApp.chooserScriptPath = theApp.scriptPath;
    theApp.commandMailbox = "ReloadSubtitle:";
    Drop(frame, B);
    ASSERT_TRUE(PumpEvents(60000, started));
    EXPECT_EQ(Title(frame).rfind("filmB.mp4", 0), 0u) << Title(frame);
    shows("filmB", 7);
}
