// The application object: start-up and shut-down, and the program-wide state that every window,
// worker and helper reads and writes. The helper library's routines are its members.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/scripttable.h"
#include "platform/cstring.h"
#include "platform/file.h"
#include "platform/types.h"
#include "platform/winapp.h"

class CMiniHtmlDlg;
class CTedInfoDlg;
class CShowMsgDlg;
class CPureWMPDialog;

class CTalvexApp : public CWinAppEx, public ScriptTable {
public:
    // Not user-provided, so that a value-initialised object (and theApp in static storage) starts
    // with every number 0 and every string empty, as the main window expects before it sets defaults.
    CTalvexApp() = default;
    ~CTalvexApp() = default;

    // ---- Start-up and shut-down (need the window system) ----
    BOOL InitInstance();
    int ExitInstance();
    void PreLoadState();
    void LoadCustomState() {}
    void SaveCustomState() {}
    void OnAppAbout();
    void CreateMessagePopup();
    void CreatePlayerDialog();

    // ---- Notices and code-page conversion ----
    void PostStatusMessage(int level, CString text, int seconds);
    void PostStatusMessageByKind(CString text, CString kind, int milliseconds);
    // Takes the pending notice when its text holds at least 2 bytes, emptying the text; level and
    // seconds keep their values. One lock covers every post and this take.
    bool TakePendingNotice(CString& text, int& level, int& seconds);
    CString ConvertCodePage(CString text, int sourceCodePage, int targetCodePage);
    CString ToUtf8(CString text);
    CString Utf8ToAnsi(CString text);
    CString FilePathToUtf8(const char* path);
    BOOL IsUtf8Text(const void* bytes, int length);

    // ---- SQLite access and key/value tables ----

    // ---- File, folder and media-name helpers ----

    // ---- Time stamps and random numbers ----

    // ---- Media file fingerprint ----

    // ---- Subtitle loading, normalisation, readers and time texts ----

    // ---- Sentence groups, subtitle candidates, writers, keyword marking, vocabulary ----

    // ---- External tools, language model, remote files, pages ----

    // ================= Program-wide state =================

    // Owned objects and framework values
    ULONG_PTR gdiplusToken;
    CStdioFile textFile;        // kept for callers on the UI thread; helpers use their own locals
    CStdioFile secondTextFile;
    CFileFind fileFinder;
    CMiniHtmlDlg* lookupPopup;  // created hidden by the main window
    CTedInfoDlg* talkInfoPopup;
    CShowMsgDlg* messagePopup;
    CPureWMPDialog* barePlayer;
    CString messagePopupCreated, barePlayerCreated;
    int barePlayerShown;
    UINT appLookId;

    // SQLite
    void* dbConnection;
    int lastResultCode;
    void* queryResult;
    char* errorMessage;
    CString sqlText;
    CString playlistTableName, playHistoryTableName, panAddressTableName;

    // Screen
    int screenWidth, screenHeight;
    double screenScale, screenScaleY;

    // Program folder and data paths
    CString programFolder;
    CString baseDictPath, lookupPagePath, talkInfoPagePath, exerciseDbPath, talkCataloguePath,
        talkCatalogueDownloadPath;
    CString convertedScriptPath, pdfShellPagePath, completeWavePath, blankAssPath, blankScriptPath,
        mediaPageTemplatePath, probeOutputPath, talkVideoFolderListPath, keywordContentPath, keywordListPath,
        downloadBatchPath, scriptDownloadBatchPath;
    CString wkhtmltopdfPath, ffmpegPath, curlPath, recognizerPath, recognizerModelFolder,
        recognizerLanguageModelPath, recognizerDictionaryPath, recognizerWordDictionaryPath, recognizerOutputPath;
    CString playerBothAssPath, playerEngAssPath, playerChnAssPath;
    CString bothAssTargetPath, engAssTargetPath, chnAssTargetPath;
    CString mediaBothAssPath, mediaEngAssPath, mediaChnAssPath, mediaEngMarkedAssPath,
        mediaEngMarkedExplainedAssPath, mediaBothMarkedAssPath, mediaBothMarkedExplainedAssPath;
    CString recordWavePath, replayWavePath, tempRecordWavePath, mkvConvertTempPath, downloadedScriptPath,
        mediaSentencePath, tempSubtitleFolder, digestCopyPath, digestPaddedPath;
    CString settingsFilePath, vocabularyBookPath, userDataPath;
    CString playlistFolder, subtitleLibraryFolder, cacheFolder, mediaDataFolder, downloaderPath, helpFilePath;
    CString outputFolder;

    // Server addresses
    CString catalogueUrl, cloudHomeUrl;

    // Mode words
    CString displayMode, dictionaryMode, playerState, followMode, clickReadMode, playerSubtitleTrack,
        lyricsLanguage, chnPosition, subtitleLanguageOrder, subtitleColourScheme, subtitleFontSize,
        currentViewClass;

    // Notice slot and colours
    CString noticeText;
    int noticeLevel;
    int noticeSeconds;
    int noticeCountdown;
    COLORREF noticeTextColour, noticeErrorColour, noticeWarningColour, noticeMessageColour;

    // Fonts and colours of the script views
    COLORREF scriptBackgroundColour, scriptTextColour;
    CString scriptFontFace;
    int scriptFontPoints;
    BYTE scriptCharset;
    COLORREF editorTextColour, editorBackgroundColour;
    COLORREF lyricsColor;
    int lyricsFontSize;
    COLORREF listWordColour;
    int fontGeneration;
    int readingViewFontSeen, bilingualViewFontSeen, speechViewFontSeen, wordViewFontSeen;

    // Command mailboxes
    CString commandMailbox, wordCommandMailbox, subtitleRequestMailbox;

    // The loaded script (the table itself is the ScriptTable base)
    int currentSentence;
    int timeOffsetMs;
    CString scriptPath;
    int groupStartTimes[kMaxSentenceGroups];
    int groupEndTimes[kMaxSentenceGroups];
    CStringArray groupEngTexts, groupChnTexts;

    // Media being played
    CString mediaPath, mediaTitle, mediaDigest;
    int64_t mediaLengthMs;
    int64_t playTimeMs;
    CString mediaLengthText, offsetText;

    // Shared lists
    CStringArray playQueue;
    int playQueueIndex;
    CStringArray keywordList, vocabularyWords, importWords;
    CStringArray playlistRows, playHistoryRows;
    CStringArray talkLines, talkVideoFiles, talkInfoTexts;
    CStringArray audioTrackList, subtitleTrackList;
    CStringArray subtitleCandidates, subtitleCandidateLanguages;
    CStringArray scriptKeywordsFound, scriptVocabularyFound;
    CStringArray remoteFileUrls, remoteFileSizes;

    // Jobs and progress
    CString progressText;
    int escCancelFlag;
    int wordListSwitch;
    int wordImportDone;
    int subtitleFileCounter;
    CString probeOutput, recognizerOutput, archiveListingOutput, recognizedLine;
    int jobResultCode;
    uint64_t remoteFileSize;

    // Player window, player pane and bare player
    CString playingFlag, paneLayoutDone, sentenceCounterText, playStateText, savedFrameState;
    int layoutReady;
    int audioTrackIndex, seekRequest, seekPosition, playerVolume, subtitleMenuMode, playOrderMode;
    int fullscreenBarShown, playerFullscreen, playerMuted, playerMiniStyle, frameTopmost;

    // Reading view, desktop subtitles and subtitle editor
    CString clickReadSwitch, mouseCaptureSwitch, annotationSwitch, lookupStarted, lookupRequested,
        lookupPageReady, lookupPopupShown, popupDialogsCreated, scriptShown, scriptTextShown;
    int scriptLoaded;
    int editRangeStart, editRangeEnd, editSentenceIndex;
    int visibleLineCount, lineHeight;
    int repeatCount, repeatStartMs, repeatEndMs, sentenceMarginMs;
    int minFollowGapMs, maxFollowGapMs;
    int pauseAfterSentenceMode, pauseDelayMs;
    int64_t lastFollowSeekMs;
    int ribbonCategory, mainWindowActive, lyricsVisible;

    // Subtitle loading and candidates
    CString mediaCategory;
    int subtitleCandidateIndex;
    int scriptLacksChinese;
    CStringArray scriptNameParts;
    CString serverSubtitleName, serverSubtitleUrl, serverSubtitleReady;
    int subtitleChosenByLearner;
    CString chooserMediaPath, chooserScriptPath;

    // Subtitle writers and page builders
    CString mediaPageBothPath, mediaPageEngPath, mediaPageAudioPath;
    int pdfExportIndex, exportEnglishOnly, exportOneFilePerMedia;
    CStringArray exportList, markedWordList, pendingNoteWords;
    CString scriptEditText;
    int markedAssDone;
    int pdfExportRunning, pdfConverterRunning, pdfPageDone;
    CStringArray mp3ExportList;
    int mp3ExportIndex, mp3ExportRunning, mp3ConversionActive, mp3CancelFlag, mp3PageDone, mp3StallTicks;

    // Vocabulary analysis and language model
    CStringArray scriptListWords;
    int wordListAnalysisDone, wordAnalysisDone, analysisCancelled, languageModelReady;
    CStringArray lmSentences, lmChosenSentences, lmSentenceKeys, pronunciationLines;

    // File helpers and remote files
    CStringArray folderFileList, scriptFileList;
    CString talkVideoPath, talkVideoFolder;
    CStringArray talkSearchFolders;

    // Main window, dictionary, practice and library
    CString currentWord;
    CString playListItemText;
    void* playListRootItem;
    int showSubtitleFiles, tedDownloadsActive, tedAddressesResolved;
    CStringArray lookupHistory;
    int lookupHistoryIndex;
    CString microphoneReady, speechViewPrepared, practiceMode, recordState;
    int dialogueFontPending;
    CString autoPlayExamples;

private:
    std::mutex noticeLock_;
};

extern CTalvexApp theApp;
// Command lines of the external-tool runner.
extern CString AsrCommandLine;
extern CString ProbeCommandLine;
extern CString ArchiveListCommandLine;
