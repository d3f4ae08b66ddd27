/*
 * Gives the application object, once at start-up, its data paths under the program folder, its
 * tool locations, its export folder, two web endpoints, start values and colours. It also writes
 * an empty server settings file for a new user and sweeps leftover temporary files. Paths are
 * built by plain string joining, so the program folder must end in "/". RemoveStaleTemporaryFiles
 * reads outputFolder, which SetDataPaths sets, so it must come after it. It reads programFolder
 * from the object itself, which SetDataPaths does not set.
 */
#include "mainframe/pathsdefaults.h"

#include "core/talvex.h"
#include "core/toolrunner.h"
#include "platform/file.h"
#include "platform/profile.h"

CString OutputFolderFor(const CString& homeFolder) {
    CString home(homeFolder);
    // Every closing slash is removed. For "/home/x//" the folder name is joined to "/home/x". An
    // empty home folder, or "/", gives the folder at the root.
    home.TrimRight('/');
    return home + "/VEDuderaDazed";
}

CString ToolPathFor(const CString& programFolder, const CString& toolName) {
    // For example, a program folder "/opt/p/" and the name "curl" give
    // "/opt/p/AppData/Tools/curl", which ResolveToolProgram then checks.
    return ResolveToolProgram(programFolder + "AppData/Tools/" + toolName);
}

CString EndpointUrl(const CString& serverBase, const CString& path) {
    CString base(serverBase);
    // Whitespace around the base goes first, so a base made only of spaces counts as not
    // configured. The closing slashes go so that a path starting with "/" joins with exactly one
    // slash.
    base.Trim();
    if (base.IsEmpty()) return CString();
    base.TrimRight('/');
    return base + path;
}

CString ServerSettingsPath() { return Profile::FilePath(); }

CString ServerSettingHint(const char* key) {
    return "在配置文件 " + ServerSettingsPath() + " 的 [Server] 一节中设置 " + CString(key);
}

bool WriteServerSettingsWhenMissing() {
    const CString path = ServerSettingsPath();
    // An existing file is never touched. After the flush, the result is whether the file now
    // exists, so a write that did not create it returns false.
    if (PathFileExists(path)) return false;
    for (const char* key : {"WebServer", "CloudDisk", "WebDictionary"}) Profile::WriteString("Server", key, "");
    Profile::Flush();
    return PathFileExists(path);
}

void SetDataPaths(CTalvexApp& a, const CString& f, const CString& homeFolder) {
    a.baseDictPath = f + "AppData/BasicDict/theBaseDictEng.script";
    a.lookupPagePath = f + "AppData/BasicDict/theDectWord.html";
    a.talkInfoPagePath = f + "AppData/BasicDict/theTedInfo.html";
    a.exerciseDbPath = f + "AppData/BasicDict/ClissifiedWord.script";
    a.talkCataloguePath = f + "AppData/BasicDict/TEDINFO.jar";
    a.talkCatalogueDownloadPath = f + "AppData/BasicDict/TEDINFODL.jar";

    a.convertedScriptPath = f + "AppData/CommonData/convertedscript.data";
    a.pdfShellPagePath = f + "AppData/CommonData/pdfsh.html";
    a.completeWavePath = f + "AppData/CommonData/complete.wav";
    a.blankAssPath = f + "AppData/CommonData/Blank.ass";
    a.blankScriptPath = f + "AppData/CommonData/Blank.script";
    a.mediaPageTemplatePath = f + "AppData/CommonData/HtmlForMedia.html";
    a.probeOutputPath = f + "AppData/CommonData/VideoInfo.data";
    a.talkVideoFolderListPath = f + "AppData/CommonData/TVFP.data";
    a.keywordContentPath = f + "AppData/CommonData/WordPhaseWithContent.data";
    a.keywordListPath = f + "AppData/CommonData/CommonUnkownWord.data";
    a.downloadBatchPath = f + "AppData/CommonData/task.bat";
    a.scriptDownloadBatchPath = f + "AppData/CommonData/scripttask.bat";

    a.wkhtmltopdfPath = ToolPathFor(f, "wkhtmltopdf");
    a.ffmpegPath = ToolPathFor(f, "ffmpeg");
    a.curlPath = ToolPathFor(f, "curl");
    a.recognizerPath = ToolPathFor(f, "pocketsphinx_continuous");
    // This is the only path here that lies under neither the program folder nor the home folder: a
    // fixed system folder.
    a.recognizerModelFolder = "/usr/share/pocketsphinx/model/en-us/en-us";
    a.recognizerLanguageModelPath = f + "AppData/Tools/zozuza.lm";
    a.recognizerDictionaryPath = f + "AppData/Tools/zozuza.dict";
    a.recognizerWordDictionaryPath = f + "AppData/Tools/word.dict";
    a.recognizerOutputPath = f + "AppData/Tools/temp.data";

    // The player's subtitle files in use start at their base names; the writer numbers them later.
    a.bothAssTargetPath = a.playerBothAssPath = f + "AppData/Temp/Script/Both.ass";
    a.engAssTargetPath = a.playerEngAssPath = f + "AppData/Temp/Script/Eng.ass";
    a.chnAssTargetPath = a.playerChnAssPath = f + "AppData/Temp/Script/Chn.ass";
    a.mediaBothAssPath = f + "AppData/Temp/Script/MediaBoth.ass";
    a.mediaEngAssPath = f + "AppData/Temp/Script/MediaEng.ass";
    a.mediaChnAssPath = f + "AppData/Temp/Script/MediaChn.ass";
    a.mediaEngMarkedAssPath = f + "AppData/Temp/Script/MediaEngM.ass";
    a.mediaEngMarkedExplainedAssPath = f + "AppData/Temp/Script/MediaEngME.ass";
    a.mediaBothMarkedAssPath = f + "AppData/Temp/Script/MediaBothM.ass";
    a.mediaBothMarkedExplainedAssPath = f + "AppData/Temp/Script/MediaBothME.ass";

    a.recordWavePath = f + "AppData/Temp/record.wav";
    a.replayWavePath = f + "AppData/Temp/replay.wav";
    a.tempRecordWavePath = f + "AppData/Temp/tmprecord.wav";
    a.mkvConvertTempPath = f + "AppData/Temp/strMKVConvertTempFile.mkv";
    a.downloadedScriptPath = f + "AppData/Temp/ZOZuza.script";
    a.mediaSentencePath = f + "AppData/Temp/MediaSentence.data";
    a.tempSubtitleFolder = f + "AppData/Temp/Subs/";
    a.digestCopyPath = f + "AppData/Temp/sha1hash.data";
    a.digestPaddedPath = f + "AppData/Temp/sha1hash2.data";

    a.settingsFilePath = f + "AppData/UserData/UI.data";
    a.vocabularyBookPath = f + "AppData/UserData/EngUnKownWord.script";
    a.userDataPath = f + "AppData/UserData/UserData.script";

    // playlistFolder, subtitleLibraryFolder, mediaDataFolder and tempSubtitleFolder end in "/".
    // cacheFolder and outputFolder do not.
    a.playlistFolder = f + "Playlist/";
    a.subtitleLibraryFolder = f + "SubTitles/";
    a.cacheFolder = f + "CacheFolder";
    a.mediaDataFolder = f + "MediaData/";
    a.downloaderPath = f + "Downloader/VopaSoftDownloader";
    a.helpFilePath = f + "Help.pdf";
    a.outputFolder = OutputFolderFor(homeFolder);

    a.playlistTableName = "LocalMediaPlaylistTable";
    a.playHistoryTableName = "LocalMediaPlayHistoryTable";
    a.panAddressTableName = "PanAdressTable";
}

void SetServerAddresses(CTalvexApp& a, const CString& webServerBase, const CString& cloudDiskBase) {
    // Each endpoint is empty when its server base is empty or blank, through EndpointUrl.
    a.catalogueUrl = EndpointUrl(webServerBase, "/subs/ted/TEDINFO.jar");
    a.cloudHomeUrl = EndpointUrl(cloudDiskBase, "/");
}

void SetStartValues(CTalvexApp& a) {
    // The modes, the colour scheme, the font size and even the microphone flag are held as words.
    // The counters and switches below are held as integers.
    a.dictionaryMode = "OnWordHome";
    a.displayMode = "script";
    a.followMode = "script";
    a.clickReadMode = "Pause";
    a.subtitleLanguageOrder = "engchn";
    a.subtitleColourScheme = "White";
    a.subtitleFontSize = "16";
    a.playerSubtitleTrack = "Both";
    a.currentViewClass = "CTalvexView";
    a.mediaLengthText = "00:00";
    a.microphoneReady = "true";

    a.playerVolume = 100;
    a.currentSentence = -1;
    a.mediaLengthMs = 1;
    a.sentenceMarginMs = 50;
    a.minFollowGapMs = 4000;
    a.maxFollowGapMs = 600000;
    a.visibleLineCount = 15;
    a.subtitleMenuMode = 25;
    a.audioTrackIndex = 1;
    a.fullscreenBarShown = 1;
    a.ribbonCategory = 1;
    a.playOrderMode = 1;
    a.wordListSwitch = 1;
    a.exportOneFilePerMedia = 1;
    a.tedAddressesResolved = 1;
    a.dialogueFontPending = 1;
    a.mainWindowActive = 1;
    a.fontGeneration = 0;
    a.readingViewFontSeen = 1;
    a.speechViewFontSeen = 1;
    a.sentenceCount = 0;
    a.timeOffsetMs = 0;
    a.exportEnglishOnly = 0;
    a.scriptLacksChinese = 0;
}

void SetSharedColours(CTalvexApp& a) {
    a.noticeErrorColour = 255;
    a.noticeTextColour = 16777215;
    a.noticeMessageColour = 30464;
    a.editorTextColour = 16711680;
    a.editorBackgroundColour = 15658734;
    a.noticeWarningColour = 1219071;
    a.listWordColour = 9145088;
}

int RemoveStaleTemporaryFiles(const CTalvexApp& a) {
    // An empty program folder makes no search at all, instead of one under a relative "AppData".
    // The data folder is searched with the flag true and the export folder with it false, and the
    // two counts are added.
    if (a.programFolder.IsEmpty()) return 0;
    return RemoveStaleTemporariesIn(a.programFolder + "AppData", true) + RemoveStaleTemporariesIn(a.outputFolder, false);
}
