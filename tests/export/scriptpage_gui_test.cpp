// The interactive page of the MP3 export in the browser engine of the program (WebKit through
// wxWebView): a click on a sentence seeks the audio to that sentence's start.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <cstdlib>

#include "core/datatest_util.h"
#include "core/talvex.h"
#include "guitest.h"
#include "platform/file.h"

namespace {
std::string Quoted(const std::string& fs) {
    std::string q = "'";
    for (char c : fs) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

TEST(ScriptPage, ClickOnASentenceSeeksTheAudio) {
    TempFolder root;
    std::string mp3 = root.Fs("Clip One.mp3");
    ASSERT_EQ(system(("ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=30 -ar 22050 -ac 2 "
                      "-acodec libmp3lame -y " + Quoted(mp3)).c_str()), 0);
    std::string srt = root.Fs("Clip One.srt");
    WriteBytes(srt,
               "1\r\n00:00:01,000 --> 00:00:03,000\r\nFirst line.\r\n第一句\r\n\r\n"
               "2\r\n00:00:17,400 --> 00:00:19,000\r\nTom & \"Jerry\" <b>run</b>.\r\n第二句\r\n\r\n");
    std::unique_ptr<ScriptTable> table(new ScriptTable);
    table->ResetTable();
    theApp.LoadScriptForMedia(*table, root.Path("Clip One.srt"));
    ASSERT_EQ(table->sentenceCount, 2);
    CTalvexApp::ScriptPageInputs in;
    in.scriptFile = root.Path("Clip One.srt");
    in.templatePath = CString(TALVEX_SOURCE_DIR) + "/appdata/CommonData/HtmlForMedia.html";
    in.bothPath = root.Path("Clip.One.EngChn.html");
    in.engPath = root.Path("Clip.One.Eng.html");
    in.audioPath = root.Path("Clip One.mp3");
    ASSERT_TRUE(theApp.BuildScriptHtmlPage(*table, in));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(800, 600));
    wxWebView* web = wxWebView::New(frame, wxID_ANY);
    frame->Show();
    bool loaded = false;
    web->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& e) { loaded = loaded || e.GetURL().Contains("Clip.One.Eng.html"); });
    web->LoadURL(wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(root.Fs("Clip.One.Eng.html")))));
    ASSERT_TRUE(PumpEvents(120000, [&] { return loaded; }));
    auto run = [&](const char* js) {
        wxString result;
        web->RunScript(js, &result);
        return result.utf8_string();
    };
    // The escaped sentence reads as it was written (a short script gets the English page only), and the audio has come.
    EXPECT_EQ(run("document.getElementById('pos2').textContent"), u8"Tom & \"Jerry\" <b>run</b>.");
    ASSERT_TRUE(PumpEvents(120000, [&] { return run("String(document.getElementById('player').readyState)") >= "1"; }));
    // Where each click sends the audio, taken as the seek starts: the audio plays on from there, so
    // its time a moment later says less.
    run("window.seekTargets = []; document.getElementById('player').addEventListener('seeking', function () {"
        " window.seekTargets.push(Math.floor(this.currentTime)); });");
    int seeks = 0;
    auto sought = [&](const char* sentence) {
        run((std::string("document.getElementById('") + sentence + "').click()").c_str());
        const std::string count = std::to_string(++seeks);
        PumpEvents(60000, [&] { return run("String(window.seekTargets.length)") == count; });
        return run("String(window.seekTargets[window.seekTargets.length - 1])");
    };
    EXPECT_EQ(sought("pos2"), "17");
    EXPECT_EQ(sought("pos1"), "1");
    frame->Destroy();
    PumpEvents(200);
}
