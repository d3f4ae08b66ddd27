#include <gtest/gtest.h>
#include <sys/stat.h>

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
        s += std::to_string(i + 1) + "\n00:00:" + (i < 10 ? "0" : "") + std::to_string(i) + ",000 --> 00:00:" +
             (i < 9 ? "0" : "") + std::to_string(i + 1) + ",000\n";
        if (english) s += "This is the English line of the cue.\n";
        if (chinese) s += u8"这是这一条字幕的中文句子。\n";
        s += "\n";
    }
    return s;
}

class Candidates : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<CTalvexApp>();
        app->tempSubtitleFolder = subs.Path();
    }
    void Put(const std::string& name, const std::string& bytes) { WriteBytes(media.Fs(name), bytes); }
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

    app->CollectSubtitleCandidates(media.Path("My Film-480p.mp4"));
    // Byte order of the names: upper-case letters before lower-case ones.
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"My Film 2.srt", "My Film.eng.srt", "my film.srt"}));
    ASSERT_EQ(app->subtitleCandidateLanguages.GetSize(), 3);
    EXPECT_EQ(app->subtitleCandidateLanguages[0], "eng");
    EXPECT_EQ(app->subtitleCandidateLanguages[1], "eng");
    EXPECT_EQ(app->subtitleCandidateLanguages[2], "engchn");
    EXPECT_EQ(app->subtitleCandidates[2], subs.Path("my film.srt"));
    EXPECT_TRUE(PathFileExists(subs.Path("my film.srt")));
    EXPECT_EQ(app->ChooseSubtitleCandidate(), 2);

    // Collecting only appends.
    app->CollectSubtitleCandidates(media.Path("My Film-480p.mp4"));
    EXPECT_EQ(app->subtitleCandidates.GetSize(), 6);
}

TEST_F(Candidates, TitleStandsWholeInTheName) {
    for (const char* name : {"It.srt", "It 2.srt", "It.eng.srt", "[x] It.srt", "it-1080p.ass", "Titanic.srt", "Edit.srt",
                             "Its.srt", "Items 2.srt", u8"It你.srt", u8"你It.srt"})
        Put(name, Srt(true, true));
    app->CollectSubtitleCandidates(media.Path("It.mkv"));
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"It 2.srt", "It.eng.srt", "It.srt", "[x] It.srt", "it-1080p.ass"}));
}

TEST_F(Candidates, NamesThatAreNotUtf8AreLeftOutWithOneNotice) {
    Put("Film.srt", Srt(true, true));
    Put("Film caf\xe9.srt", Srt(true, true));
    Put("Film \xe9t\xe9.ass", Srt(true, true));
    app->CollectSubtitleCandidates(media.Path("Film.mp4"));
    EXPECT_EQ(CandidateNames(), (std::vector<std::string>{"Film.srt"}));
    CString text;
    int level = 0, seconds = 0;
    ASSERT_TRUE(app->TakePendingNotice(text, level, seconds));
    EXPECT_NE(text.Find("2"), -1) << text.GetString();
    EXPECT_EQ(level, 2);
}

TEST_F(Candidates, FindSubtitleForMedia) {
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("Lonely.mp4")), "");
    EXPECT_TRUE(app->subtitleCandidates.IsEmpty());
    EXPECT_TRUE(app->subtitleCandidateLanguages.IsEmpty());

    Put("Talk en.srt", Srt(true, true));
    Put("Talk.script", "playback data");
    Put("TALK.SRT.bak", "x");
    app->subtitleCandidates.Add("stale");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("Talk.mp4")), subs.Path("Talk.script"));
    EXPECT_EQ(app->subtitleCandidates.GetSize(), 2);
    EXPECT_EQ(app->subtitleCandidateIndex, 1);

    Put("Talk.mysub", "");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("Talk.mp4")), subs.Path("Talk.mysub"));
}

TEST_F(Candidates, EmptyTitleMatchesNothing) {
    Put("a.srt", Srt(true, true));
    Put("README", "");
    Put(".mp4", "");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("README")), "");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path(".mp4")), "");
    EXPECT_EQ(app->FindSubtitleForMedia(media.Path("-480p.mp4")), "");
    EXPECT_TRUE(app->subtitleCandidates.IsEmpty());
}

TEST(CandidateRanking, ClassesInOrder) {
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
    for (const char* yes : {"a.srt", "FILM.SRT", "b.ass", "c.Ssa", "d.lrc", "e.script", "f.jar", "g.mysub", "h.nsub"})
        EXPECT_TRUE(app->IsSubtitleFile(yes)) << yes;
    for (const char* no : {"a.txt", "srt", "a.srt.bak", "/x.srt/film", "a.mp4"})
        EXPECT_FALSE(app->IsSubtitleFile(no)) << no;
}

TEST(ScriptNames, UncalledHelpers) {
    auto app = std::make_unique<CTalvexApp>();
    app->SplitScriptName("Friends.S01E02.720p.script");
    ASSERT_EQ(app->scriptNameParts.GetSize(), 3);
    EXPECT_EQ(app->scriptNameParts[0], "Friends");
    EXPECT_EQ(app->scriptNameParts[2], "720p");
    EXPECT_EQ(app->ScriptPathForFile("/m/film.mp4"), "/m/film.script");

    TempFolder folder;
    WriteBytes(folder.Fs("talk-480p.mp4"), "");
    WriteBytes(folder.Fs("talk.mkv"), "");
    EXPECT_EQ(app->FindMediaForScript(folder.Path("talk.script")), folder.Path("talk.mkv"));
    app->mediaCategory = "ted";
    EXPECT_EQ(app->FindMediaForScript(folder.Path("talk.script")), folder.Path("talk-480p.mp4"));
    EXPECT_EQ(app->FindMediaForScript(folder.Path("none.script")), "");
}
