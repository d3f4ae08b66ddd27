/*
 * A notice bar: a stock icon, a label that takes the remaining width and a close button, set in a
 * horizontal sizer. Text, icon and colours are set separately and kept so they can be read back.
 * Closing the bar zeroes the app's notice countdown and hides the bar.
 */
#include "mainframe/noticebar.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "core/talvex.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr int kFontPixelHeight = 20;

// COLORREF packs red, green and blue, and the Get?Value macros unpack them into a wxColour.
wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Notice resource ids map onto stock art: 453 gives the error icon, 455 the warning icon, and any
// other id, 454 included, the information icon.
wxArtID ArtForIcon(UINT iconId) {
    if (iconId == 453) return wxART_ERROR;
    if (iconId == 455) return wxART_WARNING;
    return wxART_INFORMATION;
}

// One font per program run, handed to every bar.
const wxFont& NoticeFont() {
    // Built on the first call only. A width of 0 with a height of 20 pixels lets the font pick its
    // own width.
    static wxFont font = [] {
        wxFont f = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        f.SetPixelSize(wxSize(0, kFontPixelHeight));
        return f;
    }();
    return font;
}
}  // namespace

CMyCaptionBar::CMyCaptionBar(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_SIBLINGS | wxTAB_TRAVERSAL) {
    icon_ = new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MENU));
    // The label does not resize itself on SetLabel, so the sizer's proportion 1 sets its width.
    text_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    text_->SetFont(NoticeFont());
    auto* close = new wxBitmapButton(this, wxID_CLOSE, wxArtProvider::GetBitmap(wxART_CLOSE, wxART_MENU),
                                     wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseBar(); });
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(icon_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    sizer->Add(text_, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    SetSizer(sizer);
    // Until a level's colours are set, the bar shows white text on green.
    SetBarColours(0xFFFFFF, RGB(0, 119, 0));
}

void CMyCaptionBar::SetText(const CString& text) {
    text_->SetLabel(ToWx(text));
    Layout();
}

CString CMyCaptionBar::GetText() const { return FromWx(text_->GetLabel()); }

void CMyCaptionBar::SetIcon(UINT iconId) {
    iconId_ = iconId;
    icon_->SetBitmap(wxArtProvider::GetBitmap(ArtForIcon(iconId), wxART_MENU));
}

void CMyCaptionBar::SetBarColours(COLORREF text, COLORREF background) {
    textColour_ = text;
    background_ = background;
    SetBackgroundColour(ToColour(background));
    text_->SetForegroundColour(ToColour(text));
    text_->SetBackgroundColour(ToColour(background));
    Refresh();
}

void CMyCaptionBar::OnCloseBar() {
    theApp.noticeCountdown = 0;
    Hide();
    // The parent's layout gives the hidden bar's height back to the windows beside it.
    if (GetParent()) GetParent()->Layout();
}
