// The cloud-disk browser's address box: what a typed or chosen address becomes, and the history of
// visited pages kept in the user database (newest last in storing order, at most about 100 rows).
#pragma once
#include "platform/cstring.h"

class CTalvexApp;

struct AddressDecision {
    enum Kind { Ignore, BadAddress, Go };
    Kind kind = Ignore;
    CString address;
    bool saveWhenComplete = false;  // the page is to be saved into the history once it completes
};

class PanAddressBook {
public:
    static constexpr int kMaxRows = 100;
    static constexpr int kPrunedRows = 50;

    explicit PanAddressBook(CTalvexApp& app) : app_(app) {}

    // The Enter key in the box (texts under 10 characters are ignored). An address entered twice in
    // a row is navigated again but saved once.
    AddressDecision Enter(const CString& boxText);
    // An entry picked from the list (texts of 5 characters or less are ignored); always saved.
    AddressDecision Choose(const CString& boxText);
    // The page being loaded completed with this title: it moves to the end of the history.
    void PageCompleted(const CString& title);

    // The list of the drop-down, newest first: "address  (title)". Afterwards, with prune, a table
    // of more than 100 rows loses its 50 oldest ones.
    CStringArray ListEntries(bool prune = true);

    const CString& CurrentAddress() const { return current_; }

    // The address of a list entry: the text before the blank in front of "(".
    static CString AddressOfEntry(CString text);

private:
    AddressDecision Decide(CString address, bool fromEnter);

    CTalvexApp& app_;
    CString last_;     // address last navigated by Enter
    CString current_;  // address of the page being loaded
};
