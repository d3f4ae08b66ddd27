// The application object: start-up and shut-down, and the program-wide state that every window,
// worker and helper reads and writes. The helper library's routines are its members.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/queryresult.h"
#include "core/scripttable.h"
#include "platform/cstring.h"
#include "platform/file.h"
#include "platform/types.h"
#include "platform/winapp.h"

class CMiniHtmlDlg;
class CTedInfoDlg;
class CShowMsgDlg;
class CPureWMPDialog;
class wxWindow;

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
    // The standard document commands: New (57600), Open (57601), Print Setup (57606), and the
    // recent-file entries (57616 and on) of the application menu.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    BOOL OpenDocumentFile(const CString& path);
    void OpenRecentFile(int index);
    const CStringArray& RecentFiles() const;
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
    // Every operation opens its own connection and closes it before it returns; the connection
    // and the result that RunQuery fills belong to the calling thread, so a worker and the UI
    // thread never share them. Values go in as bound parameters for the "?" of the statement;
    // SQL text and stored cells are program text (GBK), paths go to SQLite as UTF-8.
    // Opens the calling thread's connection (closing the one it held); FALSE when the open fails.
    BOOL OpenDatabase(CString path, BOOL create = FALSE, BOOL readOnly = FALSE);
    void CloseDatabase();
    int GetLastResultCode();  // of the calling thread's last open or statement
    // The whole result of the statement(s) on the calling thread's connection, or null on an
    // error; the record stays valid until this thread's next query.
    QueryResult* RunQuery(CString sql);
    QueryResult* RunQuery(CString sql, const std::vector<CString>& params);
    // Runs statements that return no rows; SQLITE_OK (0) or the error code.
    int ExecuteSql(CString sql, const std::vector<CString>& params = {});
    // Cell of data row `row` (0 = first row after the header); null when out of range or NULL.
    const char* GetQueryCell(QueryResult* result, int row, int column);
    int SaveKeyValueRow(CString table, CString key, CString content1, CString content2, CString content3,
        CString content4, CString content5);
    int DeleteKeyValueRow(CString table, CString key);
    int LoadPlaylistTableRows(CString table, CString key);
    CString GetPlaylistEntryInfo(CString key);
    BOOL KeyExistsInTable(CString databasePath, CString table, CString key);
    // The lists are loaded, emptied and copied under one lock: jobs on workers take copies.
    void LoadKeywordList();
    void LoadKeywordList(CStringArray& copy);  // loads when needed and gives a copy of the list
    CString LookUpKeywordContent(CString keyword);
    void LoadVocabularyWords();
    void LoadVocabularyWords(CStringArray& copy);
    void ClearWordLists();  // empties keywordList and vocabularyWords
    CStringArray GetVocabularyWords();  // a copy, for readers on the UI thread
    void ImportWordsToVocabularyBook();
    void LoadTedTalkCatalogue();

    // ---- File, folder and media-name helpers ----
    // Paths use "/" as separator; an extension is looked for only in the file name.
    int GetMediaFileKind(CString path);  // 1 video, 2 audio, 3 subtitle or data file, 9 other
    BOOL HasExtension(CString path, CString extension);
    CString GetFileNameFromPath(CString path);
    CString GetFileTitleFromPath(CString path);
    CString GetFolderFromPath(CString path);
    CString ReplaceFileExtension(CString path, CString extension);
    void ListFilesInFolder(CString folder);  // appends to folderFileList, sorted by name
    void FindMp4Recursive(CString folder, CString nameA, CString nameB);
    void CollectScriptFilesRecursive(CString folder);
    // One notice for a listing that left out names that are not UTF-8 (count of them; 0 posts nothing).
    void ReportUnlistedFileNames(int count);
    BOOL FolderExists(CString path);
    BOOL IsFolderPath(CString path);
    BOOL CreateFolder(CString path);
    void DeleteFileIfExists(CString path);
    void DeleteFilesInFolder(CString folder);
    BOOL TryDeleteFile(CString path);
    uint64_t GetFileSize(CString path);
    CString BrowseForFolder(wxWindow* owner, CString title);  // needs the window system
    CString NormalizeMediaName(CString name);
    CString FindSeasonEpisodeTag(CString name);
    CString FindUpperSeasonEpisodeTag(CString name);
    CString GetEpisodeKey(CString path);
    CString GetReleaseTag(CString name);
    int GetMediaKindByName(CString name);
    int GetPartialDownloadKind(CString name);
    BOOL IsPartialDownload(CString name);
    void CollectDataFilesRecursive(CString folder);
    void FindSeriesArchives();

    // ---- Time stamps and random numbers ----
    CString GetTimeStamp();
    CString GetCompactTimeStamp();
    CString GetDateStamp();
    int GetCurrentSecond();
    int RandomBelow(int n);  // 0 for n == 0
    void WriteLog(CString text);
    void* GetListItem(const std::vector<void*>& list, int index);

    // ---- Media file fingerprint ----
    // CSha1Fingerprint (core/sha1fingerprint.h) computes mediaDigest for the main window.

    // ---- Subtitle loading, normalisation, readers and time texts ----
    // Every loader and reader fills the table it is given (the forms without one fill this
    // object's own from scriptPath) and works from its own normalised copy held in memory, so a
    // worker loading into a private table never disturbs the script being played. A file that
    // cannot be read leaves the table empty and posts a notice; more than kMaxScriptLines
    // sentences are cut with a warning.
    void LoadScriptForMedia();
    void LoadScriptForMedia(ScriptTable& table, CString path);
    void ParseScriptDatabase();
    void ParseScriptDatabase(ScriptTable& table, CString path);
    CString FindSubtitleFileForScript(CString scriptFilePath);
    void ParseSrtFile();
    void ParseSrtFile(ScriptTable& table, CString path);
    void ParseAssFile();
    void ParseAssFile(ScriptTable& table, CString path);
    void ParseLrcFile();
    void ParseLrcFile(ScriptTable& table, CString path);
    // The readers over the lines of a normalised copy; they set sentenceCount.
    void ParseSrtLines(ScriptTable& table, const CStringArray& copy);
    void ParseAssLines(ScriptTable& table, const CStringArray& copy);
    void ParseLrcLines(ScriptTable& table, const CStringArray& copy);
    // The code-page-936 copy of a ".srt", ".ass", ".ssa", ".mysub" or ".lrc" file, one entry per
    // line; FALSE (and no lines) when the file is missing, unreadable or of another kind.
    BOOL NormalizeSubtitleFile(CString path, CStringArray& copy);
    BOOL IsUtf8Subtitle(CString path);
    CString DetectScriptLanguage(CString path);  // "eng", "chn", "engchn" or "Unkown"
    BOOL IsEnglishLine(CString text);
    BOOL HasChinese(CString text);
    CString CleanSubtitleText(CString text);
    CString CleanSubtitleTextAscii(CString text);
    CString StripOverrideBlocks(CString text);
    CString RepairAssDialogueLine(CString line);
    BOOL IsCreditOrAdvert(CString text);
    BOOL ContainsListWord(CString text);  // keywordList when wordListSwitch is set, else vocabularyWords
    CString FormatSrtTime(int ms);
    CString FormatAssTime(CString ms);
    CString FormatLrcTime(int ms);
    CString FormatPageTime(CString ms);
    CString FormatMinSec(uint64_t ms);
    CString FormatPaddedSrtTime(uint64_t ms);
    int SubtitleTimeToMs(CString text);

    // ---- Sentence groups, subtitle candidates, writers, keyword marking, vocabulary ----
    // Joins consecutive sentences into whole sentences (groupEngTexts, groupChnTexts and the times);
    // at most kMaxSentenceGroups groups are kept.
    void BuildSentenceGroups();
    BOOL IsSubtitleFile(CString path);
    // Far above any real subtitle (a feature film's bilingual SRT is well under 1 MB).
    static const int kMaxSubtitleMegabytes = 64;
    // A regular file (a link to one counts) of at most kMaxSubtitleMegabytes, told by a look at the
    // name, never by opening it: a named pipe would wait for a writer, a device never ends.
    static bool IsSubtitleSizedFile(const CString& path);
    // Candidates are the files of the media's folder in name order, copied to tempSubtitleFolder.
    void CollectSubtitleCandidates(CString mediaPath);
    int ChooseSubtitleCandidate();
    // Indexes of the candidates in the order of choice (by class, then as listed).
    std::vector<int> SubtitleCandidateOrder();
    // The file loads as at least one sentence. Quiet: the readers' notices are not posted.
    bool SubtitleHasSentences(CString path);
    CString FindSubtitleForMedia(CString mediaPath);
    void SplitScriptName(CString name);
    CString ScriptPathForFile(CString path);
    CString FindMediaForScript(CString scriptFilePath);
    // The writers return FALSE when a file could not be written completely.
    BOOL WritePlayerSubtitleFiles(CString currentScriptPath = CString());
    BOOL WriteMediaSubtitleSet();
    BOOL WriteMediaSubtitleSet(const ScriptTable& table);  // a table loaded by the job itself
    BOOL WriteMediaSubtitleSet(const ScriptTable& table, const CStringArray& listWords);
    BOOL SaveOffsetSubtitle();
    BOOL CreateEmptyFile(CString path);
    // Marks the words of scriptListWords; markedWords (when given) receives each marked word as
    // written in the text, in the order the words stand there, once.
    CString MarkKeywordsAss(CString text, CStringArray* markedWords = nullptr);
    CString MarkKeywordsAss(CString text, const CStringArray& listWords, CStringArray* markedWords);
    // The result is HTML: the text's & < > " come back escaped, around the program's own tags.
    CString MarkKeywordsHtml(CString text);
    // The same with the given list words; markedOnPage holds the words marked before on the same page.
    CString MarkKeywordsHtml(CString text, const CStringArray& listWords, CStringArray& markedOnPage);
    CString MakeKeywordNoteAss(CString word);
    CString PadWordsForMatching(CString text);
    // The analyses run on workers: they build their results privately and publish them under
    // one lock (replacing, never appending to, the lists); readers on other threads take copies.
    //
    // A job works on copies of its inputs taken on the UI thread when it starts. Each start, and
    // each reload of this application's own script, begins a new run; a run that is no longer the
    // newest (or that finds analysisCancelled set) publishes nothing and sets no done flag.
    struct WordAnalysisInputs {
        unsigned run = 0;
        int listSwitch = 1;
        CString scriptText;
        CStringArray engTexts;
    };
    WordAnalysisInputs BeginWordAnalysis();  // UI thread
    void SupersedeWordAnalysis();            // any running analysis of the old script stops
    // The jobs: load copies of the lists, find (or mark), publish with the done flag and the
    // closing progress text. False when the run was superseded.
    bool RunWordListAnalysis(const WordAnalysisInputs& in);
    bool RunWordAnalysis(const WordAnalysisInputs& in);
    // The forms without inputs copy them on the calling thread and set no done flag.
    void FindListWordsInScript();
    void MarkSentencesWithListWords();
    void CollectListWordsInScript();
    void CollectListWordsInScript(const ScriptTable& table);
    void CollectListWordsInScript(const ScriptTable& table, int listSwitch);
    // The same into a list of the caller's own, leaving scriptListWords alone: what a job uses, so
    // that jobs running at once never mark their script with another script's words. It ends early
    // on Esc, or when `cancelled` (when given) says so.
    void CollectListWordsInScript(const ScriptTable& table, int listSwitch, CStringArray& found,
                                  const std::function<bool()>& cancelled = nullptr);
    // The first sentence from `from` on (below count) whose flag is set, or count; read under the
    // lock the marking job writes the flags with.
    int NextFlaggedSentence(int from, int count);
    void GetFoundWords(CStringArray& keywordsFound, CStringArray& vocabularyFound);
    void ResetWordAnalysis();  // empties both found lists before a new script's analysis
    CStringArray GetScriptListWords();
    // progressText is shared with the UI thread: workers set it and the UI takes it, both locked.
    void SetProgressText(CString text);
    CString TakeProgressText();
    BOOL IsValidEnglishWord(CString word);
    BOOL HasNoDigitOrPunctuation(CString text);
    // Appends the new words of a text (over 3 bytes, not excluded, not yet listed) to newWords.
    void CollectNewWords(CString text);

    // ---- HTML page builders of the exports (htmlpages.cpp) ----
    // Every text from a script, a note or a file name is escaped on the pages. The builders
    // return FALSE when the page could not be written whole.
    struct ExportPageInputs {
        CString scriptFile;       // the block's title is its file title
        CString pagePath;
        bool englishOnly = false;  // English column with the time labels beside it
        bool oneFilePerMedia = true;
        bool startPage = true;     // create the page with its head (else append to it)
        bool closePage = true;     // close body and html after this block
        CString progressPrefix;    // marked page: the notice before its percentage
        std::function<bool()> cancelled;  // marked page: asked before each sentence
    };
    // The page of the plain and of the marked PDF exports for one script; the marked page marks
    // the list words (scriptListWords) and explains them in note rows. The forms without
    // arguments build from this object's members and its own table.
    BOOL BuildExportHtmlPage(const ScriptTable& table, const ExportPageInputs& in);
    BOOL BuildMarkedExportHtmlPage(const ScriptTable& table, const ExportPageInputs& in);
    BOOL BuildMarkedExportHtmlPage(const ScriptTable& table, const ExportPageInputs& in, const CStringArray& listWords);
    BOOL BuildExportHtmlPage();
    BOOL BuildMarkedExportHtmlPage();
    struct ScriptPageInputs {
        CString scriptFile;    // its language decides whether the bilingual page is written
        CString templatePath;
        CString bothPath, engPath;
        CString audioPath;     // the pages play this file, named relative to them
    };
    // The interactive pages of the MP3 export: each sentence a line that seeks the audio.
    BOOL BuildScriptHtmlPage(const ScriptTable& table, const ScriptPageInputs& in);
    BOOL BuildScriptHtmlPage();

    // ---- External tools, language model, remote files, pages ----
    // Tools run from an argument vector, never through a shell (see core/toolrunner.h).
    void StartMediaProbe(CString mediaPath);
    UINT RunProbeCommandThread();
    void KillProcessesByName(CString imageName);  // only processes this program started
    BOOL IsProcessRunning(CString imageName);
    // probeOutput is appended by the probe's pipe thread: read and empty it only through these.
    CString ReadProbeOutput();
    void ClearProbeOutput();
    // The speech recogniser: ends the one started before, then listens on a pipe thread whose
    // output is read and emptied only through ReadRecognizerOutput / ClearRecognizerOutput.
    void StartSpeechRecognizer();
    // Ends the recogniser, also one whose thread has not started it yet.
    void StopSpeechRecognizer();
    UINT RunRecognizerCommandThread();
    // Ends the probe and the recogniser and waits for their pipe threads (the window's close).
    void StopToolReaders();
    CString ReadRecognizerOutput();
    // Whether the latest recogniser's output has been read to its end (the tool closed it).
    bool RecognizerOutputComplete();
    void ClearRecognizerOutput();
    // 1 while the recogniser started last runs, 0 when it has ended, -1 when none was started.
    int GetRecognizerState();
    CString RecognizerProgramName();  // its process name, for KillProcessesByName
    // recognizedLine := the last line of the text holding "xxxxx" and no "ERROR:" (kept when none).
    void ParseRecognizerOutput(CString captured);

    // ---- Sentence language model for the recogniser (sentencelm.cpp, numberwords.cpp) ----
    // Chooses the turn's sentences (advancing currentSentence) and writes the language model and
    // its pronunciation dictionary. FALSE, with a notice, when there is no sentence to offer or a
    // file could not be written whole.
    BOOL WriteSentenceLanguageModel();
    CStringArray SplitSentenceWords(CString sentence);
    CString MakeSentenceKey(CString sentence);
    CString LookUpPronunciation(CString word);
    BOOL ContainsDigit(CString text);
    CString ExpandNumbersInSentence(CString sentence);
    BOOL IsNumberChar(char ch);
    CString NumberToWords(CString context, CString digits);
    CString NormalizeNumberContext(CString context);
    CString DigitToWord(CString text);
    CString TensToWord(CString text);
    CString TwoDigitsToWords(CString text);
    CString ThreeDigitsToWords(CString text);
    CString UpToThreeDigitsToWords(CString text);
    CString LongNumberToWords(CString text);

    // ---- Remote files and download addresses ----
    // Only a 2xx answer with a Content-Length gives a size; every failure gives the empty text.
    CString RemoteFileSize(CString url, const std::atomic<bool>* stop = nullptr);
    // Asks the size of every address of remoteFileUrls whose name has none yet (worker thread).
    // Ends before the next address (and within a second of the current one) once stop turns true.
    void QueryRemoteFileSizes(const std::atomic<bool>* stop = nullptr);
    // remoteFileUrls and remoteFileSizes are shared with that worker: touch them under this lock.
    std::mutex& RemoteFilesLock() { return remoteFilesLock_; }
    CString RemoteSizeOf(CString name);  // the size text paired with name; empty when none
    CString GetNameFromUrl(CString url);
    BOOL IsDownloadableMediaUrl(CString url);
    CString GetCloudLinkKey(CString link);
    BOOL FindTedVideoFile(CString nameA, CString nameB);
    CString ResolveServerAddress();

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

    // SQLite. Unused by the data helpers: each operation keeps its connection, result code and
    // result to the calling thread (OpenDatabase, GetLastResultCode, RunQuery).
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
    std::atomic<int> escCancelFlag;  // set by the UI thread, polled by workers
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
        lookupPageReady, lookupPopupShown, scriptShown, scriptTextShown;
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
    int subtitleCandidateIndex;  // scriptLacksChinese is in ScriptTable: it describes the loaded table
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
    int pdfExportRunning, pdfConverterRunning;
    std::atomic<int> pdfPageDone, mp3PageDone;  // set by the page jobs on their workers
    CStringArray mp3ExportList;
    int mp3ExportIndex, mp3ExportRunning, mp3ConversionActive, mp3StallTicks;
    std::atomic<int> mp3CancelFlag;  // set by Esc, read by the MP3 page job

    // Vocabulary analysis and language model
    CStringArray scriptListWords;
    CStringArray newWords, newWordExclusions;
    // Set and polled across threads.
    std::atomic<int> wordListAnalysisDone, wordAnalysisDone, analysisCancelled;
    std::atomic<int> languageModelReady;
    std::atomic<unsigned> languageModelJobNumber;  // the latest job; an older one never sets ready
    CStringArray lmSentences, lmChosenSentences, lmSentenceKeys, pronunciationLines;

    // File helpers and remote files
    CStringArray folderFileList, scriptFileList;
    CStringArray dataFileList, seriesArchiveList;
    CString episodeKey, episodeSeriesKey;
    CString talkVideoPath, talkVideoFolder;
    CStringArray talkSearchFolders;

    // Main window, dictionary, practice and library
    CString currentWord;
    CString playListItemText;
    void* playListRootItem;
    int showSubtitleFiles, tedDownloadsActive;
    std::atomic<int> tedAddressesResolved;  // written by the address job, read by the UI thread
    CStringArray lookupHistory;
    int lookupHistoryIndex;
    CString microphoneReady, speechViewPrepared, practiceMode, recordState;
    int dialogueFontPending;
    CString autoPlayExamples;

private:
    std::mutex noticeLock_;
    std::mutex analysisLock_;  // the analyses' result lists, progressText and sentenceFlags
    std::mutex remoteFilesLock_;
    std::atomic<unsigned> wordAnalysisRun_;
    bool FindListWords(const WordAnalysisInputs& in, const CStringArray& keywords, const CStringArray& vocabulary,
                       bool setDone);
    bool MarkSentences(const WordAnalysisInputs& in, bool setDone);
    bool IsCurrentRun(unsigned run) const { return run == wordAnalysisRun_.load() && !analysisCancelled; }
    void BeforeReset() override { SupersedeWordAnalysis(); }
    size_t analysedScriptHash_;  // of the scriptText the found lists were made from
    std::mutex languageModelLock_;  // one model written at a time
    std::mutex pronunciationLock_;
    std::unordered_map<std::string, int> pronunciationIndex_;  // word -> its first line
};

extern CTalvexApp theApp;
// A byte count written as decimal digits only; false for anything else (signs, blanks, overflow).
bool ParseByteCount(const CString& text, uint64_t& value);
// Command lines of the external-tool runner.
extern CString AsrCommandLine;
extern CString ProbeCommandLine;
extern CString ArchiveListCommandLine;
