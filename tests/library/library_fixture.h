// A program folder of its own for the play-list tests: data paths under a temporary folder with
// an awkward name, an empty user database, and a fake of the pane's desktop side.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/datatest_util.h"
#include "core/talvex.h"
#include "library/playlistlogic.h"
#include "mainframe/pathsdefaults.h"
#include "platform/file.h"

// Records each request the play-list logic makes of the desktop side, and answers with values the
// test sets beforehand.
struct FakePlayListUi : PlayListUi {
    CString folderAnswer;
    bool confirm = true;
    std::vector<CString> posted;
    std::vector<CString> shown;
    CString clipboard;
    // Holds the ids of timers currently set: SetTimer adds an id and KillTimer removes it. The
    // delay is ignored, so no timer ever fires.
    std::set<unsigned> timers;
    int addressJobs = 0;
    CString BrowseForFolder(const CString& title) override {
        (void)title;
        return folderAnswer;
    }
    bool ConfirmFolderRemoval() override { return confirm; }
    void PostFrameCommand(const CString& word) override { posted.push_back(word); }
    void ShowInFileManager(const CString& path) override { shown.push_back(path); }
    void SetClipboardText(const CString& text) override { clipboard = text; }
    void SetTimer(unsigned id, unsigned ms) override {
        (void)ms;
        timers.insert(id);
    }
    void KillTimer(unsigned id) override { timers.erase(id); }
    // Counts the jobs and runs the size query at once on the calling thread.
    void StartTedAddressJob() override {
        ++addressJobs;
        theApp.QueryRemoteFileSizes();  // at once: the tests need no thread for it
    }
};

class LibraryTest : public ::testing::Test {
protected:
    // theApp is shared by all tests, so each test resets its paths, folders, queues, talk lists,
    // counters and remote-file lists before it starts.
    void SetUp() override {
        SetDataPaths(theApp, root.Path(), "/tmp/");
        SetStartValues(theApp);
        for (const char* sub : {"AppData/UserData", "AppData/CommonData", "AppData/BasicDict", "CacheFolder"})
            ASSERT_TRUE(CreateDirectoryTree(root.Path(sub)));
        theApp.playQueue.RemoveAll();
        theApp.playQueueIndex = 0;
        theApp.playListItemText.Empty();
        theApp.playListRootItem = nullptr;
        theApp.talkVideoFolder.Empty();
        theApp.talkLines.RemoveAll();
        theApp.talkVideoFiles.RemoveAll();
        theApp.talkInfoTexts.RemoveAll();
        theApp.showSubtitleFiles = 0;
        theApp.tedDownloadsActive = 0;
        theApp.pdfExportRunning = theApp.mp3ExportRunning = 0;
        {
            // The remote lists are cleared under the same lock that guards them.
            std::lock_guard<std::mutex> hold(theApp.RemoteFilesLock());
            theApp.remoteFileUrls.RemoveAll();
            theApp.remoteFileSizes.RemoveAll();
        }
        // Any notice left from earlier is discarded, so Notice() sees only what the test itself
        // caused.
        CString discard;
        int level, seconds;
        theApp.TakePendingNotice(discard, level, seconds);
    }
    CString Notice() {
        CString text;
        int level = 0, seconds = 0;
        theApp.TakePendingNotice(text, level, seconds);
        return text;
    }
    // The parent folder is created from everything before the last '/' of the file-system path,
    // and then the bytes are written.
    void Touch(const std::string& utf8Name, const std::string& bytes = "x") {
        std::string fs = root.Fs(utf8Name);
        CreateDirectoryTree(Gbk(fs.substr(0, fs.rfind('/'))));
        WriteBytes(fs, bytes);
    }
    std::vector<CString> Texts(const std::vector<PlayListItem>& items) {
        std::vector<CString> out;
        for (PlayListItem i : items) out.push_back(logic.model.GetItemText(i));
        return out;
    }
    TempFolder root;
    FakePlayListUi ui;
    // logic holds a pointer to ui, so ui must be declared before logic; members are built in
    // declaration order.
    PlayListLogic logic{&ui};
};
