/*
 * Tests CTalvexApp's helpers for path names, media names and folders on real temporary folders
 * whose names hold quotes, $(...), semicolons, blanks and Chinese. The listing helpers leave their
 * results in members (folderFileList, scriptFileList, dataFileList, seriesArchiveList,
 * talkVideoPath) instead of returning them. GetEpisodeKey also sets episodeSeriesKey, and the
 * archive test calls it before FindSeriesArchives. Paths go in as GB18030 program text and come
 * back the same way.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/talvex.h"
#include "datatest_util.h"

namespace {
// Each name would change what a command does if it reached a shell unquoted.
const char* const kAwkwardNames[] = {u8"it's \"q\".mp4", u8"$(rm -rf x); y.srt", u8"a b ñ.mkv", u8"中文 字幕.ass"};
}

TEST(NameHelpers, MediaKinds) {
    CTalvexApp app;
    struct Case { const char* path; int kind; } cases[] = {
        {"/films/Movie.MKV", 1}, {"talk.wma", 1}, {"song.acc", 2}, {"song.aac", 9}, {"a.FLAC", 2},
        {"x.Script", 3}, {"notes", 9}, {".mp4", 9}, {"/a/.mp4", 9}, {"/a.b/readme", 9}, {"/a.mp4/readme", 9},
        {"/x/y.", 9},
    };
    // Only the file name's last extension counts: a dot inside a folder name, a name that is only
    // an extension and a name ending in a dot all give 9.
    for (const auto& c : cases) EXPECT_EQ(app.GetMediaFileKind(c.path), c.kind) << c.path;
    EXPECT_EQ(app.GetMediaFileKind(Gbk(u8"/媒体/电影 ñ.MP4")), 1);
}

TEST(NameHelpers, PiecesOfAPath) {
    CTalvexApp app;
    // The path's case is ignored, but the extension argument is matched as written, so it has to
    // be given in lower case.
    EXPECT_TRUE(app.HasExtension("x.SRT", ".srt"));
    EXPECT_FALSE(app.HasExtension("x.SRT", ".SRT"));
    EXPECT_FALSE(app.HasExtension("/a.srt/file", ".srt"));
    // The title ends at the file name's last dot, and a name without a dot has an empty title.
    EXPECT_EQ(app.GetFileTitleFromPath("/a/b.c.mp4"), "b.c");
    EXPECT_EQ(app.GetFileTitleFromPath("/a/README"), "");
    EXPECT_EQ(app.GetFileTitleFromPath("/a.b/README"), "");
    EXPECT_EQ(app.GetFolderFromPath("file.txt"), "");
    EXPECT_EQ(app.GetFileNameFromPath("file.txt"), "file.txt");
    EXPECT_EQ(app.GetFolderFromPath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(app.GetFileNameFromPath("/a/b/c.txt"), "c.txt");
    // The dot is looked for in the file name only.
    EXPECT_EQ(app.ReplaceFileExtension("/a.b/file", ".txt"), "/a.b/file.txt");
    EXPECT_EQ(app.ReplaceFileExtension("/a.b/film.x.mkv", ".ass"), "/a.b/film.x.ass");
    const CString chinese = Gbk(u8"/影片 'a' $(b); ñ/第一集.mkv");
    EXPECT_EQ(app.ReplaceFileExtension(chinese, ".srt"), Gbk(u8"/影片 'a' $(b); ñ/第一集.srt"));
    EXPECT_EQ(app.GetFileTitleFromPath(chinese), Gbk(u8"第一集"));
    EXPECT_EQ(app.GetFileNameFromPath(chinese), Gbk(u8"第一集.mkv"));
}

TEST(FolderHelpers, ListingsAreSortedAndLeaveSubfoldersAlone) {
    TempFolder dir;
    CTalvexApp app;
    for (const char* n : kAwkwardNames) WriteBytes(dir.Fs(n), "x");
    ASSERT_EQ(mkdir(dir.Fs("sub").c_str(), 0777), 0);
    WriteBytes(dir.Fs("sub/inner.script"), "x");
    // Only the files directly in the folder are listed, in ascending byte order, so "$(rm" comes
    // first; the subfolder's file is not listed.
    app.ListFilesInFolder(dir.Path());
    ASSERT_EQ(app.folderFileList.GetSize(), 4);
    for (int i = 1; i < 4; ++i) EXPECT_LT(app.folderFileList[i - 1], app.folderFileList[i]);
    EXPECT_EQ(app.folderFileList[0], dir.Path(u8"$(rm -rf x); y.srt"));
    for (const CString& f : app.folderFileList) EXPECT_EQ(app.GetFileSize(f), 1u);

    app.DeleteFilesInFolder(dir.Path());
    EXPECT_EQ(access(dir.Fs(kAwkwardNames[0]).c_str(), F_OK), -1);
    EXPECT_EQ(access(dir.Fs("sub/inner.script").c_str(), F_OK), 0);
}

TEST(FolderHelpers, DeleteFilesRefusesEmptyAndRelativeFolders) {
    TempFolder dir;
    CTalvexApp app;
    WriteBytes(dir.Fs("keep.txt"), "x");
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.Utf8().c_str()), 0);
    // An empty, "./" or relative folder deletes nothing, so keep.txt in the working folder
    // survives.
    app.DeleteFilesInFolder("");
    app.DeleteFilesInFolder("./");
    app.DeleteFilesInFolder("keep");
    EXPECT_EQ(access("keep.txt", F_OK), 0);
    ASSERT_EQ(chdir(old), 0);
    free(old);
    // A folder written without its closing "/" is still that folder, never a name prefix.
    WriteBytes(dir.Fs("subx.txt"), "x");
    ASSERT_EQ(mkdir(dir.Fs("sub").c_str(), 0777), 0);
    // Without the closing "/", "sub" must not be read as a prefix that matches subx.txt.
    app.DeleteFilesInFolder(dir.Path("sub"));
    EXPECT_EQ(access(dir.Fs("subx.txt").c_str(), F_OK), 0);
}

// A Latin-1 name cannot be opened through any program path: no listing shows it under another
// name, and the listing says once that it left names out.
TEST(FolderHelpers, ListingsLeaveOutNamesThatAreNotUtf8) {
    TempFolder dir;
    CTalvexApp app;
    WriteBytes(dir.Fs("caf\xe9.script"), "x");
    WriteBytes(dir.Fs("good.script"), "x");
    CString text;
    int level = 0, seconds = 0;
    app.ListFilesInFolder(dir.Path());
    ASSERT_EQ(app.folderFileList.GetSize(), 1);
    EXPECT_EQ(app.folderFileList[0], dir.Path("good.script"));
    // Each listing that skipped a name leaves one notice to take; after the two notices are taken,
    // nothing is left.
    EXPECT_TRUE(app.TakePendingNotice(text, level, seconds));
    app.CollectScriptFilesRecursive(dir.Path());
    EXPECT_EQ(app.scriptFileList.GetSize(), 1);
    EXPECT_TRUE(app.TakePendingNotice(text, level, seconds));
    EXPECT_FALSE(app.TakePendingNotice(text, level, seconds));
    app.DeleteFilesInFolder(dir.Path());
    EXPECT_EQ(access(dir.Fs("caf\xe9.script").c_str(), F_OK), 0);  // never opened under another name
    EXPECT_NE(access(dir.Fs("good.script").c_str(), F_OK), 0);
}

TEST(FolderHelpers, RecursiveWalksSkipLinkedFolders) {
    TempFolder dir;
    CTalvexApp app;
    ASSERT_EQ(mkdir(dir.Fs(u8"b 中").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(dir.Fs("a").c_str(), 0777), 0);
    WriteBytes(dir.Fs(u8"b 中/it's.script"), "x");
    WriteBytes(dir.Fs("a/one.script"), "x");
    WriteBytes(dir.Fs("a/x.data"), "x");
    WriteBytes(dir.Fs("top.script"), "x");
    ASSERT_EQ(symlink(dir.Utf8().c_str(), dir.Fs("a/loop").c_str()), 0);  // would never end
    // Dots in folder names or before another extension are no ".script" or ".data" file.
    ASSERT_EQ(mkdir(dir.Fs("my.scripts.data").c_str(), 0777), 0);
    WriteBytes(dir.Fs("my.scripts.data/notes.txt"), "x");
    WriteBytes(dir.Fs("a/old.script.bak"), "x");
    // The link back to the top folder is not followed. Results are sorted, so "a/" comes before "b
    // 中/". A folder named like .data and a ".script.bak" file are not collected.
    app.CollectScriptFilesRecursive(dir.Path());
    ASSERT_EQ(app.scriptFileList.GetSize(), 3);
    EXPECT_EQ(app.scriptFileList[0], dir.Path("a/one.script"));
    EXPECT_EQ(app.scriptFileList[1], dir.Path(u8"b 中/it's.script"));
    EXPECT_EQ(app.scriptFileList[2], dir.Path("top.script"));
    app.CollectDataFilesRecursive(dir.Path());
    EXPECT_EQ(app.dataFileList.GetSize(), 1);

    WriteBytes(dir.Fs("a/Talk.MP4"), "x");
    WriteBytes(dir.Fs(u8"b 中/talk.mp4"), "x");
    // Names match without regard to case, and the walk reaches "b 中" after "a", so the second
    // match is the one kept.
    app.FindMp4Recursive(dir.Path(), "talk.mp4", "other.mp4");
    EXPECT_EQ(app.talkVideoPath, dir.Path(u8"b 中/talk.mp4"));  // a later match replaces
}

TEST(FolderHelpers, ExistsCreateAndDelete) {
    TempFolder dir;
    CTalvexApp app;
    const CString folder = dir.Path(u8"新 'f' $(x)");
    EXPECT_FALSE(app.FolderExists(folder));
    EXPECT_TRUE(app.CreateFolder(folder));
    EXPECT_FALSE(app.CreateFolder(folder));  // exists already
    // CreateFolder makes one level only: it fails both when the folder already exists and when its
    // parent is missing.
    EXPECT_FALSE(app.CreateFolder(dir.Path("no/deeper")));
    EXPECT_TRUE(app.FolderExists(folder));
    EXPECT_TRUE(app.IsFolderPath(folder));
    // A trailing "/" or an empty path makes FolderExists return false.
    EXPECT_FALSE(app.FolderExists(folder + "/"));
    EXPECT_FALSE(app.FolderExists(""));

    const CString file = dir.Path(u8"f;'ñ'?*.txt");
    WriteBytes(dir.Fs(u8"f;'ñ'?*.txt"), "hello");
    WriteBytes(dir.Fs(u8"f;'ñ'ab.txt"), "other");  // a wildcard reading of the name would hit this
    EXPECT_FALSE(app.FolderExists(file));
    EXPECT_EQ(app.GetFileSize(file), 5u);
    EXPECT_EQ(app.GetFileSize(dir.Path("missing")), 0u);
    // The "?" and "*" are taken literally, so the similarly named file is kept. Deleting a missing
    // file counts as success; a folder is refused.
    EXPECT_TRUE(app.TryDeleteFile(file));
    EXPECT_EQ(access(dir.Fs(u8"f;'ñ'?*.txt").c_str(), F_OK), -1);
    EXPECT_EQ(access(dir.Fs(u8"f;'ñ'ab.txt").c_str(), F_OK), 0);
    EXPECT_TRUE(app.TryDeleteFile(file));  // not there: nothing to do
    EXPECT_FALSE(app.TryDeleteFile(folder));
    app.DeleteFileIfExists(dir.Path(u8"f;'ñ'ab.txt"));
    EXPECT_EQ(access(dir.Fs(u8"f;'ñ'ab.txt").c_str(), F_OK), -1);
    app.DeleteFileIfExists(folder);  // a folder is no file
    EXPECT_TRUE(app.FolderExists(folder));
}

TEST(MediaNames, NormaliseTagsAndKinds) {
    CTalvexApp app;
    // The release tags 720p.BluRay become brrip, and the text is lower-cased and split on dots.
    EXPECT_EQ(app.NormalizeMediaName("Friends.S01E02.720p.BluRay.x264"), "friends.s01e02.brrip.x264");
    EXPECT_EQ(app.NormalizeMediaName("Show 2x05 [HDTV]"), "show.s02e05.hdtv");
    // Only the last digit of a two-digit season goes into the tag, so "11x05" leaves a stray "1"
    // before s01e05.
    EXPECT_EQ(app.NormalizeMediaName("Show 11x05"), "show.1s01e05");
    EXPECT_EQ(app.FindSeasonEpisodeTag("show.s02e05.hdtv"), "s02e05");
    EXPECT_EQ(app.FindSeasonEpisodeTag("s02e05.hdtv"), "");  // not after the first character
    EXPECT_EQ(app.FindUpperSeasonEpisodeTag("Show.S03E41.x"), "S03E41");
    EXPECT_EQ(app.FindUpperSeasonEpisodeTag("ShowS03E41"), "");
    EXPECT_EQ(app.GetEpisodeKey("/v/Friends.S01E02.720p.mkv"), "friends.s01e02");
    EXPECT_EQ(app.episodeSeriesKey, "friends.");
    EXPECT_EQ(app.GetEpisodeKey("/v/Film.mkv"), "");
    EXPECT_EQ(app.GetReleaseTag("a.hdtv.WEBrip"), "HDTV");
    EXPECT_EQ(app.GetReleaseTag("a.BluRay.WEB-DL"), "BluRay");
    EXPECT_EQ(app.GetReleaseTag("a.bluray"), "");
    // Only the last extension is read, so ".cfg" after ".mkv" gives 9.
    EXPECT_EQ(app.GetMediaKindByName("a.mkv.cfg"), 9);
    EXPECT_EQ(app.GetMediaKindByName("a.data"), 1);
    EXPECT_EQ(app.GetMediaKindByName("a.WMA"), 1);
    EXPECT_EQ(app.GetMediaKindByName("a.flac"), 2);
    EXPECT_EQ(app.GetMediaKindByName("a.crdownload"), 3);
    EXPECT_EQ(app.GetMediaKindByName(".mp4"), 9);
    EXPECT_EQ(app.GetPartialDownloadKind("x.PART"), 3);
    EXPECT_EQ(app.GetPartialDownloadKind("x.txt"), 9);
    EXPECT_TRUE(app.IsPartialDownload("x.Td"));
    EXPECT_FALSE(app.IsPartialDownload("x.td.mkv"));
    EXPECT_FALSE(app.IsPartialDownload(".td"));
}

TEST(MediaNames, SeriesArchivesOfTheLibrary) {
    TempFolder dir;
    CTalvexApp app;
    app.subtitleLibraryFolder = dir.Path();
    for (const char* n : {"Friends.S01E03.zip", "friends s01e09.rar", "Other.S01E02.7z", "Friends.S01E02.srt"})
        WriteBytes(dir.Fs(n), "x");
    ASSERT_EQ(app.GetEpisodeKey("/v/Friends.S01E02.mkv"), "friends.s01e02");
    // Only the two other Friends archives are expected; the other series and the .srt file are
    // left out.
    app.FindSeriesArchives();
    ASSERT_EQ(app.seriesArchiveList.GetSize(), 2);
    EXPECT_EQ(app.seriesArchiveList[0], dir.Path("Friends.S01E03.zip"));
    EXPECT_EQ(app.seriesArchiveList[1], dir.Path("friends s01e09.rar"));
}
