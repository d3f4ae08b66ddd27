// The settings file: reading, writing, the short-file rule and bad values.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "core/talvex.h"
#include "mainframe/pathsdefaults.h"
#include "mainframe/settingsfile.h"
#include "core/datatest_util.h"
#include "platform/file.h"
#include "platform/profile.h"

namespace {
// Fixture: each test gets its own folder named after the process id, a UI.data path with no file
// left from an earlier run, and a new app given its start values, so that what a test reads back
// comes only from the file it wrote.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = CString("/tmp/talvex-settings-test-") + CString(std::to_string(getpid()));
        CreateDirectoryTree(folder_);
        path_ = folder_ + "/UI.data";
        DeleteFile(path_);
        app_.reset(new CTalvexApp());
        SetStartValues(*app_);
    }
    void TearDown() override {
        DeleteFile(path_);
        RemoveDirectory(folder_);
    }
    // Each line is followed by CRLF, the last one included, so these files look like what
    // SaveSettingsFile writes.
    void Write(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        ASSERT_TRUE(WriteFileAtomically(path_, text));
    }
    // A valid file of 21 lines, line n at index n - 1.
    std::vector<std::string> Valid() {
        return {"Georgia", "24", "255", "65280", "OnWordWeb", "", "true", "para", "150", "true", "chneng",
                "Yellow", "18", "Continue", "1", "0", "0", "1", "Eng", "16711935", "60"};
    }
    CString folder_, path_;
    std::unique_ptr<CTalvexApp> app_;
};
}  // namespace

TEST_F(SettingsFileTest, WritesThirtyOneLinesAndReadsEveryValueBack) {
    CTalvexApp& a = *app_;
    // A non-ASCII face name must survive the round trip byte for byte.
    a.scriptFontFace = "微软雅黑";
    a.scriptFontPoints = 30;
    a.scriptTextColour = 123456;
    a.scriptBackgroundColour = 654321;
    a.dictionaryMode = "OnWordWeb";
    // An empty follow mode is written and read back as empty, unlike "word", which the next test
    // shows being corrected.
    a.followMode = "";
    a.annotationSwitch = "true";
    a.displayMode = "engchn";
    // Zero is a valid volume and must not be read back as the default.
    a.playerVolume = 0;
    a.autoPlayExamples = "true";
    a.subtitleLanguageOrder = "chneng";
    a.subtitleColourScheme = "Yellow";
    a.subtitleFontSize = "20";
    a.clickReadMode = "Continue";
    a.showSubtitleFiles = 1;
    a.wordListSwitch = 0;
    a.exportOneFilePerMedia = 0;
    a.lyricsVisible = 1;
    a.lyricsLanguage = "Chn";
    a.lyricsColor = RGB(1, 2, 3);
    a.lyricsFontSize = 100;
    ASSERT_TRUE(SaveSettingsFile(a, path_));

    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes));
    CStringArray lines = SplitSettingsLines(bytes);
    ASSERT_EQ(lines.GetCount(), 31);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    for (int i = 21; i < 31; ++i) EXPECT_EQ(lines[i], " ");
    EXPECT_EQ(lines[19], "197121");

    // A second app with only start values, so every value checked below can only have come from
    // the file.
    std::unique_ptr<CTalvexApp> b(new CTalvexApp());
    SetStartValues(*b);
    LoadSettingsFile(*b, path_);
    EXPECT_EQ(b->scriptFontFace, a.scriptFontFace);
    EXPECT_EQ(b->scriptFontPoints, 30);
    EXPECT_EQ(b->scriptTextColour, 123456u);
    EXPECT_EQ(b->scriptBackgroundColour, 654321u);
    EXPECT_EQ(b->dictionaryMode, "OnWordWeb");
    EXPECT_EQ(b->followMode, "");
    EXPECT_EQ(b->annotationSwitch, "true");
    EXPECT_EQ(b->displayMode, "engchn");
    EXPECT_EQ(b->playerVolume, 0);
    EXPECT_EQ(b->autoPlayExamples, "true");
    EXPECT_EQ(b->subtitleLanguageOrder, "chneng");
    EXPECT_EQ(b->subtitleColourScheme, "Yellow");
    EXPECT_EQ(b->subtitleFontSize, "20");
    EXPECT_EQ(b->clickReadMode, "Continue");
    EXPECT_EQ(b->showSubtitleFiles, 1);
    EXPECT_EQ(b->wordListSwitch, 0);
    EXPECT_EQ(b->exportOneFilePerMedia, 0);
    EXPECT_EQ(b->lyricsVisible, 1);
    EXPECT_EQ(b->lyricsLanguage, "Chn");
    EXPECT_EQ(b->lyricsColor, RGB(1, 2, 3));
    EXPECT_EQ(b->lyricsFontSize, 100);
}

TEST_F(SettingsFileTest, WritingCorrectsFaceSizeAndFollowMode) {
    CTalvexApp& a = *app_;
    a.scriptFontFace = "";  // never read from a valid file: no start value of its own
    a.scriptFontPoints = 0;
    a.followMode = "word";
    ASSERT_TRUE(SaveSettingsFile(a, path_));
    EXPECT_EQ(a.followMode, "script");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path_, bytes));
    CStringArray lines = SplitSettingsLines(bytes);
    EXPECT_EQ(lines[0], "Arial");
    EXPECT_EQ(lines[1], "16");
    EXPECT_EQ(lines[5], "script");
}

TEST_F(SettingsFileTest, AFileOfFifteenLinesIsIgnoredAndSixteenLinesAreRead) {
    std::vector<std::string> v = Valid();
    Write(std::vector<std::string>(v.begin(), v.begin() + 15));
    LoadSettingsFile(*app_, path_);
    EXPECT_EQ(app_->scriptFontFace, "Arial");
    EXPECT_EQ(app_->dictionaryMode, "OnWordHome");
    EXPECT_EQ(app_->playerVolume, 100);

    Write(std::vector<std::string>(v.begin(), v.begin() + 16));
    app_->lyricsColor = 99;
    LoadSettingsFile(*app_, path_);
    EXPECT_EQ(app_->scriptFontFace, "Georgia");
    EXPECT_EQ(app_->wordListSwitch, 0);
    // Lines 17 to 21 read as empty.
    EXPECT_EQ(app_->exportOneFilePerMedia, 0);
    EXPECT_EQ(app_->lyricsVisible, 0);
    EXPECT_EQ(app_->lyricsLanguage, "");
    EXPECT_EQ(app_->lyricsColor, 0u);
    EXPECT_EQ(app_->lyricsFontSize, 20);
}

// A save killed between writing its temporary copy and the rename leaves "UI.data.tmp<pid>";
// the next start removes it, and only it.
TEST_F(SettingsFileTest, TemporaryCopiesOfAKilledSaveAreRemovedAtTheNextStart) {
    // The child exits at once and is reaped, so its pid names a process that no longer runs. That
    // pid is then used as the suffix of a temporary copy that a killed save would leave.
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // a process that no longer runs
    CString dead;
    dead.Format("%s.tmp%d", path_.GetString(), (int)child);
    CString own;
    own.Format("%s.tmp%d", path_.GetString(), (int)getpid());
    // These are kept: the running process's own temporary copy, a suffix that is not a number, and
    // a temporary copy of another file.
    const CString kept[] = {own, path_ + ".tmpx", folder_ + "/Other.data.tmp1"};
    for (const CString& p : {dead, kept[0], kept[1], kept[2]}) ASSERT_TRUE(WriteFileAtomically(p, "x")) << p.GetString();
    // Loading the settings is what removes the dead process's copy.
    LoadSettingsFile(*app_, path_);
    EXPECT_FALSE(PathFileExists(dead));
    for (const CString& p : kept) {
        EXPECT_TRUE(PathFileExists(p)) << p.GetString();
        DeleteFile(p);
    }
}

// Without a file, the modes keep their start values, but the face, point size and desktop subtitle
// size and colour are still set to values that can be read.
TEST_F(SettingsFileTest, AMissingFileChangesNoModeButGivesAReadableFirstLook) {
    LoadSettingsFile(*app_, path_);
    EXPECT_EQ(app_->displayMode, "script");
    EXPECT_EQ(app_->playerVolume, 100);
    EXPECT_EQ(app_->wordListSwitch, 1);
    // A first start has no file: the reading font and desktop subtitles still get a real look.
    EXPECT_EQ(app_->scriptFontFace, "Arial");
    EXPECT_EQ(app_->scriptFontPoints, 16);
    EXPECT_EQ(app_->lyricsFontSize, 50);
    EXPECT_EQ(app_->lyricsColor, RGB(210, 105, 30));
}

TEST_F(SettingsFileTest, BadValuesGiveTheDefaultsOfThoseValues) {
    struct Case {
        int line;
        std::string text;
        std::function<void(const CTalvexApp&)> check;
    } cases[] = {
        {2, "8", [](const CTalvexApp& a) {
             EXPECT_EQ(a.scriptFontPoints, 16);
             EXPECT_EQ(a.scriptTextColour, 15793151u);
             EXPECT_EQ(a.scriptBackgroundColour, 5460819u);
             EXPECT_EQ(a.dictionaryMode, "OnWordWeb");  // line 5 still read
         }},
        {2, "51", [](const CTalvexApp& a) { EXPECT_EQ(a.scriptFontPoints, 16); }},
        {2, "big", [](const CTalvexApp& a) { EXPECT_EQ(a.scriptFontPoints, 16); }},
        {3, "blue", [](const CTalvexApp& a) { EXPECT_EQ(a.scriptTextColour, 15793151u); }},
        {4, "-7", [](const CTalvexApp& a) { EXPECT_EQ(a.scriptBackgroundColour, 5460819u); }},
        {1, "A", [](const CTalvexApp& a) { EXPECT_EQ(a.scriptFontFace, "Arial"); }},
        {5, "OnWordCloud", [](const CTalvexApp& a) { EXPECT_EQ(a.dictionaryMode, "OnWordHome"); }},
        {6, "words", [](const CTalvexApp& a) { EXPECT_EQ(a.followMode, "script"); }},
        {8, "tiles", [](const CTalvexApp& a) { EXPECT_EQ(a.displayMode, "script"); }},
        {9, "250", [](const CTalvexApp& a) { EXPECT_EQ(a.playerVolume, 100); }},
        {9, "-5", [](const CTalvexApp& a) { EXPECT_EQ(a.playerVolume, 100); }},
        {9, "0", [](const CTalvexApp& a) { EXPECT_EQ(a.playerVolume, 0); }},
        {9, "loud", [](const CTalvexApp& a) { EXPECT_EQ(a.playerVolume, 100); }},
        {11, "engfra", [](const CTalvexApp& a) { EXPECT_EQ(a.subtitleLanguageOrder, "engchn"); }},
        {13, "11", [](const CTalvexApp& a) { EXPECT_EQ(a.subtitleFontSize, "16"); }},
        {13, "21", [](const CTalvexApp& a) { EXPECT_EQ(a.subtitleFontSize, "16"); }},
        {14, "Stop", [](const CTalvexApp& a) { EXPECT_EQ(a.clickReadMode, "Pause"); }},
        {16, "2", [](const CTalvexApp& a) { EXPECT_EQ(a.wordListSwitch, 1); }},
        {17, "yes", [](const CTalvexApp& a) { EXPECT_EQ(a.exportOneFilePerMedia, 1); }},
        {19, "Fra", [](const CTalvexApp& a) { EXPECT_EQ(a.lyricsLanguage, ""); }},
        {20, "99999999", [](const CTalvexApp& a) { EXPECT_EQ(a.lyricsColor, 0u); }},
        {21, "19", [](const CTalvexApp& a) { EXPECT_EQ(a.lyricsFontSize, 20); }},
        {21, "101", [](const CTalvexApp& a) { EXPECT_EQ(a.lyricsFontSize, 20); }},
    };
    // Each case starts from a fresh copy of the valid lines and a fresh app, so one case cannot
    // leak into the next.
    for (const Case& c : cases) {
        std::vector<std::string> v = Valid();
        v[(size_t)c.line - 1] = c.text;
        Write(v);
        std::unique_ptr<CTalvexApp> a(new CTalvexApp());
        SetStartValues(*a);
        LoadSettingsFile(*a, path_);
        SCOPED_TRACE("line " + std::to_string(c.line) + " = " + c.text);
        c.check(*a);
        // The other values of the file are still taken.
        if (c.line != 9) {
            EXPECT_EQ(a->playerVolume, 150);
        }
    }
}

// Mode 0500 takes away write permission on the folder, so no temporary copy can be made there. The
// folder is given 0700 again before any check, so TearDown can still delete the file.
TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileAsItWas) {
    Write(Valid());
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path_, before));
    chmod(folder_.GetString(), 0500);
    bool wrote = SaveSettingsFile(*app_, path_);
    chmod(folder_.GetString(), 0700);
    // Root ignores permission bits, so only a non-root run can require the save to fail; if it did
    // write, the content comparison is skipped.
    if (geteuid() != 0) {
        EXPECT_FALSE(wrote);  // root writes anyway
    }
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path_, after));
    if (!wrote) {
        EXPECT_EQ(after, before);
    }
    // No temporary file is left beside it.
    CFileFind find;
    int entries = 0;
    // FindNextFile moves to the current entry and reports whether another follows. The dot entries
    // are skipped, so exactly one entry, UI.data itself, must remain.
    for (BOOL more = find.FindFile((folder_ + "/*").GetString()); more;) {
        more = find.FindNextFile();
        if (!find.IsDots()) ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// A trailing CRLF adds no empty line, an empty line between two CRLFs counts, and a last line
// without CRLF counts.
TEST(SettingsLines, SplitsLikeTheTextReader) {
    EXPECT_EQ(SplitSettingsLines("").GetCount(), 0);
    EXPECT_EQ(SplitSettingsLines("a\r\n").GetCount(), 1);
    EXPECT_EQ(SplitSettingsLines("a\r\n\r\n").GetCount(), 2);
    CStringArray l = SplitSettingsLines("a\r\nb");
    ASSERT_EQ(l.GetCount(), 2);
    EXPECT_EQ(l[1], "b");
}

// Pages and notices that name a server address tell the learner the settings file's own full path.
TEST(ServerSettingHint, NamesTheProfilesFullPathSectionAndKey) {
    TempFolder dir;
    CString folder = dir.Path();
    // The trailing slash is trimmed so that the expected path has a single slash and compares
    // exactly.
    folder.TrimRight('/');
    // The profile lives at folder + "/" + key + ".ini", as the next line checks.
    Profile::SetRegistryKey("应用程序向导生成的本地应用程序", folder);
    const CString path = folder + "/应用程序向导生成的本地应用程序.ini";
    EXPECT_EQ(ServerSettingsPath(), path);
    EXPECT_EQ(ServerSettingHint("WebDictionary"), "在配置文件 " + path + " 的 [Server] 一节中设置 WebDictionary");
}

// A new user gets the settings file that the notices name, with its section and empty keys; a file
// that is there already is never rewritten.
TEST(ServerSettingHint, TheSettingsFileIsWrittenOnlyWhenMissing) {
    // Only the missing-file case gets the [Server] section with three empty keys. An existing
    // file, even an empty one or one without [Server], stays byte for byte.
    const struct {
        const char* before;  // null: no file
        const char* after;
    } cases[] = {
        {nullptr, "[Server]\nWebServer=\nCloudDisk=\nWebDictionary=\n"},
        {"[Server]\nWebServer=http://127.0.0.1:8080\n", "[Server]\nWebServer=http://127.0.0.1:8080\n"},
        {"[Recent File List]\nFile1=/a.mp4\n", "[Recent File List]\nFile1=/a.mp4\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        CString folder = dir.Path();
        folder.TrimRight('/');
        const CString path = folder + "/应用程序向导生成的本地应用程序.ini";
        if (c.before) ASSERT_TRUE(WriteFileAtomically(path, c.before));
        Profile::SetRegistryKey("应用程序向导生成的本地应用程序", folder);
        // True only when the call created the file.
        EXPECT_EQ(WriteServerSettingsWhenMissing(), c.before == nullptr);
        std::string text;
        ASSERT_TRUE(ReadWholeFile(path, text)) << c.after;
        EXPECT_EQ(text, c.after);
        EXPECT_FALSE(WriteServerSettingsWhenMissing());  // a second start leaves it too
        // The file still reads the same after a flush, so the profile holds no pending change that
        // would rewrite it.
        Profile::Flush();
        ReadWholeFile(path, text);
        EXPECT_EQ(text, c.after);
        // The default "none" shows whether the key exists: it is present and empty in a written
        // file, and absent from every existing one, including the file whose [Server] section has
        // only WebServer.
        EXPECT_EQ(Profile::GetString("Server", "CloudDisk", "none"), c.before ? "none" : "");
    }
}
