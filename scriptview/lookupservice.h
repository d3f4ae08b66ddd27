// What the reading view needs of the dictionary: the word pane's look-up and the look-up popup.
// The dictionary plugs its own windows in; until then the view works with whatever is plugged.
#pragma once
#include "platform/cstring.h"

class LookupService {
public:
    virtual ~LookupService() = default;
    // The word pane's look-up. Sets lookupPageReady to "true" when it has written the word's local
    // result page to lookupPagePath, and empties it when it fell back to a web page.
    virtual void LookUpWord(const CString& word) = 0;
    // The popup, in screen coordinates.
    virtual void ShowPopup(int x, int y, int width, int height) = 0;
    virtual void HidePopup() = 0;
    virtual bool IsPopupShown() = 0;
    // Opens a page in the popup: a local HTML file or a web address.
    virtual void Navigate(const CString& address) = 0;
};
