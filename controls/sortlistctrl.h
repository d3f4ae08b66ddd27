// A report list that sorts its rows when a heading is clicked (numbers, dates and texts each by
// their own rule), shows the sort arrow in the heading, colours each cell on its own and keeps its
// column widths in the profile.
#pragma once
#include <vector>
#include <wx/listctrl.h>

#include "controls/sortcompare.h"
#include "platform/cstring.h"
#include "platform/types.h"

class CSortListCtrl;

// The heading side: sort column, direction, and the stored form of the column widths.
class CSortHeaderCtrl {
public:
    explicit CSortHeaderCtrl(CSortListCtrl& list) : list_(list) {}
    void SetSortArrow(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }
    // Storing: the widths of all columns. Loading: the widths, unless their count differs from the
    // list's column count (then nothing changes). False when nothing was loaded.
    CString Store() const;
    bool Load(const CString& stored);

private:
    CSortListCtrl& list_;
    int sortColumn_ = -1;
    bool ascending_ = true;
};

class CSortListCtrl : public wxListCtrl {
public:
    CSortListCtrl();
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Headings from "Name,width;Name,width"; FALSE when a column cannot be added.
    BOOL SetHeadings(const CString& headings);
    int AddItem(const std::vector<CString>& texts);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    BOOL SetItemText(int row, int column, const CString& text);
    CString GetItemText(int row, int column) const;
    // -1 for either colour keeps the default.
    void SetItemColors(int row, int column, long textColour, long backColour);
    COLORREF GetCellTextColour(int row, int column) const;
    COLORREF GetCellBackColour(int row, int column) const;
    BOOL SetItemData(int row, int value);
    int GetItemData(int row) const;
    int GetRowCount() const { return (int)rows_.size(); }
    int GetColumns() const { return columnCount_; }

    void Sort(int column, bool ascending);
    // A click on a heading: the same column again flips the direction, another sorts ascending.
    void OnHeadingClick(int column);

    // Column widths under "ListCtrls" / the control's id in the profile.
    BOOL SaveColumnWidths(int dialogId);
    BOOL LoadColumnWidths(int dialogId);

    CSortHeaderCtrl& Header() { return header_; }

private:
    struct Row {
        std::vector<CString> texts;
        int value = 0;
        std::vector<long> textColours, backColours;  // -1: the default
    };
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;
    // Where the list colours whole rows only, a row takes its first cell's colours.
    wxItemAttr* OnGetItemAttr(long item) const override { return OnGetItemColumnAttr(item, 0); }
    void OnColumnClick(wxListEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void ResetColours();
    void Refill();

    CSortHeaderCtrl header_;
    std::vector<Row> rows_;
    int columnCount_ = 0;
    int sortColumn_ = -1;
    bool ascending_ = true;
    wxColour defaultText_, defaultBack_;
    mutable wxItemAttr attr_;
};
