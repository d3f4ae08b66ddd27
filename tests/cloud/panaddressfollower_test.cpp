#include <gtest/gtest.h>

#include <string>

#include "cloud/panaddressfollower.h"

// Orders of events, each ending with a page shown: whether the box then takes its address.
// A: the pane asks for a page; C: the learner changes the box; S: the engine starts a navigation
// it follows; X: loading is stopped; P: a page is shown.
TEST(PanAddressFollower, TheLearnersTextOutlivesNavigationsStartedBeforeIt) {
    struct Case {
        const char* events;
        bool boxTakesTheAddress;
    } cases[] = {
        {"ASP", true},
        {"ACSP", false},    // changed before the engine reported the start of what was asked
        {"ASCSP", false},   // a redirect on the way of what was asked
        {"ACSSSP", false},
        {"SCP", false},     // a link followed, then a change while its page loads
        {"ASPCSP", true},   // a link followed after the change is the newer choice
        {"ACXSP", true},    // after a stop, what starts is the page's own navigation
        {"ACASP", true},    // the learner's Enter asks again
        {"ASPCP", false},   // a page reported again after the change
        {"CP", false},
    };
    for (const Case& c : cases) {
        PanAddressFollower follower;
        bool takes = false;
        for (const char* e = c.events; *e; ++e) {
            switch (*e) {
                case 'A': follower.Asked(); break;
                case 'C': follower.Changed(); break;
                case 'S': follower.Started(); break;
                case 'X': follower.Stopped(); break;
                case 'P': takes = follower.PageShown(); break;
            }
        }
        EXPECT_EQ(takes, c.boxTakesTheAddress) << c.events;
    }
}
