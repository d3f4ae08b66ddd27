// Whether the cloud pane's address box takes the address of a page shown: it does, unless the
// learner changed the box after the navigation that brought the page was started. A navigation
// the pane asks for starts when it is asked for; the engine reports its start (and the start of
// each redirect on its way) later, when the learner may already have typed or chosen an address.
#pragma once

class PanAddressFollower {
public:
    // The pane asked the engine for a page (home, an address, back, forward, reload).
    void Asked() {
        changed_ = false;
        asked_ = true;
    }
    // The learner changed the box's text.
    void Changed() { changed_ = true; }
    // The engine starts a navigation it is going to follow: the one asked for, or one that the
    // page started itself (a link, a script), which starts now.
    void Started() {
        if (!asked_) changed_ = false;
    }
    // Loading was stopped: what the engine starts next is no navigation the pane asked for.
    void Stopped() { asked_ = false; }
    // A page was shown, or could not be loaded: true when the box is to show its address.
    bool PageShown() {
        asked_ = false;
        return !changed_;
    }

private:
    bool changed_ = false;  // the learner changed the box since the last navigation started
    bool asked_ = false;    // a navigation the pane asked for has not yet shown its page
};
