// The browser made through its module: the web engine is not in the process until the first
// browser is made, and the browser then shows pages, runs scripts and reports them.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <fstream>
#include <sstream>

#include "guitest.h"
#include "platform/wx/webbrowser.h"

namespace {
bool EngineMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libwebkit2gtk") != std::string::npos;
}
}  // namespace

TEST(WebBrowserModule, EngineComesWithTheFirstBrowser) {
    EXPECT_FALSE(EngineMapped());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "web", wxPoint(0, 0), wxSize(500, 400));
    frame->Show();
    std::unique_ptr<IWebBrowser> web = CreateWebBrowser(frame, wxID_ANY, "about:blank");
    ASSERT_TRUE(web);
    EXPECT_TRUE(EngineMapped());
    EXPECT_EQ(web->Window()->GetParent(), frame);

    wxString title, loaded;
    WebBrowserHandlers handlers;
    handlers.titleChanged = [&](const wxString& t) { title = t; };
    handlers.loaded = [&](const wxString& url) { loaded = url; };
    web->SetHandlers(std::move(handlers));
    web->SetPage("<html><head><title>page one</title></head><body>hello <b>there</b></body></html>",
                 "about:blank");
    wxString text;
    EXPECT_TRUE(PumpEvents(60000, [&] {
        return web->RunScript("document.body ? document.body.innerText : ''", &text) && text == "hello there";
    })) << text;
    EXPECT_TRUE(PumpEvents(60000, [&] { return title == "page one" && !loaded.empty(); })) << title << " " << loaded;
    EXPECT_EQ(web->GetCurrentTitle(), "page one");

    // Scripts switched off: the page's own script does not run.
    web->SetScriptsEnabled(false);
    web->SetPage("<html><body><p id=p>static</p><script>document.getElementById('p').textContent='ran'"
                 "</script></body></html>",
                 "about:blank");
    PumpEvents(60000, [&] { return web->GetPageSource().Contains("static") && loaded == "about:blank"; });
    PumpEvents(300);
    web->SetScriptsEnabled(true);
    EXPECT_TRUE(web->RunScript("document.getElementById('p').textContent", &text));
    EXPECT_EQ(text, "static");

    // The browser goes before its parent; a second one is made without loading anything again.
    web.reset();
    EXPECT_TRUE(frame->GetChildren().empty());
    std::unique_ptr<IWebBrowser> second = CreateWebBrowser(frame, wxID_ANY, "about:blank");
    ASSERT_TRUE(second);
    // A browser whose window went with its parent is left harmless.
    frame->Destroy();
    PumpEvents(200);
    EXPECT_EQ(second->Window(), nullptr);
    EXPECT_FALSE(second->RunScript("1"));
    second.reset();
}
