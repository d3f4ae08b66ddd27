// A film named on the command line, as the desktop's "open with" starts the program, is played.
#include <gtest/gtest.h>

#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "platform/file.h"
#include "player/mediaplayer.h"
#include "programtest.h"

TEST(AppOpenGui, AFilmNamedOnTheCommandLineIsPlayed) {
    const std::string home = FreshTestFolder("/tmp/talvex-open-arg-");
    UseHomeFolder(home);
    UseOwnProgramFolder(home);
    const std::string folder = home + "/films/";
    CreateDirectoryTree(folder.c_str());
    const CString film = (folder + "Opened Film.mp4").c_str();
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", film, FALSE));
    std::string path = film.GetString();
    // The film is the third argument, after the program name and an option, so start-up has to
    // find the path past that option.
    char program[] = "Talvex", option[] = "--x";
    char* args[] = {program, option, &path[0], nullptr};
    wxTheApp->argc = 3;
    wxTheApp->argv.Init(3, args);

    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CloseProgramAtEnd closeAtEnd{frame};
    // Waits until the application's media path is the copied film and the main player, which may
    // not exist yet, reports state 3.
    EXPECT_TRUE(PumpEvents(60000, [&] {
        IMediaPlayer* p = frame->MainPlayer();
        return theApp.mediaPath == film && p && p->GetState() == 3;
    })) << "playing: " << theApp.mediaPath.str();
    // Opening a film from the command line also puts it first in the recent files, as opening it
    // from the menu does.
    ASSERT_GE(theApp.RecentFiles().GetSize(), 1);
    EXPECT_EQ(theApp.RecentFiles()[0], film);
}
