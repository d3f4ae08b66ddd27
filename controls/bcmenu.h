// A menu whose items carry a record each (text, flags, command, image) and are drawn by the menu
// itself: small images in front of the texts, check boxes, separators and greyed images, in a
// classic or a flat style. GTK menus cannot be drawn by their owner, so each item's picture (its
// image column) is drawn into the item's bitmap, and the whole item drawing serves off-screen use.
#pragma once
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/bcmenustyle.h"
#include "platform/cstring.h"
#include "platform/types.h"

struct BCMenuData {
    int ownImageIndex = -1;
    int sharedIndex = -1;
    int ownImageId = -1;
    UINT flags = 0;
    UINT commandId = 0;  // a popup's submenu is found through `popup`
    bool synced = false;
    std::unique_ptr<wxImageList> ownImages;
    class BCMenu* popup = nullptr;

    void SetWideText(const wxString& text) { text_ = text; }
    const wxString& GetWideText() const { return text_; }
    void SetText(const CString& text);  // program text
    CString GetText() const;

private:
    wxString text_;
};

class BCMenu {
public:
    BCMenu();
    ~BCMenu();
    BCMenu(const BCMenu&) = delete;
    BCMenu& operator=(const BCMenu&) = delete;

    wxMenu* GetMenu() const { return menu_; }

    // Builds the tree from menu `id` of res/menus.xml; FALSE when there is no such menu.
    BOOL LoadMenu(UINT resourceId);
    // Frees the records, the submenus and the menu; FALSE when there was no menu.
    BOOL DestroyMenu();

    // Command 0 makes a separator. An image given here is the item's own; without one, the image
    // any menu stored for the command is shown.
    BOOL AppendMenu(UINT flags, UINT commandId, const CString& text, const wxBitmap& image = wxNullBitmap);
    BCMenu* AppendPopup(const CString& text);
    // By position with MF_BYPOSITION, else by command (in this menu or a submenu).
    BOOL DeleteMenu(UINT positionOrCommand, UINT flags);
    BOOL GetItemText(UINT positionOrCommand, CString& text, UINT flags) const;
    BOOL SetItemText(UINT positionOrCommand, const CString& text, UINT flags);
    int GetItemPositionByText(const CString& text) const;
    BCMenuData* FindItemData(UINT commandId);
    BCMenuData* FindItemDataByText(const wxString& text);
    BCMenu* FindItemOwner(UINT commandId, int& position);
    int GetItemCount() const { return (int)items_.size(); }
    BCMenuData* ItemAt(int position) { return position >= 0 && position < (int)items_.size() ? items_[position].get() : nullptr; }

    static BOOL IsRegisteredMenu(const wxMenu* menu);
    // The keyboard-mnemonic answer of a popup: position + 0x20000 for the first item whose text holds
    // "&" and the character, 0 for none.
    static long FindMnemonic(char character, UINT flags, BCMenu* menu);

    void SetImageSize(int width, int height) {
        imageWidth = width;
        imageHeight = height;
    }
    // Images stored once per command for every menu of the program.
    static int AddSharedImage(const wxBitmap& image, UINT commandId);
    static int FindSharedImage(UINT commandId);

    // Measuring with the menu font; tests give a text measurer of their own.
    MenuItemSize MeasureItem(const BCMenuData& item, const std::function<int(const CString&)>& textWidth) const;
    // Paints an item into a DC (classic or flat, by the style switches).
    void DrawItem(wxDC& dc, const wxRect& rect, const BCMenuData& item, bool selected, bool greyed, bool checked);
    // The picture of an item's image column: its image, greyed image or check box.
    wxBitmap ItemPicture(const BCMenuData& item, bool checked, bool greyed);

    static void DrawCheckMark(wxDC& dc, int x, int y, COLORREF colour);
    static void DrawRadioDot(wxDC& dc, int x, int y, COLORREF colour);
    // A colour swatch of the image size: a rectangle in the fill colour framed in the border colour
    // (hatched by the style unless it is -1), centred when smaller than the image.
    static wxBitmap MakeColorSwatch(wxSize swatch, wxSize image, COLORREF fill, COLORREF border, int hatchStyle);

    int imageWidth = 16;
    int imageHeight = 15;

private:
    friend class BCMenuTest;
    void DrawItemClassic(wxDC& dc, const wxRect& rect, const BCMenuData& item, bool selected, bool greyed, bool checked);
    void DrawItemFlat(wxDC& dc, const wxRect& rect, const BCMenuData& item, bool selected, bool greyed, bool checked);
    void DrawText(wxDC& dc, wxRect textRect, const wxString& text);
    bool ImageOf(const BCMenuData& item, wxBitmap& image) const;
    wxMenuItem* MakePlatformItem(BCMenuData& item);
    static void Unregister(const wxMenu* menu);
    static void ShowItemPicture(wxMenuItem* platform);

    wxMenu* menu_ = nullptr;
    bool ownsMenu_ = true;  // a submenu's wxMenu belongs to its parent menu once appended
    std::vector<std::unique_ptr<BCMenuData>> items_;
    std::vector<std::unique_ptr<BCMenu>> subMenus_;
};

// The image list of the shared store (made on first use).
wxImageList& BCMenuSharedImages();
