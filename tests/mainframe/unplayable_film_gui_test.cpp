// Films that libvlc cannot play, dropped on the whole program: an empty file and a damaged one
// each end in the notice and the stopped state, the reading view gets the window back, and the
// sample dropped next plays.
#include <gtest/gtest.h>

#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/noticebar.h"
#include "programtest.h"
#include "platform/file.h"
#include "player/mediaplayer.h"

namespace {
bool NoticeSays(CMainFrame* frame, const CString& text) {
    CMyCaptionBar* bar = frame->MadeNoticeBar();
    return bar && bar->IsShown() && bar->GetText() == text;
}
}  // namespace

TEST(UnplayableFilm, EmptyAndDamagedFilmsEndInANoticeAndTheNextFilmPlays) {
    std::string home = FreshTestFolder("/tmp/talvex-unplayable-");
    UseHomeFolder(home);
    const CString sample = UseOwnProgramFolder(home) + "CacheFolder/Sample Talk.mp4";
    ASSERT_TRUE(PathFileExists(sample)) << "the build makes the sample";
    const std::string films = home + "/films/";
    CreateDirectoryTree(films.c_str());
    const std::string empty = films + "Empty Film.mp4", damaged = films + "Damaged Film.mp4";
    ASSERT_TRUE(WriteFileAtomically(empty.c_str(), ""));
    std::string noise(300000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = (char)((i * 2654435761u) >> 13);
    ASSERT_TRUE(WriteFileAtomically(damaged.c_str(), noise));

    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CloseProgramAtEnd closeAtEnd{frame};
    // The player exists once the media library has started: seconds on a loaded machine.
    ASSERT_TRUE(PumpEvents(120000, [&] { return frame->MainPlayer() != nullptr; })) << "no player";

    const CString notice = "无法播放这个媒体文件：文件是空的、已损坏或格式不受支持。";
    for (const std::string& film : {empty, damaged}) {
        // The film before left its notice and the stopped state behind: with its notice put away, a
        // notice over a stopped player can only come from this film's own end. (Playing is a state
        // these films pass through, perhaps between two looks: it is not waited for.)
        if (CMyCaptionBar* bar = frame->MadeNoticeBar()) bar->Hide();
        Drop(frame, film.c_str());
        EXPECT_TRUE(PumpEvents(120000, [&] {
            return frame->startingMediaPath == film.c_str() && theApp.playerState == "OnStop" && NoticeSays(frame, notice);
        }))
            << film << ": state " << theApp.playerState.str() << ", notice "
            << (frame->MadeNoticeBar() ? frame->MadeNoticeBar()->GetText().str() : std::string("none"));
        EXPECT_EQ(frame->GetElementText(32816), CString("停止")) << film;
        EXPECT_FALSE(frame->IsPaneShown(kPlayerPaneName)) << film << ": the reading view has the window";
    }

    Drop(frame, sample);
    IMediaPlayer* player = frame->MainPlayer();
    EXPECT_TRUE(PumpEvents(120000, [&] { return theApp.playerState == "OnPlay" && player->GetTime() > 1000; }))
        << "the next film does not play: state " << theApp.playerState.str() << ", time " << player->GetTime();
    EXPECT_TRUE(frame->IsPaneShown(kPlayerPaneName));
    EXPECT_EQ(frame->GetElementText(32816), CString("播放中"));
    if (getenv("TALVEX_UNPLAYABLE_SHOT")) system((std::string("import -window root ") + getenv("TALVEX_UNPLAYABLE_SHOT")).c_str());
}
