// The cloud-disk browser pane as a real window: pages of a local server browsed by typed address,
// list choice and the home button; a download link starts the stand-in downloader and is not
// followed; the history outlives the pane.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include <fstream>
#include <functional>

#include "../core/datatest_util.h"
#include "../mainframe/road_testserver.h"
#include "cloud/panhtmlview.h"
#include "cloud/playfrompanpane.h"
#include "core/talvex.h"
#include "guitest.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"

namespace {

class CloudPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestRoute page;
        page.contentType = "text/html; charset=utf-8";
        page.body = "<html><head><title>Home page</title></head><body><p>home of the disk</p>"
                    "<a id='dl' href='" + server.Url("/share/film.mp4") + "'>film</a> <a id='next' href='/second'>next</a>"
                    "</body></html>";
        server.Route("/", page);
        page.body = "<html><head><title>Second</title></head><body><p>the second page</p></body></html>";
        server.Route("/second", page);

        theApp.userDataPath = dir.Path("UserData.script");
        theApp.panAddressTableName = "PanAdressTable";
        theApp.cloudHomeUrl = CString(server.Url("/").c_str());
        marker = dir.Fs("started");
        std::string downloader = dir.Fs("VopaSoftDownloader");
        std::ofstream(downloader) << "#!/bin/sh\necho \"$#\" >> \"$(dirname \"$0\")/started\"\nexec sleep 30\n";
        chmod(downloader.c_str(), 0755);
        theApp.downloaderPath = dir.Path("VopaSoftDownloader");

        frame = new wxFrame(nullptr, wxID_ANY, "cloud", wxPoint(0, 0), wxSize(900, 700));
        pane = MakePane();
        frame->Show();
        PumpEvents(300);
    }
    void TearDown() override {
        theApp.KillProcessesByName("VopaSoftDownloader");
        frame->Destroy();
        PumpEvents(100);
    }
    CPlayFromPanPane* MakePane() {
        auto* p = new CPlayFromPanPane();
        EXPECT_TRUE(p->Create(frame, 605));
        frame->SendSizeEvent();
        return p;
    }
    wxString PageText(const wxString& expected) {
        wxString text;
        PumpEvents(60000, [&] {
            return pane->View()->WebView()->RunScript("document.body ? document.body.innerText : ''", &text) &&
                   text.Contains(expected);
        });
        return text;
    }
    int Requests(const std::string& path) {
        int n = 0;
        for (const std::string& r : server.Requests())
            if (r.compare(0, 5 + path.size(), "GET " + path + " ") == 0) ++n;
        return n;
    }

    TestHttpServer server;
    TempFolder dir;
    std::string marker;
    wxFrame* frame = nullptr;
    CPlayFromPanPane* pane = nullptr;
};

TEST_F(CloudPaneTest, TypedAddressIsBrowsedAndSavedWithItsTitle) {
    pane->AddressBox()->ChangeValue(ToWx(CString(server.Url("/second").substr(7).c_str())));  // no scheme
    pane->OnEnterAddress();
    EXPECT_TRUE(PageText("the second page").Contains("the second page"));
    PumpEvents(60000, [&] { return pane->Addresses().ListEntries().GetSize() == 1; });
    CStringArray list = pane->Addresses().ListEntries();
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], CString((server.Url("/second") + "  (Second)").c_str()));

    // The list shows it; choosing an entry navigates to its address alone. The home page is
    // complete first: the box shows its address once it is, which would replace a choice that no
    // learner made (the box's text set without the change a real choice makes).
    pane->OnAddressDropDown();
    ASSERT_EQ(pane->AddressBox()->GetCount(), 1u);
    pane->OnGoHome();
    ASSERT_TRUE(PumpEvents(60000, [&] { return pane->AddressBox()->GetValue() == wxString::FromUTF8(server.Url("/")); }))
        << pane->AddressBox()->GetValue();
    pane->AddressBox()->SetValue(pane->AddressBox()->GetString(0));  // as a choice in the list changes it
    pane->SetTimer(300, 10);
    EXPECT_TRUE(PageText("the second page").Contains("the second page"));
    EXPECT_EQ(Requests("/second"), 2);

    // A new pane (as after a restart) lists the history from the database.
    frame->DestroyChildren();
    pane = MakePane();
    pane->OnAddressDropDown();
    ASSERT_EQ(pane->AddressBox()->GetCount(), 1u);
    EXPECT_EQ(FromWx(pane->AddressBox()->GetString(0)), list[0]);
}

// The address box shows the address of the page shown: the home page, a link followed, a page
// that could not be opened; a download link handed over leaves it as it is.
TEST_F(CloudPaneTest, TheAddressBoxShowsTheAddressOfThePageShown) {
    auto boxShows = [&](const std::string& address) {
        return PumpEvents(60000, [&] { return pane->AddressBox()->GetValue() == wxString::FromUTF8(address); });
    };
    pane->OnGoHome();
    EXPECT_TRUE(boxShows(server.Url("/"))) << pane->AddressBox()->GetValue();
    pane->View()->WebView()->RunScript("document.getElementById('next').click();");
    EXPECT_TRUE(boxShows(server.Url("/second"))) << pane->AddressBox()->GetValue();
    pane->OnGoBack();
    EXPECT_TRUE(boxShows(server.Url("/"))) << pane->AddressBox()->GetValue();
    pane->View()->WebView()->RunScript("document.getElementById('dl').click();");
    PumpEvents(60000, [&] {
        std::ifstream probe(marker);
        return probe.good() && probe.peek() != EOF;
    });
    EXPECT_EQ(pane->AddressBox()->GetValue(), wxString::FromUTF8(server.Url("/")));

    // What the learner types while a page loads stays when the page comes.
    TestRoute slow;
    slow.contentType = "text/html; charset=utf-8";
    slow.body = "<html><head><title>Slow</title></head><body><p>the slow page</p></body></html>";
    slow.pauseAfter = 20;
    slow.pauseMs = 1500;
    server.Route("/slow", slow);
    pane->View()->documentComplete = 0;
    pane->View()->Navigate(CString(server.Url("/slow").c_str()));
    ASSERT_TRUE(PumpEvents(60000, [&] { return Requests("/slow") == 1; }));
    pane->AddressBox()->SetValue("pan.example");
    ASSERT_TRUE(PumpEvents(60000, [&] { return pane->View()->documentComplete == 1; }));
    EXPECT_EQ(pane->AddressBox()->GetValue(), "pan.example");

    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort()) + "/disk";
    pane->AddressBox()->ChangeValue(wxString::FromUTF8(refused));
    pane->OnEnterAddress();
    PageText(wxString::FromUTF8(u8"网页打不开"));
    EXPECT_EQ(pane->AddressBox()->GetValue(), wxString::FromUTF8(refused));
}

// The learner changes the box at once after a navigation the pane started, before the engine has
// even reported that navigation's start: that page's start and completion leave the learner's
// text alone, and a list entry chosen then is the page opened next.
TEST_F(CloudPaneTest, WhatTheLearnerPutsInTheBoxOutlivesANavigationAskedForBefore) {
    auto complete = [&] { return PumpEvents(60000, [&] { return pane->View()->documentComplete == 1; }); };
    pane->OnGoHome();
    ASSERT_TRUE(complete());
    pane->View()->WebView()->RunScript("document.getElementById('next').click();");
    ASSERT_TRUE(PumpEvents(60000, [&] { return pane->AddressBox()->GetValue() == wxString::FromUTF8(server.Url("/second")); }));

    TestRoute moved;
    moved.status = 302;
    moved.location = server.Url("/second");
    server.Route("/moved", moved);

    struct Case {
        const char* navigation;
        std::function<void()> start;
    } cases[] = {
        {"back", [&] { pane->OnGoBack(); }},
        {"forward", [&] { pane->OnGoForward(); }},
        {"refresh", [&] { pane->OnRefreshPage(); }},
        {"home", [&] { pane->OnGoHome(); }},
        {"enter", [&] {
             pane->AddressBox()->ChangeValue(wxString::FromUTF8(server.Url("/second")));
             pane->OnEnterAddress();
         }},
        {"enter of a page that moved", [&] {
             pane->AddressBox()->ChangeValue(wxString::FromUTF8(server.Url("/moved")));
             pane->OnEnterAddress();
         }},
    };
    for (const Case& c : cases) {
        pane->View()->documentComplete = 0;
        c.start();
        pane->AddressBox()->SetValue("pan.example/typed");  // no events in between: the start is still to come
        ASSERT_TRUE(complete()) << c.navigation;
        PumpEvents(300);
        EXPECT_EQ(pane->AddressBox()->GetValue().ToStdString(), "pan.example/typed") << c.navigation;
    }

    // A list entry chosen while the home page is on its way is the page opened.
    pane->AddressBox()->Append(wxString::FromUTF8(server.Url("/second") + "  (Second)"));
    const int before = Requests("/second");
    pane->View()->documentComplete = 0;
    pane->OnGoHome();
    pane->AddressBox()->SetValue(pane->AddressBox()->GetString(0));  // as a choice in the list changes it
    ASSERT_TRUE(complete());
    pane->OnTimer(300);
    EXPECT_TRUE(PageText("the second page").Contains("the second page"));
    EXPECT_EQ(Requests("/second"), before + 1);
}

// Back and forward are offered exactly when there is a page to go back or forward to: the blank
// page the view starts on is none, so the first page shown offers no way back.
TEST_F(CloudPaneTest, BackAndForwardAreOfferedWhenThereIsAPageToGoTo) {
    auto boxShows = [&](const std::string& address) {
        return PumpEvents(60000, [&] { return pane->AddressBox()->GetValue() == wxString::FromUTF8(address); });
    };
    auto offered = [&](UINT command) {
        pane->ToolBar()->UpdateWindowUI();
        return pane->ToolBar()->GetToolEnabled(MenuItemIdFromCommand(command));
    };
    pane->OnGoHome();
    ASSERT_TRUE(boxShows(server.Url("/")));
    PageText("home of the disk");
    EXPECT_FALSE(offered(ID_PAN_BACKWARD)) << "the first page shown has nothing before it";
    EXPECT_FALSE(offered(ID_PAN_FORWARD));
    pane->OnGoBack();
    PumpEvents(1500);
    EXPECT_TRUE(PageText("home of the disk").Contains("home of the disk")) << "back leaves the first page alone";

    pane->View()->WebView()->RunScript("document.getElementById('next').click();");
    ASSERT_TRUE(boxShows(server.Url("/second")));
    EXPECT_TRUE(offered(ID_PAN_BACKWARD));
    EXPECT_FALSE(offered(ID_PAN_FORWARD));
    pane->OnGoBack();
    ASSERT_TRUE(boxShows(server.Url("/")));
    EXPECT_FALSE(offered(ID_PAN_BACKWARD));
    EXPECT_TRUE(offered(ID_PAN_FORWARD));
    pane->OnGoForward();
    ASSERT_TRUE(boxShows(server.Url("/second")));
    EXPECT_TRUE(PageText("the second page").Contains("the second page"));
    EXPECT_TRUE(offered(ID_PAN_BACKWARD));
    EXPECT_FALSE(offered(ID_PAN_FORWARD));
}

TEST_F(CloudPaneTest, DownloadLinkStartsTheDownloaderInsteadOfFollowing) {
    pane->OnGoHome();
    PageText("home of the disk");
    pane->View()->WebView()->RunScript("document.getElementById('dl').click();");
    std::ifstream in;
    PumpEvents(60000, [&] {
        std::ifstream probe(marker);
        return probe.good() && probe.peek() != EOF;
    });
    std::ifstream started(marker);
    std::string argc;
    std::getline(started, argc);
    EXPECT_EQ(argc, "0");  // the link is not handed over
    EXPECT_EQ(pane->View()->navigateUrl, CString(server.Url("/share/film.mp4").c_str()));
    PumpEvents(500);
    EXPECT_EQ(Requests("/share/film.mp4"), 0);
    EXPECT_TRUE(PageText("home of the disk").Contains("home of the disk"));
}

TEST_F(CloudPaneTest, HomeWithoutAnAddressShowsALocalPageAndBadAddressIsNoticed) {
    theApp.cloudHomeUrl.Empty();
    pane->OnGoHome();
    EXPECT_TRUE(PageText(wxString::FromUTF8(u8"没有设置网盘地址")).Contains(wxString::FromUTF8(u8"CloudDisk")));
    CString text;
    int level = 0, seconds = 0;
    theApp.TakePendingNotice(text, level, seconds);
    pane->AddressBox()->ChangeValue("see http://pan.test/");
    pane->OnEnterAddress();
    ASSERT_TRUE(theApp.TakePendingNotice(text, level, seconds));
    EXPECT_EQ(text, "输入的网址错误！");
    EXPECT_EQ(level, 1);
    EXPECT_EQ(seconds, 5);
}

TEST_F(CloudPaneTest, APageThatCannotBeOpenedShowsAChinesePageAndIsNotSaved) {
    CString address = CString(("http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort()) + "/disk").c_str());
    pane->AddressBox()->ChangeValue(ToWx(address));
    pane->OnEnterAddress();
    wxString text = PageText(wxString::FromUTF8(u8"网页打不开"));
    EXPECT_TRUE(text.Contains(wxString::FromUTF8(u8"网页打不开"))) << text;
    EXPECT_TRUE(text.Contains(ToWx(address))) << text;
    EXPECT_TRUE(text.Contains("CloudDisk")) << text;
    EXPECT_FALSE(text.Contains("connect")) << text;
    PumpEvents(1500);
    EXPECT_EQ(pane->Addresses().ListEntries().GetSize(), 0);
}

}  // namespace
