#include "mainframe/statusbar.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "mainframe/statusbarmodel.h"
#include "platform/wx/buttontext.h"
#include "platform/wx/slidervalue.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

namespace {
// Icons of the desktop's icon set standing for the program's icon resources.
wxArtID ArtForIcon(UINT iconId) {
    switch (iconId) {
        case 316: return wxART_FOLDER_OPEN;
        case 360: return wxART_LIST_VIEW;
        case 368: return "media-playback-start";
        case 367: return "media-playback-pause";
        case 369: return "media-playback-stop";
        case 319: return "video-display";
        case 377: return "audio-volume-high";
        case 359: return wxART_NORMAL_FILE;
        case 334: return wxART_GO_HOME;
        default: return wxART_MISSING_IMAGE;
    }
}

wxBitmap IconBitmap(UINT iconId) {
    wxBitmap bmp = wxArtProvider::GetBitmap(ArtForIcon(iconId), wxART_MENU, wxSize(16, 16));
    if (!bmp.IsOk()) bmp = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_MENU, wxSize(16, 16));
    return bmp;
}

// The tooltip text is "prompt\ntitle": the prompt is what the learner reads.
wxString TooltipText(const CString& tip) {
    int nl = tip.Find('\n');
    return ToWx(nl >= 0 ? tip.Left(nl) : tip);
}
}  // namespace

CRibbonStatusBar::CRibbonStatusBar(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    // Repainted below each changed text: the theme's background, without an erase event's device context.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    // The play time, the counter and the progress slider change several times a second.
    KeepLayoutInside(this);
}

bool CRibbonStatusBar::CreateElements() {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto separator = [this, sizer] {
        sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 18), wxLI_VERTICAL), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
    };
    for (const StatusElement& e : StatusBarElements()) {
        wxWindow* w = nullptr;
        switch (e.kind) {
            case StatusElementKind::Text:
                w = new wxStaticText(this, wxID_ANY, ToWx(e.text), wxDefaultPosition, wxSize(70, -1));
                break;
            case StatusElementKind::Icon: {
                auto* b = new wxButton(this, wxID_ANY, ToWx(e.text), wxDefaultPosition, wxDefaultSize,
                                       wxBU_EXACTFIT | wxBORDER_NONE);
                b->SetBitmap(IconBitmap(e.iconId));
                // A click leaves the keyboard where it was: a focused icon would take Space as its
                // own click (the pause icon pausing again), before the window's keys see it.
                b->SetCanFocus(false);
                b->Bind(wxEVT_BUTTON, [this, id = e.id](wxCommandEvent&) { SendCommand(id); });
                w = b;
                break;
            }
            case StatusElementKind::Slider: {
                auto* s = new wxSlider(this, wxID_ANY, e.position, e.rangeMin, e.rangeMax, wxDefaultPosition,
                                       wxSize(e.width, -1));
                s->Bind(wxEVT_SLIDER, [this, id = e.id](wxCommandEvent&) { SendCommand(id); });
                w = s;
                break;
            }
            case StatusElementKind::Edit: {
                auto* t = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(e.width, -1),
                                         wxTE_PROCESS_ENTER);
                t->Bind(wxEVT_TEXT_ENTER, [this, id = e.id](wxCommandEvent&) { SendCommand(id); });
                w = t;
                break;
            }
        }
        if (!w) return false;
        if (*e.tooltip) w->SetToolTip(TooltipText(e.tooltip));
        w->SetName(ToWx(e.label));
        elements_[e.id] = w;
        if (e.kind == StatusElementKind::Text || e.kind == StatusElementKind::Icon) labels_[e.id] = e.text;
        if (e.extendedArea) sizer->AddStretchSpacer(1);
        sizer->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        for (int i = 0; i < e.separatorsAfter; ++i) separator();
    }
    SetSizer(sizer);
    return true;
}

void CRibbonStatusBar::SendCommand(UINT id) {
    wxCommandEvent ev(wxEVT_MENU, (int)id);
    ev.SetEventObject(this);
    wxWindow* top = wxGetTopLevelParent(this);
    (top ? top : this)->GetEventHandler()->ProcessEvent(ev);
}

void CRibbonStatusBar::SetElementText(UINT id, const CString& text) {
    wxWindow* w = GetElement(id);
    if (!w) return;
    // The play progress and the counter are set several times a second: an unchanged text
    // costs neither a layout nor a repaint, nor a conversion.
    auto label = labels_.find(id);
    if (label != labels_.end()) {
        if (label->second == text) return;
        label->second = text;
    }
    const wxString value = ToWx(text);
    const wxSize sizeBefore = w->GetSize(), minBefore = w->GetEffectiveMinSize();
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) {
        if (t->GetValue() == value) return;
        t->ChangeValue(value);
        w->Refresh();
    } else {
        if (w->GetLabel() == value) return;
        // An icon pane's text changes in its label, which repaints only itself.
        auto* b = dynamic_cast<wxButton*>(w);
        if (!b || !SetButtonTextInPlace(b, value)) {
            w->SetLabel(value);
            w->Refresh();
        }
    }
    // The bar is laid out again only when the element's size changed (the play time's digits keep
    // their width): a layout moves and repaints every element of the bar.
    if (w->GetSize() != sizeBefore || w->GetEffectiveMinSize() != minBefore) Layout();
    // The progress slider moved on the same tick: one paint shows both where they now are.
    LayOutNow(this);
    PaintNow(w);
}

CString CRibbonStatusBar::GetElementText(UINT id) const {
    wxWindow* w = GetElement(id);
    if (!w) return CString();
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return FromWx(t->GetValue());
    return FromWx(w->GetLabel());
}

void CRibbonStatusBar::SetElementTooltip(UINT id, const CString& tip) {
    if (wxWindow* w = GetElement(id)) w->SetToolTip(TooltipText(tip));
}

int CRibbonStatusBar::GetSliderPos(UINT id) const {
    auto* s = dynamic_cast<wxSlider*>(GetElement(id));
    return s ? s->GetValue() : 0;
}

void CRibbonStatusBar::SetSliderPos(UINT id, int position) {
    // The play progress changes at every tick; its knob moves a pixel far more rarely.
    if (auto* s = dynamic_cast<wxSlider*>(GetElement(id))) SetSliderValueKeepingStillKnob(s, position);
}

void CRibbonStatusBar::PaintChangesNow() {
    LayOutNow(this);
    PaintNow(this);
}

// Command ids lie above the range of window ids, so the elements ask the main window's update
// handlers by command id themselves.
void CRibbonStatusBar::UpdateElementsUI(wxEvtHandler* target) {
    for (auto& e : elements_) {
        wxUpdateUIEvent ev((int)e.first);
        ev.SetEventObject(e.second);
        if (!target->ProcessEvent(ev)) continue;
        if (ev.GetSetEnabled() && e.second->IsEnabled() != ev.GetEnabled()) e.second->Enable(ev.GetEnabled());
        if (ev.GetSetText() && GetElementText(e.first) != FromWx(ev.GetText())) SetElementText(e.first, FromWx(ev.GetText()));
    }
}

wxWindow* CRibbonStatusBar::GetElement(UINT id) const {
    auto it = elements_.find(id);
    return it == elements_.end() ? nullptr : it->second;
}
