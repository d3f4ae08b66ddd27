// The main window's ribbon, built from its resource file. Elements are found by command id; a
// click sends the element's command to the main window as a menu command.
#pragma once
#include <wx/ribbon/bar.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <vector>

#include "mainframe/ribbonmodel.h"

class wxRibbonButtonBar;
class wxMenu;

class CTalvexRibbon : public wxRibbonBar {
public:
    CTalvexRibbon(wxWindow* parent, wxWindowID id);
    // Builds the categories of the model; hidden categories are made but not shown.
    bool LoadFromModel(const RibbonModel& model);
    const RibbonModel& Model() const { return model_; }
    // The button at the left of the category tabs that opens the application menu.
    void AddApplicationButton(std::function<wxMenu*()> makeMenu);
    wxWindow* ApplicationButton() const { return appButton_; }
    // Builds the categories not opened yet, one per step, the first after delayMs.
    void StartLateBuild(int delayMs) { lateBuild_.StartOnce(delayMs); }
    // The window is closing: the categories not built yet are never built.
    void CancelLateBuild() { lateBuild_.Stop(); }

    bool HasElement(UINT id) const;
    // Edit and combo boxes.
    CString GetElementText(UINT id) const;
    bool SetElementText(UINT id, const CString& text);
    // Colour buttons.
    COLORREF GetElementColour(UINT id) const;
    bool SetElementColour(UINT id, COLORREF colour);

    // Enables the edit and combo boxes as the target's update handlers say, by command id.
    void UpdateControlsUI(wxEvtHandler* target);

    // A drop-down's menu (the caller owns it) and its items' availability and check marks as the
    // target's update handlers say.
    wxMenu* BuildDropdownMenu(const RibbonElement& e);
    static void UpdateDropdownMenu(wxMenu* menu, const RibbonElement& e, wxEvtHandler* target);
    // Where the drop-down with that label opens its menu, in screen coordinates (empty when the
    // label is unknown or its category is not built yet).
    wxRect DropdownScreenRect(const CString& label) const;
    // Where the button of a command is on the screen (empty when its category is not shown).
    wxRect ButtonScreenRect(UINT id) const;

    CString GetCategoryName(int index) const;
    CString GetActiveCategoryName() const;
    int GetCategoryCount() const { return (int)GetPageCount(); }
    // Hides or shows the panels of the categories (the category tabs stay).
    void ShowCategoryElements(bool show) { ShowPanels(show); }

private:
    struct ButtonRef {
        wxRibbonButtonBar* bar;
        int buttonId;
    };
    bool BuildPage(size_t index);
    void SendCommand(UINT id);
    void AddPanel(wxRibbonPage* page, const RibbonPanel& panel);
    void ShowDropdown(wxRibbonButtonBar* bar, int buttonId, const RibbonElement& e);
    wxBitmap ColourSwatch(COLORREF c) const;
    void GiveBarLook(wxWindow* w);

    wxWindow* appButton_ = nullptr;
    wxVisualAttributes look_;
    RibbonModel model_;
    std::vector<wxRibbonPage*> pages_;
    std::vector<bool> built_;
    wxTimer lateBuild_;
    std::multimap<UINT, ButtonRef> buttons_;
    std::map<UINT, wxWindow*> controls_;
    std::map<UINT, COLORREF> colours_;
    std::map<int, const RibbonElement*> dropdowns_;
    std::map<int, wxRibbonButtonBar*> dropdownBars_;
};
