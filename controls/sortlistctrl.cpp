/*
 * Keeps a virtual report list's texts and cell colours in rows_ and serves them to wxListCtrl
 * through OnGetItemText and OnGetItemColumnAttr, so each change to rows_ is followed by Refill
 * when the count changes or by a refresh. Sorting reorders rows_ itself, so after Sort a row index
 * names a different row. The header object tracks the sort arrow and turns the column widths into
 * the profile text and back.
 */
#include "controls/sortlistctrl.h"

#include <algorithm>
#include <wx/log.h>
#include <wx/settings.h>

#include "platform/profile.h"
#include "platform/wx/wxstring.h"

namespace {
wxColour FromRef(COLORREF c) { return wxColour(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
COLORREF ToRef(const wxColour& c) { return (COLORREF)(c.Red() | (c.Green() << 8) | (c.Blue() << 16)); }
}  // namespace

void CSortHeaderCtrl::SetSortArrow(int column, bool ascending) {
    sortColumn_ = column;
    ascending_ = ascending;
    // The column is stored even when out of range; the indicator only shows for an existing
    // column.
    if (column >= 0 && column < list_.GetColumnCount()) list_.ShowSortIndicator(column, ascending);
}

CString CSortHeaderCtrl::Store() const {
    std::vector<int> widths;
    for (int i = 0; i < list_.GetColumnCount(); ++i) widths.push_back(list_.GetColumnWidth(i));
    return FormatColumnWidths(widths);
}

bool CSortHeaderCtrl::Load(const CString& stored) {
    std::vector<int> widths;
    if (!ParseColumnWidths(stored, widths)) return false;
    if ((int)widths.size() != list_.GetColumnCount()) {
        wxLogDebug("Different number of columns in registry.");
        return false;
    }
    for (size_t i = 0; i < widths.size(); ++i) list_.SetColumnWidth((int)i, widths[i]);
    return true;
}

// The header keeps only a reference to this list, so it can be bound before the list is created.
CSortListCtrl::CSortListCtrl() : header_(*this) { ResetColours(); }

bool CSortListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // wxLC_VIRTUAL makes the list ask for each cell it shows instead of storing items.
    if (!wxListCtrl::Create(parent, id, pos, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL)) return false;
    Bind(wxEVT_LIST_COL_CLICK, &CSortListCtrl::OnColumnClick, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &CSortListCtrl::OnSysColourChanged, this);
    return true;
}

void CSortListCtrl::ResetColours() {
    defaultText_ = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    defaultBack_ = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

void CSortListCtrl::OnSysColourChanged(wxSysColourChangedEvent& event) {
    ResetColours();
    Refresh();
    // Skipped so the base class still sees the colour change.
    event.Skip();
}

BOOL CSortListCtrl::SetHeadings(const CString& headings) {
    for (const ListHeading& h : ParseHeadings(headings)) {
        // Columns append after any already present; on a failure the earlier ones stay and
        // columnCount_ counts only those added.
        if (AppendColumn(ToWx(h.name), wxLIST_FORMAT_LEFT, h.width) < 0) return FALSE;
        ++columnCount_;
    }
    return TRUE;
}

int CSortListCtrl::AddItem(const std::vector<CString>& texts) {
    Row row;
    // A row gets one cell per column, at least one; extra texts are dropped, missing ones stay
    // empty, and every colour starts at -1.
    row.texts.resize((size_t)std::max(columnCount_, 1));
    for (size_t i = 0; i < texts.size() && i < row.texts.size(); ++i) row.texts[i] = texts[i];
    row.textColours.assign(row.texts.size(), -1);
    row.backColours.assign(row.texts.size(), -1);
    rows_.push_back(row);
    Refill();
    // The row goes to the end and is not sorted in.
    return (int)rows_.size() - 1;
}

BOOL CSortListCtrl::DeleteItem(int row) {
    if (row < 0 || row >= (int)rows_.size()) return FALSE;
    rows_.erase(rows_.begin() + row);
    Refill();
    return TRUE;
}

BOOL CSortListCtrl::DeleteAllItems() {
    rows_.clear();
    Refill();
    return TRUE;
}

BOOL CSortListCtrl::SetItemText(int row, int column, const CString& text) {
    if (row < 0 || row >= (int)rows_.size() || column < 0 || column >= (int)rows_[row].texts.size()) return FALSE;
    rows_[row].texts[column] = text;
    RefreshItem(row);
    return TRUE;
}

CString CSortListCtrl::GetItemText(int row, int column) const {
    if (row < 0 || row >= (int)rows_.size() || column < 0 || column >= (int)rows_[row].texts.size()) return CString();
    return rows_[row].texts[column];
}

void CSortListCtrl::SetItemColors(int row, int column, long textColour, long backColour) {
    if (row < 0 || row >= (int)rows_.size() || column < 0 || column >= (int)rows_[row].texts.size()) return;
    rows_[row].textColours[column] = textColour;
    rows_[row].backColours[column] = backColour;
    RefreshItem(row);
}

COLORREF CSortListCtrl::GetCellTextColour(int row, int column) const {
    // Unlike the other accessors, a bad index throws std::out_of_range here through at().
    long c = rows_.at(row).textColours.at(column);
    return c < 0 ? ToRef(defaultText_) : (COLORREF)c;
}

COLORREF CSortListCtrl::GetCellBackColour(int row, int column) const {
    long c = rows_.at(row).backColours.at(column);
    return c < 0 ? ToRef(defaultBack_) : (COLORREF)c;
}

BOOL CSortListCtrl::SetItemData(int row, int value) {
    if (row < 0 || row >= (int)rows_.size()) return FALSE;
    rows_[row].value = value;
    return TRUE;
}

// 0 for a missing row, the same as a stored 0.
int CSortListCtrl::GetItemData(int row) const { return row >= 0 && row < (int)rows_.size() ? rows_[row].value : 0; }

void CSortListCtrl::Sort(int column, bool ascending) {
    sortColumn_ = column;
    ascending_ = ascending;
    header_.SetSortArrow(column, ascending);
    // The arrow and remembered column change even when no column matches; the rows then stay as
    // they are.
    if (column < 0 || column >= columnCount_) return;
    // A flipped comparison, rather than a reversed range, keeps rows with equal texts in the same
    // relative order in both directions.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        int c = CompareSortTexts(a.texts[column], b.texts[column]);
        return ascending ? c < 0 : c > 0;
    });
    Refresh();
}

void CSortListCtrl::OnHeadingClick(int column) {
    // Clicking column 2 twice sorts it ascending, then descending; clicking column 0 next sorts
    // that ascending.
    bool ascending = column == sortColumn_ ? !ascending_ : true;
    Sort(column, ascending);
}

void CSortListCtrl::OnColumnClick(wxListEvent& event) { OnHeadingClick(event.GetColumn()); }

BOOL CSortListCtrl::SaveColumnWidths(int dialogId) {
    CString entry;
    entry.Format("%d", dialogId);
    return Profile::WriteString("ListCtrls", entry, header_.Store()) ? TRUE : FALSE;
}

BOOL CSortListCtrl::LoadColumnWidths(int dialogId) {
    CString entry;
    entry.Format("%d", dialogId);
    CString stored = Profile::GetString("ListCtrls", entry, "");
    // An absent entry gives FALSE without being parsed.
    if (stored.IsEmpty() || !header_.Load(stored)) return FALSE;
    Refresh();
    return TRUE;
}

void CSortListCtrl::Refill() {
    // The virtual list learns its row count here and then asks for the cells it draws.
    SetItemCount((long)rows_.size());
    Refresh();
}

wxString CSortListCtrl::OnGetItemText(long item, long column) const { return ToWx(GetItemText((int)item, (int)column)); }

wxItemAttr* CSortListCtrl::OnGetItemColumnAttr(long item, long column) const {
    // The single attr_ is overwritten on each call and returned; cells out of range get no
    // attributes.
    if (item < 0 || item >= (long)rows_.size() || column < 0 || column >= (long)rows_[item].texts.size())
        return nullptr;
    attr_.SetTextColour(FromRef(GetCellTextColour((int)item, (int)column)));
    attr_.SetBackgroundColour(FromRef(GetCellBackColour((int)item, (int)column)));
    return &attr_;
}
