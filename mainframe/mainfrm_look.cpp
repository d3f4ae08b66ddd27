// The application looks: the saved look is applied at creation and whenever the learner picks
// one; each look colours the ribbon and resets the reading colours.
#include <wx/ribbon/art.h>
#include <wx/utils.h>

#include "core/talvex.h"
#include "library/playlistpane.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "platform/profile.h"
#include "scriptview/talvexview.h"

namespace {
constexpr UINT kDefaultLook = 216;

struct LookScheme {
    UINT id;
    wxColour primary, secondary, tertiary;
};
// The ribbon's colours for each look: a neutral classic set, a few flat and toolbox tones, and
// the four tinted schemes.
const LookScheme kLooks[] = {
    {205, wxColour(212, 208, 200), wxColour(10, 36, 106), wxColour(255, 255, 255)},
    {206, wxColour(239, 237, 222), wxColour(49, 106, 197), wxColour(255, 255, 255)},
    {207, wxColour(236, 233, 216), wxColour(0, 84, 227), wxColour(255, 255, 255)},
    {208, wxColour(196, 218, 250), wxColour(0, 45, 150), wxColour(255, 255, 255)},
    {209, wxColour(238, 238, 242), wxColour(0, 122, 204), wxColour(255, 255, 255)},
    {210, wxColour(214, 219, 233), wxColour(41, 57, 85), wxColour(255, 255, 255)},
    {219, wxColour(223, 233, 245), wxColour(56, 105, 175), wxColour(255, 255, 255)},
    {215, wxColour(191, 219, 255), wxColour(21, 66, 139), wxColour(255, 255, 255)},
    {216, wxColour(83, 83, 83), wxColour(255, 190, 90), wxColour(230, 230, 230)},
    {217, wxColour(208, 212, 221), wxColour(76, 83, 92), wxColour(255, 255, 255)},
    {218, wxColour(196, 232, 232), wxColour(0, 110, 110), wxColour(255, 255, 255)},
};
}  // namespace

void CMainFrame::OnApplicationLook(UINT id) {
    wxBusyCursor wait;
    // A saved value that names no look would leave the reading colours unset (black on black).
    bool known = false;
    for (const LookScheme& look : kLooks) known = known || look.id == id;
    if (!known) id = kDefaultLook;
    theApp.appLookId = id;
    for (const LookScheme& look : kLooks) {
        if (look.id != id) continue;
        if (ribbonBar && ribbonBar->GetArtProvider()) {
            ribbonBar->GetArtProvider()->SetColourScheme(look.primary, look.secondary, look.tertiary);
            ribbonBar->Refresh();
        }
        ApplyLookColours(id);
        break;
    }
    Refresh(true);
    Update();
    Profile::WriteInt("Workspace", "ApplicationLook", (int)id);
}

void CMainFrame::OnUpdateApplicationLook(wxUpdateUIEvent& event) {
    event.Check((UINT)event.GetId() == theApp.appLookId);
}

void CMainFrame::ApplyLookColours(UINT id) {
    (void)id;  // every look gives the reading text the same pair of colours
    theApp.scriptTextColour = 15793151;
    theApp.scriptBackgroundColour = 5460819;
    if (CPlayListPane* tree = MadePlayListTree()) tree->ApplyTreeColors();
    if (!theApp.mediaPath.IsEmpty() && view_) {
        theApp.fontGeneration += 1;
        if (theApp.currentViewClass == "CTalvexView") view_->RefreshFont();
    }
}
