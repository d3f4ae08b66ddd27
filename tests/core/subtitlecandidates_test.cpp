/*
 * Tests how CTalvexApp finds and ranks subtitle files for a media file. CollectSubtitleCandidates
 * scans the media's folder for subtitle files whose names hold the media title as a whole word. It
 * copies each into tempSubtitleFolder and appends the copy's path and detected language to two
 * parallel lists. ChooseSubtitleCandidate picks one index by kind of file and language and stores
 * it in subtitleCandidateIndex. FindSubtitleForMedia rebuilds both lists for a media file and
 * returns the chosen copy's path, passing over files that hold no sentence. Odd names, pipes,
 * devices, oversized files and the loader's own size check are covered too.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/datatest_util.h"
#include "core/talvex.h"

namespace {

// A SubRip file of 30 cues; each cue holds the English line, the Chinese line, or both.
std::string Srt(bool english, bool chinese) {
    std::string s;
    for (int i = 0; i < 30; ++i) {
        // Cue i runs from second i to second i+1, padded to two digits; cue 9, for example, reads
        // 00:00:09,000 --> 00:00:10,000.
        s += std::to_string(i + 1) + "\n00:00:" + (i < 10 ? "0" : "") + std::to_string(i) + ",000 --> 00:00:" +
             (i < 9 ? "0" : "") + std::to_string(i + 1) + ",000\n";
        if (english) s += "This is the English line of the cue.\n";
        if (chinese) s += u8"这是这一条对白的中文句子。\n";
        s += "\n";
    }
    return s;
}

class Candidates : public ::testing::Test {
protected:
    // Copies go into subs, a folder apart from media, so a copied file never lands in the folder
    // being searched.
    void SetUp() override {
        app = std::make_unique<CTalvexApp>();
        app->tempSubtitleFolder = subs.Path();
    }
    void Put(const std::string& name, const std::string& bytes) { WriteBytes(media.Fs(name), bytes); }
    // Only file names are compared, so the folder the copies sit in does not matter.
    std::vector<std::string> CandidateNames() const {
        std::vector<std::string> names;
        for (const CString& p : app->subtitleCandidates) names.push_back(app->GetFileNameFromPath(p).str());
        return names;
    }

    TempFolder media, subs;
    std::unique_ptr<CTalvexApp> app;
};

}  // namespace

TEST_F(Candidates, TitleMatchingLanguagesAndNameOrder) {
    Put("my film.srt", Srt(true, true));
    Put("My Film.chs.srt", Srt(false, true));
    Put("My Film.eng.srt", Srt(true, false));
    Put("My Film 2.srt", Srt(true, false));
    Put("Other.srt", Srt(true, true));
    Put("My Film notes.txt", "not a subtitle");
    ASSERT_EQ(mkdir(media.Fs("My Film.srt").c_str(), 0777), 0);  // a folder is never a candidate

    // The title is "My Film": the "-480p" tail is not part of it, and case is ignored, so "my
    // film.srt" matches. Other.srt has another title, the .txt file is no subtitle, and the
    // Chinese-only "My Film.chs.srt" is not in the list.
    app->CollectSubtitleCandidates(media.Path("My Film-480p.mp4"));
    // Byte order of the names: upper-case letters before lower-case ones.
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"My Film 2.srt", "My Film.eng.srt", "my film.srt"}));
    // Languages follow the content: English-only cues give "eng", and English with Chinese gives
    // "engchn".
    ASSERT_EQ(app->subtitleCandidateLanguages.GetSize(), 3);
    EXPECT_EQ(app->subtitleCandidateLanguages[0], "eng");
    EXPECT_EQ(app->subtitleCandidateLanguages[1], "eng");
    EXPECT_EQ(app->subtitleCandidateLanguages[2], "engchn");
    EXPECT_EQ(app->subtitleCandidates[2], subs.Path("my film.srt"));
    EXPECT_TRUE(PathFileExists(subs.Path("my film.srt")));
    // Index 2 is the only "engchn" file, and it ranks above the two "eng" files.
    EXPECT_EQ(app->ChooseSubtitleCandidate(), 2);

    // Collecting only appends.
    app->CollectSubtitleCandidates(media.Path("My Film-480p.mp4"));
    EXPECT_EQ(app->subtitleCandidates.GetSize(), 6);
}

TEST_F(Candidates, TitleStandsWholeInTheName) {
    for (const char* name : {"It.srt", "It 2.srt", "It.eng.srt", "[x] It.srt", "it-1080p.ass", "Titanic.srt", "Edit.srt",
                             "Its.srt", "Items 2.srt", u8"Itα.srt", u8"It你.srt", u8"你It.srt"})
        Put(name, Srt(true, true));
    // Titanic, Edit, Its and Items show that a Latin letter touching the title on either side
    // rejects the name. A blank, dot, dash or bracket next to it marks the title's edge.
    app->CollectSubtitleCandidates(media.Path("It.mkv"));
    // A Chinese character beside the title is a boundary, a letter of another alphabet is not.
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"It 2.srt", "It.eng.srt", "It.srt", Gbk(u8"It你.srt").str(),
                                                          "[x] It.srt", "it-1080p.ass", Gbk(u8"你It.srt").str()}));
}

// Chinese names run the title and a note together, with no blank between them.
TEST_F(Candidates, ChineseTitlesFollowedByChineseNotes) {
    // 老友记Ｓ.srt, with a full-width letter after the title, and 老友.srt, which holds only part of the
    // title, are left out; so is 电影ab.srt, where Latin letters follow a Chinese title. A Chinese
    // note, a dot or a full-width bracket after the title is accepted.
    struct Case {
        const char* media;
        std::vector<const char*> names, expected;
    } cases[] = {
        {u8"老友记.mp4", {u8"老友记中英字幕.srt", u8"老友记.第一季.srt", u8"老友记Ｓ.srt", u8"老友.srt"},
         {u8"老友记.第一季.srt", u8"老友记中英字幕.srt"}},
        {u8"电影.mp4", {u8"电影中英.srt", u8"电影（中英）.ass", u8"电影ab.srt"}, {u8"电影中英.srt", u8"电影（中英）.ass"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        TempFolder folder;
        app = std::make_unique<CTalvexApp>();
        app->tempSubtitleFolder = subs.Path();
        for (const char* name : c.names) WriteBytes(folder.Fs(name), Srt(true, true));
        app->CollectSubtitleCandidates(folder.Path(c.media));
        std::vector<std::string> expected;
        for (const char* name : c.expected) expected.push_back(Gbk(name).str());
        std::vector<std::string> names = CandidateNames();
        // Both lists are sorted first, so only which names were found is checked, not their order.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
}

TEST_F(Candidates, NamesThatAreNotUtf8AreLeftOutWithOneNotice) {
    Put("Film.srt", Srt(true, true));
    // These two names each hold a byte that does not read as UTF-8, so neither becomes a
    // candidate.
    Put("Film caf\xe9.srt", Srt(true, true));
    Put("Film \xe9t\xe9.ass", Srt(true, true));
    app->CollectSubtitleCandidates(media.Path("Film.mp4"));
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Film.srt"}));
    CString text;
    int level = 0, seconds = 0;
    // A single notice covers both names: its text contains "2", the number left out, and its level
    // is 2.
    ASSERT_TRUE(app->TakePendingNotice(text, level, seconds));
    EXPECT_NE(text.Find("2"), -1) << text.GetString();
    EXPECT_EQ(level, 2);
}

// Names of subtitles that are no regular file: a named pipe, a link to a device, a file far too
// large. None is a candidate and none holds the search; a link to a regular file is one. A search
// still waiting after a generous while is a failure; the pipe is then fed so that it ends.
TEST_F(Candidates, OnlyRegularFilesOfASubtitlesSizeAreCandidates) {
    Put("Film.srt.real", Srt(true, true));
    // Opening a named pipe for reading waits until a writer appears, so a search that opened it
    // would hang.
    ASSERT_EQ(mkfifo(media.Fs("Film.srt").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", media.Fs("Film.ass").c_str()), 0);
    // A link to a regular file is kept as a candidate, unlike the link to a device above.
    ASSERT_EQ(symlink(media.Fs("Film.srt.real").c_str(), media.Fs("Film.eng.srt").c_str()), 0);
    {
        int fd = open(media.Fs("Film.lrc").c_str(), O_CREAT | O_WRONLY, 0666);  // sparse: no disk used
        ASSERT_GE(fd, 0);
        // ftruncate makes a 65 MiB file without writing data, bigger than the search takes.
        ASSERT_EQ(ftruncate(fd, (off_t)65 * 1024 * 1024), 0);
        close(fd);
    }
    Put("Film.chn-eng.lrc", "[00:01.00]Hello there.\n");

    // The search runs on another thread so that a hang can be timed out instead of stopping the
    // test.
    auto search = std::async(std::launch::async, [&] { app->CollectSubtitleCandidates(media.Path("Film.mp4")); });
    if (search.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Writing one byte through a write end opened without blocking lets a reader stuck on the
        // pipe return. search.wait() can then finish; the future's destructor would otherwise wait
        // on the same thread.
        int fd = open(media.Fs("Film.srt").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)!write(fd, "x", 1);
            close(fd);
        }
        search.wait();
        FAIL() << "the search waited on the named pipe";
    }
    // Film.srt.real ends in .real, so it is no subtitle; the link Film.eng.srt takes the language
    // of its target's two-language content.
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Film.chn-eng.lrc", "Film.eng.srt"}));
    EXPECT_EQ(app->subtitleCandidateLanguages[1], "engchn");
    // The device link and the oversized file are not copied.
    EXPECT_FALSE(PathFileExists(subs.Path("Film.ass")));
    EXPECT_FALSE(PathFileExists(subs.Path("Film.lrc")));
    CString text;
    int level = 0, seconds = 0;
    ASSERT_TRUE(app->TakePendingNotice(text, level, seconds));  // the large file is named
    EXPECT_NE(text.Find("Film.lrc"), -1) << text.GetString();
    // The device link is dropped without being named in the notice.
    EXPECT_EQ(text.Find("Film.ass"), -1) << text.GetString();
}

// The loader itself reads no pipe and no device, whichever road hands one to it (a file chosen
// in a dialog, a name replaced after the search looked at it).
TEST_F(Candidates, TheLoaderReadsOnlySubtitleSizedFiles) {
    ASSERT_EQ(mkfifo(media.Fs("Pipe.srt").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", media.Fs("Zero.ass").c_str()), 0);
    for (const char* name : {"Pipe.srt", "Zero.ass"}) {
        EXPECT_FALSE(CTalvexApp::IsSubtitleSizedFile(media.Path(name))) << name;
        int sentences = -1;
        // The load runs on another thread for the same reason as the search above: a blocking read
        // can be timed out.
        auto load = std::async(std::launch::async, [&] {
            std::unique_ptr<ScriptTable> table(new ScriptTable);
            table->ResetTable();
            app->LoadScriptForMedia(*table, media.Path(name));
            sentences = table->sentenceCount;
        });
        if (load.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            int fd = open(media.Fs("Pipe.srt").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);  // the reader sees the end
            load.wait();
            ADD_FAILURE() << "the loader waited on " << name;
        }
        // Both files give an empty table, and their language comes out as "Unkown".
        EXPECT_EQ(sentences, 0) << name;
        EXPECT_EQ(app->DetectScriptLanguage(media.Path(name)), "Unkown") << name;
    }
}

// A playback data file of one sentence.
std::string PlaybackData() {
    // The process id keeps concurrent runs apart, and DeleteFile removes any leftover so that
    // creating the database starts from an empty file.
    CString path = ("/tmp/talvex-candidates-" + std::to_string((long)getpid()) + ".script").c_str();
    DeleteFile(path);
    auto app = std::make_unique<CTalvexApp>();
    EXPECT_TRUE(app->OpenDatabase(path, TRUE));
    // One row: sentence 0 runs 1000–2000 with the English text "Hello".
    app->ExecuteSql("create table tablename(linecnt int, starttime int, endtime int, fgnstartpos int, fgntxtlen int, "
                    "chnstartpos int, chntxtlen int, fgntxt text, chntxt text);");
    app->ExecuteSql("insert into tablename values(0,1000,2000,0,5,0,2,'Hello','tmpchntxt');");
    app->CloseDatabase();
    std::string bytes;
    // The finished file is read back whole and removed; the caller writes its bytes under its own
    // name.
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    DeleteFile(path);
    return bytes;
}

TEST_F(Candidates, FindSubtitleForMedia) {
    // With no file bearing the title, the path comes back empty and both lists stay empty.
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("Lonely.mp4")), "");
    EXPECT_TRUE(app->subtitleCandidates.IsEmpty());
    EXPECT_TRUE(app->subtitleCandidateLanguages.IsEmpty());

    Put("Talk en.srt", Srt(true, true));
    Put("Talk.script", PlaybackData());
    Put("TALK.SRT.bak", "x");
    // After the call only two entries remain, "Talk en.srt" and "Talk.script" (the .bak is no
    // subtitle), so this leftover entry is cleared first.
    app->subtitleCandidates.Add("stale");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("Talk.mp4")), subs.Path("Talk.script"));
    EXPECT_EQ(app->subtitleCandidates.GetSize(), 2);
    // Index 1 is Talk.script, because "Talk en.srt" sorts first: a blank is below a dot.
    EXPECT_EQ(app->subtitleCandidateIndex, 1);

    std::string saved;
    ASSERT_TRUE(ReadWholeFile(TALVEX_FIXTURES "/writers/offset.mysub", saved));
    Put("Talk.mysub", saved);
    // A .mysub that holds sentences takes the choice from the .script.
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("Talk.mp4")), subs.Path("Talk.mysub"));
}

// A file without a sentence is passed over for the next candidate; the order still decides
// among files that have sentences, and when none has one.
TEST_F(Candidates, FilesWithoutSentencesAreNotChosen) {
    std::string savedEmpty;  // what saving an empty script wrote: the skeleton without events
    ASSERT_TRUE(ReadWholeFile(TALVEX_FIXTURES "/writers/offset.mysub", savedEmpty));
    // Cutting from the first "Dialogue:" to the end leaves the saved skeleton with no events.
    savedEmpty.erase(savedEmpty.find("Dialogue:"));
    Put("Talk.mysub", savedEmpty);
    Put("Talk.script", "not a playback data file");
    Put("Talk.srt", Srt(true, true));
    Put("Talk.eng.srt", Srt(true, false));
    CString pending = "an earlier notice";
    app->PostStatusMessage(3, pending, 2);
    // The .mysub and the broken .script come first in the ranking but hold no sentence. The choice
    // therefore falls to the two-language Talk.srt over the English-only Talk.eng.srt.
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("Talk.mp4")), subs.Path("Talk.srt"));
    // The look at the broken data file says nothing; the notice that was waiting still waits.
    CString text;
    int level = 0, seconds = 0;
    ASSERT_TRUE(app->TakePendingNotice(text, level, seconds));
    EXPECT_EQ(text, pending);

    TempFolder empty;
    WriteBytes(empty.Fs("Bare.mysub"), savedEmpty);
    WriteBytes(empty.Fs("Bare.srt"), "");
    // Neither file holds a sentence, so the ranking alone decides and the .mysub wins.
    EXPECT_EQ(app->FindSubtitleForMedia(empty.Path("Bare.mp4")), subs.Path("Bare.mysub"));
}

TEST_F(Candidates, EmptyTitleMatchesNothing) {
    Put("a.srt", Srt(true, true));
    Put("README", "");
    Put(".mp4", "");
    // If an empty title matched everything, a.srt would be found here. ".mp4" and "-480p.mp4"
    // leave an empty title, and README finds no subtitle either, so each search comes back empty.
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("README")), "");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path(".mp4")), "");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("-480p.mp4")), "");
    EXPECT_TRUE(app->subtitleCandidates.IsEmpty());
}

TEST(CandidateRanking, ClassesInOrder) {
    // Read together, the cases give this order. A .mysub beats everything it meets here, whatever
    // its language or the case of its extension, with the first .mysub winning among several. Then
    // come .script, then .jar, then a name marked ".mkvsub" before its extension, even in
    // "Unkown". Then "engchn", then "eng", and otherwise the first entry; ".mkvsub" in a folder
    // name does not count.
    struct Case {
        std::vector<std::pair<const char*, const char*>> candidates;  // path, language
        int chosen;
    } cases[] = {
        {{{"/s/film.srt", "engchn"}, {"/s/film.mysub", "Unkown"}}, 1},
        {{{"/s/film.srt", "eng"}, {"/s/film.ass", "engchn"}}, 1},
        {{{"/s/a.srt", "eng"}, {"/s/b.srt", "eng"}}, 0},
        {{{"/s/x.srt", "engchn"}, {"/s/x.mkvsub.srt", "eng"}, {"/s/x.jar", "engchn"}, {"/s/x.script", "engchn"}}, 3},
        {{{"/s/x.srt", "engchn"}, {"/s/x.mkvsub.srt", "eng"}, {"/s/x.jar", "engchn"}}, 2},
        {{{"/s/x.srt", "engchn"}, {"/s/x.mkvsub.srt", "Unkown"}}, 1},
        {{{"/a.mkvsub.d/x.srt", "eng"}, {"/s/y.srt", "engchn"}}, 1},  // a folder's name is no mark
        {{{"/s/x.srt", "Unkown"}, {"/s/y.srt", "eng"}}, 1},
        {{{"/s/x.srt", "Unkown"}, {"/s/y.srt", "Unkown"}}, 0},
        {{{"/s/X.MYSUB", "Unkown"}, {"/s/y.mysub", "eng"}}, 0},
        {{{"/s/a.srt", "eng"}, {"/s/b.mysub", "eng"}, {"/s/c.mysub", "eng"}}, 1},
        {{}, 0},
    };
    for (const Case& c : cases) {
        auto app = std::make_unique<CTalvexApp>();
        // Presetting 7 shows that the choice overwrites the index, with 0 for an empty list.
        app->subtitleCandidateIndex = 7;
        for (const auto& p : c.candidates) {
            app->subtitleCandidates.Add(p.first);
            app->subtitleCandidateLanguages.Add(p.second);
        }
        EXPECT_EQ(app->ChooseSubtitleCandidate(), c.chosen) << (c.candidates.empty() ? "empty" : c.candidates[0].first);
        EXPECT_EQ(app->subtitleCandidateIndex, c.chosen);
    }
}

TEST(CandidateRanking, SubtitleExtensions) {
    auto app = std::make_unique<CTalvexApp>();
    // Extensions match without regard to case, across nine kinds.
    for (const char* yes : {"a.srt", "FILM.SRT", "b.ass", "c.Ssa", "d.lrc", "e.script", "f.jar", "g.mysub", "h.nsub"})
        EXPECT_TRUE(app->IsSubtitleFile(yes)) << yes;
    // "srt" alone has no extension, ".bak" after ".srt" hides it, and "/x.srt/film" shows that
    // only the last part of the path is looked at.
    for (const char* no : {"a.txt", "srt", "a.srt.bak", "/x.srt/film", "a.mp4"})
        EXPECT_FALSE(app->IsSubtitleFile(no)) << no;
}

TEST(ScriptNames, UncalledHelpers) {
    auto app = std::make_unique<CTalvexApp>();
    // The name is split at its dots with the extension dropped, giving Friends, S01E02 and 720p.
    app->SplitScriptName("Friends.S01E02.720p.script");
    ASSERT_EQ(app->scriptNameParts.GetSize(), 3);
    EXPECT_EQ(app->scriptNameParts[0], "Friends");
    EXPECT_EQ(app->scriptNameParts[2], "720p");
    // The extension is replaced by .script in the same folder.
    EXPECT_EQ(app->ScriptPathForFile("/m/film.mp4"), "/m/film.script");

    TempFolder folder;
    WriteBytes(folder.Fs("talk-480p.mp4"), "");
    WriteBytes(folder.Fs("talk.mkv"), "");
    // With no category the .mkv of the same name is found; with mediaCategory "ted" the "-480p"
    // .mp4 is found instead. A title with no media gives empty text.
    EXPECT_EQ(app->FindMediaForScript(folder.Path("talk.script")), folder.Path("talk.mkv"));
    app->mediaCategory = "ted";
    EXPECT_EQ(app->FindMediaForScript(folder.Path("talk.script")), folder.Path("talk-480p.mp4"));
    EXPECT_EQ(app->FindMediaForScript(folder.Path("none.script")), "");
}
