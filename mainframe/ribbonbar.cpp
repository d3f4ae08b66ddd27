/*
 * Builds the ribbon bar from a RibbonModel and turns every use of it into a command event for the
 * top-level window. All category pages are made at load so that their tabs show. A page's panels
 * are built only when it is first opened or when the late-build timer reaches it, and built_ marks
 * which pages have them. Each element becomes a text box, a combo box, or a button on a button
 * bar. It is recorded by command id in controls_, buttons_, colours_ or dropdowns_, and the frame
 * uses these maps to read and set texts and colours, refresh enabled states and find elements on
 * screen.
 */
#include "mainframe/ribbonbar.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/wx/menuresource.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

#include <map>
#include <memory>
#include <string>

namespace {
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
// Room the panel's frame takes beside its title (its border and the title's inset).
constexpr int kPanelTitleMargin = 8;

// Icons are looked up once per name and size: the desktop's icon theme is slow to ask.
wxBitmap ArtBitmap(const CString& art, int size) {
    // The cache lives in the function and is never cleared. A failed lookup is cached too, holding
    // its fallback, so each name and size is asked for at most once. An empty name skips the named
    // lookup. The fallbacks are the executable-file icon, then a blank bitmap of the asked size.
    static std::map<std::pair<std::string, int>, wxBitmap> cache;
    auto key = std::make_pair(art.str(), size);
    auto hit = cache.find(key);
    if (hit != cache.end()) return hit->second;
    wxBitmap& bmp = cache[key];
    if (!art.IsEmpty()) bmp = wxArtProvider::GetBitmap(ToWx(art), wxART_TOOLBAR, wxSize(size, size));
    if (!bmp.IsOk()) bmp = wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_TOOLBAR, wxSize(size, size));
    if (!bmp.IsOk()) bmp = wxBitmap(size, size);
    return bmp;
}
}  // namespace

CTalvexRibbon::CTalvexRibbon(wxWindow* parent, wxWindowID id)
    : wxRibbonBar(parent, id, wxDefaultPosition, wxDefaultSize,
                  wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_PANEL_EXT_BUTTONS |
                      wxRIBBON_BAR_SHOW_TOGGLE_BUTTON) {}

wxBitmap CTalvexRibbon::ColourSwatch(COLORREF c) const {
    // The swatch is a 32 px white square holding a black-edged block of the colour, inset 4 px on
    // each side, so the block is 24 by 24.
    wxBitmap bmp(kLargeIcon, kLargeIcon);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(c), GetGValue(c), GetBValue(c))));
    dc.DrawRectangle(4, 4, kLargeIcon - 8, kLargeIcon - 8);
    // The bitmap is taken out of the memory device context before it is returned, since a bitmap
    // still selected into one cannot be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

// wxWidgets asks GTK's style machinery for a ribbon window's default font and colours each time a
// device context is made on it (four lookups a time, and the layout makes hundreds); the ribbon's
// own windows are given the bar's defaults once instead, which is what the lookups would return.
void CTalvexRibbon::GiveBarLook(wxWindow* w) {
    // An invalid font means the defaults have not been fetched yet. The first call fetches them
    // once and also gives them to the bar itself.
    if (!look_.font.IsOk()) {
        look_ = GetDefaultAttributes();
        SetOwnFont(look_.font);
        SetOwnForegroundColour(look_.colFg);
        SetOwnBackgroundColour(look_.colBg);
    }
    w->SetOwnFont(look_.font);
    w->SetOwnForegroundColour(look_.colFg);
    w->SetOwnBackgroundColour(look_.colBg);
}

bool CTalvexRibbon::LoadFromModel(const RibbonModel& model) {
    model_ = model;
    if (model_.categories.empty()) return false;
    for (size_t i = 0; i < model_.categories.size(); ++i) {
        auto* page = new wxRibbonPage(this, wxID_ANY, ToWx(model_.categories[i].label));
        GiveBarLook(page);
        pages_.push_back(page);
        built_.push_back(false);
    }
    BuildPage(0);
    Realize();
    for (size_t i = 0; i < model_.categories.size(); ++i) {
        if (model_.categories[i].hidden) HidePage(i);
    }
    SetActivePage((size_t)0);
    // The other categories get their panels when first opened or, at the latest, in the steps
    // that StartLateBuild begins.
    Bind(wxEVT_RIBBONBAR_PAGE_CHANGING, [this](wxRibbonBarEvent& ev) {
        // The event is skipped so that the bar still changes page. A page not yet built gets its
        // panels here, before it shows, and only that page is realized.
        ev.Skip();
        int n = GetPageNumber(ev.GetPage());
        if (n >= 0 && BuildPage((size_t)n)) ev.GetPage()->Realize();
    });
    // One category per step, so that the UI thread is never held for long while the window is new;
    // the bar measures its categories again once, after the last.
    lateBuild_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Each tick builds the first unbuilt page and sets the next tick 150 ms later. A tick that
        // finds every page built realizes the whole bar and does not start the timer again.
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (BuildPage(i)) {
                pages_[i]->Realize();
                lateBuild_.StartOnce(150);
                return;
            }
        }
        Realize();
    });
    return true;
}

bool CTalvexRibbon::BuildPage(size_t index) {
    if (index >= pages_.size() || built_[index]) return false;
    // The page is marked before its panels are added. A false result tells callers there is
    // nothing new to realize.
    built_[index] = true;
    for (const RibbonPanel& p : model_.categories[index].panels) AddPanel(pages_[index], p);
    return true;
}

void CTalvexRibbon::AddPanel(wxRibbonPage* page, const RibbonPanel& panel) {
    auto* p = new wxRibbonPanel(page, wxID_ANY, ToWx(panel.label), wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                wxRIBBON_PANEL_NO_AUTO_MINIMISE);
    GiveBarLook(p);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    wxRibbonButtonBar* bar = nullptr;
    for (const RibbonElement& e : panel.elements) {
        // An edit or combo element becomes a label above its control in a vertical box, and a
        // width of 0 or less becomes 60 px. For example, a combo asked to be 80 wide is made 120
        // wide.
        if (e.kind == RibbonElementKind::Edit || e.kind == RibbonElementKind::Combo) {
            auto* box = new wxBoxSizer(wxVERTICAL);
            box->Add(new wxStaticText(p, wxID_ANY, ToWx(e.label)), 0, wxBOTTOM, 2);
            wxWindow* ctrl;
            wxSize size(e.width > 0 ? e.width : 60, -1);
            if (e.kind == RibbonElementKind::Edit) {
                auto* t = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, size, wxTE_PROCESS_ENTER);
                t->Bind(wxEVT_TEXT_ENTER, [this, id = e.id](wxCommandEvent&) { SendCommand(id); });
                ctrl = t;
            } else {
                size.x += 40;  // the width given is the text's; GTK's drop-down button takes about 40 px
                wxArrayString choices;
                for (const CString& s : e.choices) choices.Add(ToWx(s));
                auto* cb = new wxComboBox(p, wxID_ANY, wxEmptyString, wxDefaultPosition, size, choices,
                                          wxTE_PROCESS_ENTER);
                cb->Bind(wxEVT_TEXT_ENTER, [this, id = e.id](wxCommandEvent&) { SendCommand(id); });
                cb->Bind(wxEVT_COMBOBOX, [this, id = e.id](wxCommandEvent&) { SendCommand(id); });
                ctrl = cb;
            }
            if (!e.enabled) ctrl->Disable();
            box->Add(ctrl, 0);
            sizer->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
            // There is one control per command id: a later element with the same id replaces the
            // earlier entry.
            controls_[e.id] = ctrl;
            bar = nullptr;  // later buttons start a new bar beside the box
            continue;
        }
        // Consecutive buttons share one button bar. The bar is made with the first of them and
        // dropped at each edit or combo box, so buttons and boxes keep the model's order.
        if (!bar) {
            bar = new wxRibbonButtonBar(p);
            AskForUpdateUiEvents(bar);  // its buttons take their state from the commands' update handlers
            GiveBarLook(bar);
            sizer->Add(bar, 0, wxEXPAND);
            bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [this, bar](wxRibbonButtonBarEvent& ev) {
                int id = ev.GetId();
                // A colour button opens the colour dialog at its current colour. Cancelling ends
                // the click with no command. A picked colour is stored and drawn on the button,
                // and the click then goes on to the dropdown check and the command.
                if (colours_.count((UINT)id)) {
                    wxColourData data;
                    COLORREF c = colours_[(UINT)id];
                    data.SetColour(wxColour(GetRValue(c), GetGValue(c), GetBValue(c)));
                    wxColourDialog dlg(this, &data);
                    if (dlg.ShowModal() != wxID_OK) return;
                    wxColour picked = dlg.GetColourData().GetColour();
                    SetElementColour((UINT)id, RGB(picked.Red(), picked.Green(), picked.Blue()));
                }
                auto dd = dropdowns_.find(id);
                // A dropdown whose element has no command of its own shows its menu on any click.
                // A hybrid button sends its command from its main part and shows the menu only
                // from its arrow, through the handler below.
                if (dd != dropdowns_.end() && dd->second->id == 0) {
                    ShowDropdown(bar, id, *dd->second);
                    return;
                }
                SendCommand((UINT)id);
            });
            bar->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, [this, bar](wxRibbonButtonBarEvent& ev) {
                auto dd = dropdowns_.find(ev.GetId());
                if (dd != dropdowns_.end()) ShowDropdown(bar, ev.GetId(), *dd->second);
            });
        }
        // A button without a command of its own still needs a window id to be told apart.
        int buttonId = e.id ? (int)e.id : (int)wxWindow::NewControlId();
        wxString label = ToWx(e.label);
        // A colour button starts with the swatch of colour 0, and its small icon is the same
        // swatch scaled to 16 px.
        wxBitmap large = e.kind == RibbonElementKind::Colour ? ColourSwatch(0) : ArtBitmap(e.art, kLargeIcon);
        switch (e.kind) {
            case RibbonElementKind::Toggle: bar->AddToggleButton(buttonId, label, large); break;
            case RibbonElementKind::Dropdown:
                if (e.id) bar->AddHybridButton(buttonId, label, large);
                else bar->AddDropdownButton(buttonId, label, large);
                // dropdowns_ holds pointers into model_'s elements, which stay valid only as long
                // as model_ is not assigned again.
                dropdowns_[buttonId] = &e;
                dropdownBars_[buttonId] = bar;
                break;
            case RibbonElementKind::Colour:
                bar->AddButton(buttonId, label, large, ColourSwatch(0).ConvertToImage().Scale(kSmallIcon, kSmallIcon));
                colours_[e.id] = 0;
                break;
            default: bar->AddButton(buttonId, label, large, ArtBitmap(e.art, kSmallIcon)); break;
        }
        if (!e.enabled) bar->EnableButton(buttonId, false);
        // Only buttons with a command can be found by id. buttons_ holds one entry for each bar a
        // command appears on.
        if (e.id) buttons_.insert({e.id, ButtonRef{bar, buttonId}});
    }
    // The panel is as wide as its elements; its title, drawn below them, must fit too.
    int titleWidth = 0;
    const wxFont titleFont = GetArtProvider()->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT);
    p->GetTextExtent(p->GetLabel(), &titleWidth, nullptr, nullptr, nullptr, titleFont.IsOk() ? &titleFont : nullptr);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(sizer, 1, wxEXPAND);
    // A zero-height spacer as wide as the title plus its margin sets the panel's least width. A
    // title 100 px wide makes the panel at least 108 px wide, even when its buttons need only 80.
    column->Add(titleWidth + kPanelTitleMargin, 0);
    p->SetSizer(column);
}

wxMenu* CTalvexRibbon::BuildDropdownMenu(const RibbonElement& e) {
    auto* menu = new wxMenu;
    for (const RibbonElement& i : e.items) {
        // Command numbers lie above the largest menu item id: items carry the shifted id.
        const int itemId = MenuItemIdFromCommand(i.id);
        switch (i.kind) {
            case RibbonElementKind::Separator: menu->AppendSeparator(); continue;
            case RibbonElementKind::MenuCheck:
            // Radio items are appended as check items, which the update step then checks like any
            // other.
            case RibbonElementKind::MenuRadio: menu->AppendCheckItem(itemId, ToWx(i.label)); break;
            default: menu->Append(itemId, ToWx(i.label)); break;
        }
        if (!i.enabled) menu->Enable(itemId, false);
    }
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& ev) { SendCommand(CommandFromMenuItemId(ev.GetId())); });
    return menu;
}

void CTalvexRibbon::UpdateDropdownMenu(wxMenu* menu, const RibbonElement& e, wxEvtHandler* target) {
    // The update handlers know the commands by their own numbers, not by the shifted item ids.
    for (const RibbonElement& i : e.items) {
        // Separators are skipped, and items disabled in the model stay disabled, because no
        // handler is asked about them.
        if (i.kind == RibbonElementKind::Separator || !i.enabled) continue;
        wxMenuItem* item = menu->FindItem(MenuItemIdFromCommand(i.id));
        if (!item) continue;
        wxUpdateUIEvent ev((int)i.id);
        ev.SetEventObject(menu);
        if (!item->IsCheckable()) ev.DisallowCheck();
        if (!target->ProcessEvent(ev)) continue;
        if (ev.GetSetEnabled()) item->Enable(ev.GetEnabled());
        if (ev.GetSetChecked() && item->IsCheckable()) item->Check(ev.GetChecked());
    }
}

void CTalvexRibbon::ShowDropdown(wxRibbonButtonBar* bar, int buttonId, const RibbonElement& e) {
    std::unique_ptr<wxMenu> menu(BuildDropdownMenu(e));
    wxWindow* top = wxGetTopLevelParent(this);
    if (top) UpdateDropdownMenu(menu.get(), e, top->GetEventHandler());
    (void)buttonId;
    // PopupMenu returns once the menu has closed. Any choice was sent as a command during the
    // popup, and the unique_ptr then deletes the menu.
    bar->PopupMenu(menu.get());
}

void CTalvexRibbon::AddApplicationButton(std::function<wxMenu*()> makeMenu) {
    constexpr int kButtonWidth = 44;
    // The tab row moves right by the button's 44 px width plus 4, which leaves room for the button
    // placed at x = 2.
    SetTabCtrlMargins(kButtonWidth + 4, 0);
    auto* button = new wxBitmapButton(this, wxID_ANY, ArtBitmap("wxART_EXECUTABLE_FILE", kSmallIcon), wxPoint(2, 1),
                                      wxSize(kButtonWidth, 24));
    button->SetToolTip(ToWx(CString("应用程序菜单")));
    button->Bind(wxEVT_BUTTON, [this, button, makeMenu](wxCommandEvent&) {
        std::unique_ptr<wxMenu> menu(makeMenu());
        if (!menu) return;
        // The menu is made anew at each click and freed when the popup closes, and a null menu
        // shows nothing. Its items must carry shifted ids, because each choice is mapped back
        // through CommandFromMenuItemId. The menu opens just below the button.
        menu->Bind(wxEVT_MENU, [this](wxCommandEvent& ev) { SendCommand(CommandFromMenuItemId(ev.GetId())); });
        button->PopupMenu(menu.get(), 0, button->GetSize().y);
    });
    appButton_ = button;
}

wxRect CTalvexRibbon::DropdownScreenRect(const CString& label) const {
    for (const auto& d : dropdowns_) {
        if (d.second->label != label) continue;
        // The first dropdown with that label wins, in the order of button ids. at() always finds
        // the bar, because both maps get their entry at the same time.
        wxRibbonButtonBar* bar = dropdownBars_.at(d.first);
        wxRect r = bar->GetItemRect(d.first);
        r.SetPosition(bar->ClientToScreen(r.GetPosition()));
        return r;
    }
    return wxRect();
}

wxRect CTalvexRibbon::ButtonScreenRect(UINT id) const {
    auto range = buttons_.equal_range(id);
    for (auto b = range.first; b != range.second; ++b) {
        // Copies of the button on bars not shown on screen are skipped, so the rectangle returned
        // is one that can be seen. When no copy is shown, the rectangle is empty.
        if (!b->second.bar->IsShownOnScreen()) continue;
        wxRect r = b->second.bar->GetItemRect(b->second.buttonId);
        r.SetPosition(b->second.bar->ClientToScreen(r.GetPosition()));
        return r;
    }
    return wxRect();
}

void CTalvexRibbon::SendCommand(UINT id) {
    // The command is processed at once, by the top-level window's handler, or by the bar's own
    // handler when there is no top-level window.
    wxCommandEvent ev(wxEVT_MENU, (int)id);
    ev.SetEventObject(this);
    wxWindow* top = wxGetTopLevelParent(this);
    (top ? top : this)->GetEventHandler()->ProcessEvent(ev);
}

bool CTalvexRibbon::HasElement(UINT id) const { return buttons_.count(id) || controls_.count(id); }

CString CTalvexRibbon::GetElementText(UINT id) const {
    auto it = controls_.find(id);
    if (it == controls_.end()) return CString();
    if (auto* t = dynamic_cast<wxTextCtrl*>(it->second)) return FromWx(t->GetValue());
    if (auto* c = dynamic_cast<wxComboBox*>(it->second)) return FromWx(c->GetValue());
    return CString();
}

bool CTalvexRibbon::SetElementText(UINT id, const CString& text) {
    auto it = controls_.find(id);
    if (it == controls_.end()) return false;
    // ChangeValue sends no text-changed event. True means only that the id belongs to a control,
    // of whatever kind.
    if (auto* t = dynamic_cast<wxTextCtrl*>(it->second)) t->ChangeValue(ToWx(text));
    else if (auto* c = dynamic_cast<wxComboBox*>(it->second)) c->ChangeValue(ToWx(text));
    return true;
}

COLORREF CTalvexRibbon::GetElementColour(UINT id) const {
    auto it = colours_.find(id);
    return it == colours_.end() ? 0 : it->second;
}

bool CTalvexRibbon::SetElementColour(UINT id, COLORREF colour) {
    auto it = colours_.find(id);
    if (it == colours_.end()) return false;
    it->second = colour;
    auto range = buttons_.equal_range(id);
    for (auto b = range.first; b != range.second; ++b) {
        b->second.bar->SetButtonIcon(b->second.buttonId, ColourSwatch(colour));
    }
    return true;
}

void CTalvexRibbon::UpdateControlsUI(wxEvtHandler* target) {
    for (auto& c : controls_) {
        wxUpdateUIEvent ev((int)c.first);
        ev.SetEventObject(c.second);
        // Enable is called only when a handler set the state and it differs from the current one.
        if (target->ProcessEvent(ev) && ev.GetSetEnabled() && c.second->IsEnabled() != ev.GetEnabled())
            c.second->Enable(ev.GetEnabled());
    }
}

CString CTalvexRibbon::GetCategoryName(int index) const {
    // GetPage is not const, hence the cast below. A negative or too large index gives an empty
    // name.
    if (index < 0 || index >= (int)GetPageCount()) return CString();
    return FromWx(const_cast<CTalvexRibbon*>(this)->GetPage(index)->GetLabel());
}

CString CTalvexRibbon::GetActiveCategoryName() const { return GetCategoryName(GetActivePage()); }
