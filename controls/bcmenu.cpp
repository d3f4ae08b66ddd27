/*
 * Keeps a tree of item records beside a wxMenu that it builds, so each item's text, flags and
 * image can be found again by command, position or text. Items are appended one by one or copied
 * from a menu resource. Each record makes its platform wxMenuItem, whose bitmap is drawn by the
 * same routines that draw a whole item in classic or flat style. Images come either from an item's
 * own one-image list or from a program-wide list whose indices run in step with a command-id
 * vector. Every BCMenu joins a static list when constructed and leaves it when destroyed, and
 * submenus' wxMenus stay in a registry until they are destroyed.
 */
#include "controls/bcmenu.h"

#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

#include "controls/crispdc.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"

namespace {
// COLORREF packs red in the low byte, then green, then blue, the same layout the RGB macro in Sys
// builds.
wxColour FromRef(COLORREF c) { return wxColour(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
COLORREF Sys(wxSystemColour which) {
    wxColour c = wxSystemSettings::GetColour(which);
    return RGB(c.Red(), c.Green(), c.Blue());
}
void Fill(wxDC& dc, const wxRect& r, COLORREF c) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(FromRef(c)));
    dc.DrawRectangle(r);
}
void Frame(wxDC& dc, const wxRect& r, COLORREF c) {
    dc.SetPen(wxPen(FromRef(c)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r);
}
// Top and left edges take the first colour and right and bottom the second, so the box looks
// raised or sunken depending on which colour is lighter. wxDC lines leave out their end point, so
// the right edge runs to GetBottom()+1 to paint the bottom-right pixel.
void Frame3D(wxDC& dc, const wxRect& r, COLORREF topLeft, COLORREF bottomRight) {
    dc.SetPen(wxPen(FromRef(topLeft)));
    dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
    dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
    dc.SetPen(wxPen(FromRef(bottomRight)));
    dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom() + 1);
    dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight(), r.GetBottom());
}
// A one-pixel shadow line with a highlight line just below it forms the etched separator.
void EtchedLine(wxDC& dc, int left, int right, int y) {
    dc.SetPen(wxPen(FromRef(Sys(wxSYS_COLOUR_BTNSHADOW))));
    dc.DrawLine(left, y, right, y);
    dc.SetPen(wxPen(FromRef(Sys(wxSYS_COLOUR_BTNHIGHLIGHT))));
    dc.DrawLine(left, y + 1, right, y + 1);
}
// Holds each live BCMenu. It is a function-local static, so it exists before the first menu
// registers.
std::vector<BCMenu*>& AllMenus() {
    static std::vector<BCMenu*> menus;
    return menus;
}
}  // namespace

// The store holds 16-by-15 images with masks. Its indices pair with positions in
// BCMenuStatics().sharedImageIds, and AddSharedImage keeps the two in step.
wxImageList& BCMenuSharedImages() {
    // Made on first use and kept to the end of the program: images may be asked for until then,
    // and bitmaps must not be freed after the window system has gone.
    static wxImageList* images = new wxImageList(16, 15, true, 1);
    return *images;
}

void BCMenuData::SetText(const CString& text) { text_ = ToWx(text); }
CString BCMenuData::GetText() const { return FromWx(text_); }

// Registers itself; the destructor removes it again.
BCMenu::BCMenu() { AllMenus().push_back(this); }

// DestroyMenu first releases the submenus and any owned wxMenu. After that the menu leaves the
// static list, wherever it stands in it.
BCMenu::~BCMenu() {
    DestroyMenu();
    auto& all = AllMenus();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Removes every registry entry for this wxMenu; a menu that is not registered is ignored.
void BCMenu::Unregister(const wxMenu* menu) {
    auto& list = BCMenuStatics().registeredMenus;
    list.erase(std::remove(list.begin(), list.end(), (const void*)menu), list.end());
}

// Children are released last-added first, and each unregisters its own wxMenu. The records are
// cleared even when there is no wxMenu, so FALSE only means there was nothing to release. Clearing
// subMenus_ runs each child's destructor, whose second DestroyMenu finds nothing left. A borrowed
// wxMenu, such as a submenu's held by its parent's platform item, is forgotten but not deleted.
BOOL BCMenu::DestroyMenu() {
    if (menu_) Unregister(menu_);
    for (auto it = subMenus_.rbegin(); it != subMenus_.rend(); ++it) (*it)->DestroyMenu();
    subMenus_.clear();
    items_.clear();
    if (!menu_) return FALSE;
    if (ownsMenu_) delete menu_;
    menu_ = nullptr;
    return TRUE;
}

// The registry is searched by address only; the pointer is never dereferenced.
BOOL BCMenu::IsRegisteredMenu(const wxMenu* menu) {
    const auto& list = BCMenuStatics().registeredMenus;
    return std::find(list.begin(), list.end(), (const void*)menu) != list.end() ? TRUE : FALSE;
}

// The image is first scaled to 16 by 15. If the command id is already present, its image is
// replaced at the same index; otherwise the image is added and the id appended, keeping list index
// k paired with sharedImageIds[k]. An invalid bitmap returns -1 and changes nothing.
int BCMenu::AddSharedImage(const wxBitmap& image, UINT commandId) {
    if (!image.IsOk()) return -1;
    wxImageList& store = BCMenuSharedImages();
    auto& ids = BCMenuStatics().sharedImageIds;
    wxBitmap sized = image;
    if (image.GetWidth() != 16 || image.GetHeight() != 15)
        sized = wxBitmap(image.ConvertToImage().Rescale(16, 15, wxIMAGE_QUALITY_HIGH));
    for (size_t k = 0; k < ids.size(); ++k) {
        if (ids[k] == (int)commandId) {
            store.Replace((int)k, sized);
            return (int)k;
        }
    }
    int index = store.Add(sized);
    ids.push_back((int)commandId);
    return index;
}

// Returns the index in the shared list, or -1. A later AddSharedImage for the same command
// replaces the picture at this index, so items that hold the index show the new picture.
int BCMenu::FindSharedImage(UINT commandId) {
    const auto& ids = BCMenuStatics().sharedImageIds;
    for (size_t k = 0; k < ids.size(); ++k)
        if (ids[k] == (int)commandId) return (int)k;
    return -1;
}

// The item's own image wins when ownImageId is 0 or more and its index is in range. The shared
// image is used only when no own image is set, so an out-of-range own index gives no image rather
// than falling back to the shared one.
bool BCMenu::ImageOf(const BCMenuData& item, wxBitmap& image) const {
    if (item.ownImageId >= 0 && item.ownImages && item.ownImageIndex >= 0 &&
        item.ownImageIndex < item.ownImages->GetImageCount()) {
        image = item.ownImages->GetBitmap(item.ownImageIndex);
        return true;
    }
    if (item.ownImageId < 0 && item.sharedIndex >= 0 && item.sharedIndex < BCMenuSharedImages().GetImageCount()) {
        image = BCMenuSharedImages().GetBitmap(item.sharedIndex);
        return true;
    }
    return false;
}

// A separator becomes wxID_SEPARATOR. A popup item carries its submenu's wxMenu, which then
// belongs to the platform item. Any other item takes the wx id mapped from its command. A bitmap
// is attached only when ItemPicture makes one, which needs an image or a check mark.
wxMenuItem* BCMenu::MakePlatformItem(BCMenuData& item) {
    if (item.flags & MF_SEPARATOR) return new wxMenuItem(menu_, wxID_SEPARATOR);
    wxMenuItem* platform = item.popup
                               ? new wxMenuItem(menu_, wxID_ANY, item.GetWideText(), wxString(), wxITEM_NORMAL,
                                                item.popup->menu_)
                               : new wxMenuItem(menu_, MenuItemIdFromCommand(item.commandId), item.GetWideText());
    wxBitmap picture = ItemPicture(item, (item.flags & MF_CHECKED) != 0, (item.flags & MF_GRAYED) != 0);
    if (picture.IsOk()) platform->SetBitmap(picture);
    return platform;
}

// Command 0 without MF_POPUP makes a separator, which keeps only MF_BYPOSITION from the caller's
// flags; MF_OWNERDRAW is added in every case.
BOOL BCMenu::AppendMenu(UINT flags, UINT commandId, const CString& text, const wxBitmap& image) {
    if (!menu_) {
        menu_ = new wxMenu();
        ownsMenu_ = true;
    }
    auto item = std::make_unique<BCMenuData>();
    item->SetText(text);
    item->commandId = commandId;
    item->flags = commandId == 0 && !(flags & MF_POPUP) ? (MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION))
                                                        : (flags | MF_OWNERDRAW);
    // A given image goes, scaled to imageWidth by imageHeight, into a one-image list that the item
    // alone owns.
    if (image.IsOk()) {
        item->ownImages = std::make_unique<wxImageList>(imageWidth, imageHeight, true, 1);
        wxBitmap sized = image.GetWidth() == imageWidth && image.GetHeight() == imageHeight
                             ? image
                             : wxBitmap(image.ConvertToImage().Rescale(imageWidth, imageHeight));
        item->ownImageIndex = item->ownImages->Add(sized);
        // ownImageId 0 marks the item as having its own image, which ImageOf then prefers.
        item->ownImageId = 0;
    } else if (!(item->flags & MF_SEPARATOR)) {
        // The shared image is looked up now, so this item never sees one registered later for a
        // new command.
        item->sharedIndex = FindSharedImage(commandId);
    }
    wxMenuItem* platform = MakePlatformItem(*item);
    menu_->Append(platform);
    ShowItemPicture(platform);
    // Greying reaches the platform item as well as the flags. The checked state only shapes the
    // picture.
    if (item->flags & MF_GRAYED) platform->Enable(false);
    items_.push_back(std::move(item));
    return TRUE;
}

// The submenu's wxMenu is created and registered here, but the sub-BCMenu does not own it: the
// platform item appended to this menu takes it. The returned pointer stays valid while this menu
// keeps the sub-BCMenu in subMenus_.
BCMenu* BCMenu::AppendPopup(const CString& text) {
    if (!menu_) {
        menu_ = new wxMenu();
        ownsMenu_ = true;
    }
    auto sub = std::make_unique<BCMenu>();
    sub->menu_ = new wxMenu();
    sub->ownsMenu_ = false;  // the parent menu deletes it
    BCMenu* raw = sub.get();
    BCMenuStatics().registeredMenus.push_back(sub->menu_);
    auto item = std::make_unique<BCMenuData>();
    item->SetText(text);
    item->flags = MF_POPUP | MF_OWNERDRAW;
    item->popup = raw;
    menu_->Append(MakePlatformItem(*item));
    items_.push_back(std::move(item));
    subMenus_.push_back(std::move(sub));
    return raw;
}

// Earlier content is destroyed only after the resource has loaded, so a missing resource leaves
// the menu as it was. The copy recurses into submenus through the std::function, which lets the
// lambda call itself. The resource menu is freed on return.
BOOL BCMenu::LoadMenu(UINT resourceId) {
    std::unique_ptr<wxMenu> source(LoadMenuResource(resourceId));
    if (!source) return FALSE;
    DestroyMenu();
    menu_ = new wxMenu();
    ownsMenu_ = true;
    std::function<void(BCMenu&, wxMenu&)> copy = [&copy](BCMenu& target, wxMenu& from) {
        for (wxMenuItem* it : from.GetMenuItems()) {
            if (it->IsSeparator()) {
                target.AppendMenu(0, 0, CString());
            } else if (it->IsSubMenu()) {
                BCMenu* sub = target.AppendPopup(FromWx(it->GetItemLabel()));
                copy(*sub, *it->GetSubMenu());
            } else {
                // Only the checked and enabled states carry over into flags; resource bitmaps are
                // not copied.
                UINT flags = (it->IsChecked() ? MF_CHECKED : 0) | (it->IsEnabled() ? 0 : MF_GRAYED);
                target.AppendMenu(flags, CommandFromMenuItemId(it->GetId()), FromWx(it->GetItemLabel()));
            }
        }
    };
    copy(*this, *source);
    return TRUE;
}

// The search is depth-first: a popup's subtree is searched before the later items of this menu,
// and the first match wins. A command id that appears twice therefore resolves to its earliest
// place in that order. When nothing matches, position is -1.
BCMenu* BCMenu::FindItemOwner(UINT commandId, int& position) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->popup) {
            if (BCMenu* owner = items_[i]->popup->FindItemOwner(commandId, position)) return owner;
        } else if (items_[i]->commandId == commandId && !(items_[i]->flags & MF_SEPARATOR)) {
            position = (int)i;
            return this;
        }
    }
    position = -1;
    return nullptr;
}

// ItemAt receives the position within the owning menu, which may be a submenu.
BCMenuData* BCMenu::FindItemData(UINT commandId) {
    int position = -1;
    BCMenu* owner = FindItemOwner(commandId, position);
    return owner ? owner->ItemAt(position) : nullptr;
}

// Exact comparison of the wide text. A popup's own caption is not compared; only its contents are
// searched.
BCMenuData* BCMenu::FindItemDataByText(const wxString& text) {
    for (auto& item : items_) {
        if (item->popup) {
            if (BCMenuData* found = item->popup->FindItemDataByText(text)) return found;
        } else if (item->GetWideText() == text) {
            return item.get();
        }
    }
    return nullptr;
}

// Searches this level only and skips popup captions; unlike FindItemDataByText, it does not
// descend into submenus.
int BCMenu::GetItemPositionByText(const CString& text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->popup && items_[i]->GetText() == text) return (int)i;
    return -1;
}

// Without MF_BYPOSITION the value is a command id, searched through submenus, and position then
// refers to the owning menu's records. With MF_BYPOSITION the value indexes this menu's own
// records.
BOOL BCMenu::GetItemText(UINT positionOrCommand, CString& text, UINT flags) const {
    int position = (int)positionOrCommand;
    const BCMenu* owner = this;
    if (!(flags & MF_BYPOSITION)) owner = const_cast<BCMenu*>(this)->FindItemOwner(positionOrCommand, position);
    if (!owner || position < 0 || position >= (int)owner->items_.size()) return FALSE;
    text = owner->items_[position]->GetText();
    return TRUE;
}

BOOL BCMenu::SetItemText(UINT positionOrCommand, const CString& text, UINT flags) {
    int position = (int)positionOrCommand;
    BCMenu* owner = this;
    if (!(flags & MF_BYPOSITION)) owner = FindItemOwner(positionOrCommand, position);
    if (!owner || position < 0 || position >= (int)owner->items_.size()) return FALSE;
    owner->items_[position]->SetText(text);
    return TRUE;
}

// The record position doubles as the wxMenu position, which holds while records and platform items
// are appended in step. A popup is unregistered and its children are released before the platform
// item, and with it the popup's wxMenu, is destroyed. This way no BCMenu keeps a pointer into the
// freed menus. The popup's BCMenu goes last, from subMenus_.
BOOL BCMenu::DeleteMenu(UINT positionOrCommand, UINT flags) {
    int position = (int)positionOrCommand;
    BCMenu* owner = this;
    if (!(flags & MF_BYPOSITION)) owner = FindItemOwner(positionOrCommand, position);
    if (!owner || !owner->menu_ || position < 0 || position >= (int)owner->items_.size()) return FALSE;
    BCMenuData& item = *owner->items_[position];
    BCMenu* popup = item.popup;
    wxMenuItem* platform = owner->menu_->FindItemByPosition((size_t)position);
    if (popup) {
        Unregister(popup->menu_);
        popup->DestroyMenu();  // its wxMenu goes with the platform item
    }
    owner->menu_->Destroy(platform);
    owner->items_.erase(owner->items_.begin() + position);
    if (popup) {
        auto& subs = owner->subMenus_;
        subs.erase(std::remove_if(subs.begin(), subs.end(), [popup](const auto& m) { return m.get() == popup; }),
                   subs.end());
    }
    return TRUE;
}

// Looks for "&" followed by the character, ignoring case, in each item of this level. A hit
// returns the position plus 0x20000, for example 'f' in "&File" at position 2 gives 0x20002. No
// hit, a null menu or flags without MF_POPUP return 0.
long BCMenu::FindMnemonic(char character, UINT flags, BCMenu* menu) {
    if (!menu || !(flags & MF_POPUP)) return 0;
    CString key = CString("&") + character;
    key.MakeLower();
    for (int position = 0; position < menu->GetItemCount(); ++position) {
        CString text;
        if (!menu->GetItemText((UINT)position, text, MF_BYPOSITION)) continue;
        text.MakeLower();
        if (text.Find(key) >= 0) return position + 0x20000;
    }
    return 0;
}

// A system menu height that is zero or less falls back to 19 pixels; the rest of the measuring is
// left to MeasureMenuItem.
MenuItemSize BCMenu::MeasureItem(const BCMenuData& item, const std::function<int(const CString&)>& textWidth) const {
    const int menuHeight = wxSystemSettings::GetMetric(wxSYS_MENU_Y) > 0 ? wxSystemSettings::GetMetric(wxSYS_MENU_Y) : 19;
    return MeasureMenuItem(item.flags, item.GetText(), imageWidth, imageHeight, textWidth, menuHeight);
}

// GTK shows menu item images only where asked to, whatever the desktop's default.
void BCMenu::ShowItemPicture(wxMenuItem* platform) {
    // Only GtkImageMenuItem widgets take the setting, and a null widget is left alone. The
    // deprecated call is wrapped so it builds without deprecation warnings.
    GtkWidget* widget = platform ? platform->GetMenuItem() : nullptr;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (widget && GTK_IS_IMAGE_MENU_ITEM(widget))
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(widget), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// A seven-pixel-wide tick made of 1-by-3 columns whose tops step down from 2 to 4 and then up to
// 0. The left stroke is therefore short and the right one rises higher.
void BCMenu::DrawCheckMark(wxDC& dc, int x, int y, COLORREF colour) {
    UseCrispLines(dc);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(FromRef(colour)));
    const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) dc.DrawRectangle(x + i, y + starts[i], 1, 3);
}

void BCMenu::DrawRadioDot(wxDC& dc, int x, int y, COLORREF colour) {
    UseCrispLines(dc);
    dc.SetPen(wxPen(FromRef(colour)));
    dc.SetBrush(wxBrush(FromRef(colour)));
    dc.DrawEllipse(x, y, 6, 6);
}

// Paints the background the way the menu would, then centres the swatch on it. Hatch styles 0 to 5
// pick a hatched brush and any other value a solid one. Example: a 10-by-10 swatch in a 16-by-15
// image starts at (3, 2).
wxBitmap BCMenu::MakeColorSwatch(wxSize swatch, wxSize image, COLORREF fill, COLORREF border, int hatchStyle) {
    wxBitmap bitmap(image.x, image.y, 24);
    wxMemoryDC dc(bitmap);
    UseCrispLines(dc);
    COLORREF back = BCMenuIsFlatLook() ? Sys(wxSYS_COLOUR_BTNFACE) : Sys(wxSYS_COLOUR_MENU);
    Fill(dc, wxRect(image), back);
    wxPoint at((image.x - swatch.x) / 2, (image.y - swatch.y) / 2);
    dc.SetPen(wxPen(FromRef(border)));
    static const wxBrushStyle kHatches[] = {wxBRUSHSTYLE_HORIZONTAL_HATCH, wxBRUSHSTYLE_VERTICAL_HATCH,
                                            wxBRUSHSTYLE_FDIAGONAL_HATCH, wxBRUSHSTYLE_BDIAGONAL_HATCH,
                                            wxBRUSHSTYLE_CROSS_HATCH, wxBRUSHSTYLE_CROSSDIAG_HATCH};
    wxBrushStyle style = hatchStyle >= 0 && hatchStyle < 6 ? kHatches[hatchStyle] : wxBRUSHSTYLE_SOLID;
    dc.SetBrush(wxBrush(FromRef(fill), style));
    dc.DrawRectangle(wxRect(at, swatch));
    // Deselecting the bitmap finishes the drawing into it; a bitmap still selected into a
    // wxMemoryDC is not to be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Text before the first tab goes on the left. Text after the last tab goes right-aligned, kept
// imageWidth short of the right edge. For example, "Open\tCtrl+O" puts "Ctrl+O" on the right.
void BCMenu::DrawText(wxDC& dc, wxRect r, const wxString& text) {
    int firstTab = text.Find('\t');
    if (firstTab == wxNOT_FOUND) {
        dc.DrawLabel(text, r, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        return;
    }
    int lastTab = text.Find('\t', true);
    dc.DrawLabel(text.Left(firstTab), r, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    wxRect accel = r;
    accel.width -= imageWidth;
    dc.DrawLabel(text.Mid(lastTab + 1), accel, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
}

// Menu style 1 draws flat; every other value draws classic.
void BCMenu::DrawItem(wxDC& dc, const wxRect& rect, const BCMenuData& item, bool selected, bool greyed, bool checked) {
    UseCrispLines(dc);
    if (BCMenuGetMenuStyle() != 1) DrawItemClassic(dc, rect, item, selected, greyed, checked);
    else DrawItemFlat(dc, rect, item, selected, greyed, checked);
}

void BCMenu::DrawItemClassic(wxDC& dc, const wxRect& r, const BCMenuData& item, bool selected, bool greyed,
                             bool checked) {
    const COLORREF back = BCMenuIsFlatLook() ? Sys(wxSYS_COLOUR_BTNFACE) : Sys(wxSYS_COLOUR_MENU);
    const bool edges = BCMenuHasNewShell();
    // A greyed item loses its highlight unless the classic setting allows it.
    if (greyed && selected && !BCMenuStatics().highlightDisabledClassic) selected = false;
    if (item.flags & MF_SEPARATOR) {
        Fill(dc, r, back);
        EtchedLine(dc, r.GetLeft(), r.GetRight(), r.GetTop() + r.height / 2);
        return;
    }
    wxBitmap image;
    const bool hasImage = ImageOf(item, image);
    COLORREF textColour = Sys(wxSYS_COLOUR_MENUTEXT);
    if (selected) {
        wxRect bar = r;
        // Keeps the image or check column, imageWidth + 5 pixels, out of the highlight bar, so the
        // picture stays on the menu colour.
        if (hasImage || checked) {
            bar.x += imageWidth + 5;
            bar.width -= imageWidth + 5;
        }
        Fill(dc, r, back);
        Fill(dc, bar, Sys(wxSYS_COLOUR_HIGHLIGHT));
        textColour = Sys(wxSYS_COLOUR_HIGHLIGHTTEXT);
    } else {
        Fill(dc, r, back);
    }
    // Centres the image box vertically with 2 pixels of frame on each side; a row too short gives
    // 0 rather than a negative offset. Example: a 23-pixel row with 15-pixel images gives
    // (23-4-15)/2 = 2.
    const int dy = std::max(0, (r.height - 4 - imageHeight) / 2);
    wxRect imageBox(r.x + 1, r.y + dy + 1, imageWidth + 2, imageHeight + 2);
    wxRect largeBox(r.x, r.y + dy, imageWidth + 4, imageHeight + 4);
    const wxPoint at(r.x + 2, r.y + dy + 2);
    const COLORREF light = Sys(wxSYS_COLOUR_BTNHIGHLIGHT), shadow = Sys(wxSYS_COLOUR_BTNSHADOW);
    // A greyed image is drawn disabled, with its edge painted over in the background colour. A
    // selected image stands out, sunken when checked and raised otherwise. An unselected checked
    // image sits sunken on a lighter tint. A check without an image draws the tick in a box of its
    // own. Edges appear only when BCMenuHasNewShell is true.
    if (hasImage && greyed) {
        Frame(dc, largeBox, back);
        dc.DrawBitmap(image.ConvertToDisabled(), at, true);
    } else if (hasImage && selected) {
        Fill(dc, imageBox, back);
        if (edges) Frame3D(dc, largeBox, checked ? shadow : light, checked ? light : shadow);
        dc.DrawBitmap(image, at, true);
    } else if (hasImage) {
        Fill(dc, imageBox, checked ? TintColor(back, 0.6) : back);
        if (checked && edges) Frame3D(dc, largeBox, shadow, light);
        dc.DrawBitmap(image, at, true);
    } else if (checked) {
        wxRect box(r.x + 1, r.y + dy + 2, imageWidth, imageHeight);
        Fill(dc, box, selected ? back : TintColor(back, 0.6));
        if (edges) Frame3D(dc, box, shadow, light);
        DrawCheckMark(dc, box.x + 4, box.y + 4, Sys(wxSYS_COLOUR_MENUTEXT));
    }
    // Text starts imageWidth + 9 pixels in, whether or not a picture is shown, so all labels line
    // up.
    wxRect textRect(r.x + imageWidth + 9, r.y - 1, r.width - imageWidth - 9, r.height);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Greyed text on a selected row is drawn in the menu background colour. Elsewhere it is
    // embossed: a highlight copy one pixel down and right, under the grey text.
    if (!greyed) {
        dc.SetTextForeground(FromRef(textColour));
        DrawText(dc, textRect, item.GetWideText());
    } else if (selected) {
        dc.SetTextForeground(FromRef(back));
        DrawText(dc, textRect, item.GetWideText());
    } else {
        dc.SetTextForeground(FromRef(light));
        DrawText(dc, wxRect(textRect.x + 1, textRect.y + 1, textRect.width, textRect.height), item.GetWideText());
        dc.SetTextForeground(FromRef(Sys(wxSYS_COLOUR_GRAYTEXT)));
        DrawText(dc, textRect, item.GetWideText());
    }
}

void BCMenu::DrawItemFlat(wxDC& dc, const wxRect& r, const BCMenuData& item, bool selected, bool greyed, bool checked) {
    const bool flatLook = BCMenuIsFlatLook();
    // The strip is the button face, or TintColor of it at 0.25 when the flat look is off.
    const COLORREF strip = flatLook ? Sys(wxSYS_COLOUR_BTNFACE) : TintColor(Sys(wxSYS_COLOUR_BTNFACE), 0.25);
    const COLORREF window = Sys(wxSYS_COLOUR_WINDOW);
    const COLORREF highlight = Sys(wxSYS_COLOUR_HIGHLIGHT);
    const COLORREF fill = TintColor(highlight, flatLook ? 0.7 : 0.85);
    // The image column adds 7 pixels to the image width when image variants are on, 4 otherwise.
    const int column = imageWidth + (BCMenuStatics().imageVariants ? 7 : 4);
    // A greyed item is never highlighted unless highlightDisabledFlat is set.
    if (greyed && !BCMenuStatics().highlightDisabledFlat) selected = false;
    Fill(dc, r, window);
    Fill(dc, wxRect(r.x, r.y, column, r.height), strip);
    if (item.flags & MF_SEPARATOR) {
        // The separator starts past the strip by the margin between image and column width, for
        // example 4 pixels when variants are off.
        EtchedLine(dc, r.x + column + (column - imageWidth), r.GetRight(), r.GetTop() + r.height / 2);
        return;
    }
    if (selected) {
        Fill(dc, r, fill);
        Frame(dc, r, highlight);
    }
    wxBitmap image;
    const bool hasImage = ImageOf(item, image);
    const int dy = std::max(0, (r.height - imageHeight) / 2);
    const int dx = std::max(0, (column - imageWidth) / 2);
    const wxPoint at(r.x + dx, r.y + dy);
    if (hasImage) {
        wxRect box(at.x - 1, at.y - 1, imageWidth + 2, imageHeight + 2);
        if (checked) {
            Fill(dc, box, TintColor(highlight, 0.85));
            Frame(dc, box, highlight);
        }
        // A checked image is framed on a pale highlight and shifted one pixel up and to the left;
        // a greyed image is drawn disabled.
        dc.DrawBitmap(greyed ? image.ConvertToDisabled() : image, checked ? at - wxPoint(1, 1) : at, true);
    } else if (checked) {
        // A check without an image gets a 16-by-16 framed box centred in the column and the row,
        // with the tick 5 pixels across and 4 down inside it.
        int cdy = std::max(0, (r.height - 16) / 2), cdx = std::max(0, (column - 16) / 2);
        wxRect box(r.x + cdx, r.y + cdy, 16, 16);
        Fill(dc, box, TintColor(highlight, 0.85));
        Frame(dc, box, highlight);
        DrawCheckMark(dc, box.x + 5, box.y + 4, Sys(wxSYS_COLOUR_MENUTEXT));
    }
    wxRect textRect(r.x + column + 8, r.y - 1, r.width - column - 8, r.height);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(FromRef(greyed ? Sys(wxSYS_COLOUR_GRAYTEXT) : Sys(wxSYS_COLOUR_MENUTEXT)));
    DrawText(dc, textRect, item.GetWideText());
}

// Renders the item's image column with the same DrawItem used for whole rows, into a 32-bit bitmap
// of imageWidth+4 by imageHeight+4. The item is drawn unselected, so only greying and checking
// show. An item with neither image nor check gets no bitmap.
wxBitmap BCMenu::ItemPicture(const BCMenuData& item, bool checked, bool greyed) {
    wxBitmap image;
    const bool hasImage = ImageOf(item, image);
    if (!hasImage && !checked) return wxNullBitmap;
    const int column = imageWidth + 4;
    const int height = imageHeight + 4;
    wxBitmap picture(column, height, 32);
    picture.UseAlpha();
    {
        wxMemoryDC dc(picture);
        // The item's own drawing over its image column, on the menu colour.
        DrawItem(dc, wxRect(0, 0, column, height), item, false, greyed, checked);
        dc.SelectObject(wxNullBitmap);
    }
    wxImage pixels = picture.ConvertToImage();
    if (!pixels.HasAlpha()) pixels.InitAlpha();
    // Every pixel is made fully opaque, so the picture keeps its drawn background instead of
    // letting the menu show through.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < column; ++x) pixels.SetAlpha(x, y, 255);
    return wxBitmap(pixels);
}
