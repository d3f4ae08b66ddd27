// The choice of libvlc's video output by what the display can render.
#include <gtest/gtest.h>

#include <string>

#include "player/videooutput.h"

TEST(VideoOutputTest, OpenGlIsLeftOutOnlyWhereItIsSoftware) {
    struct Case {
        bool reachable, direct, forced;
        bool software;
    } cases[] = {
        {true, true, false, false},   // a graphics driver: libvlc's OpenGL output
        {true, false, false, true},   // no direct rendering (a virtual X server): X11 output
        {true, true, true, true},     // software rendering asked for in the environment
        {false, false, false, false}, // no display to ask: libvlc chooses as it always did
    };
    for (const Case& c : cases) {
        DisplayGraphics g;
        g.reachable = c.reachable;
        g.directRendering = c.direct;
        g.softwareForced = c.forced;
        SCOPED_TRACE(std::to_string(c.reachable) + std::to_string(c.direct) + std::to_string(c.forced));
        EXPECT_EQ(SoftwareGlOnly(g), c.software);
        const std::vector<const char*> args = VideoOutputArguments(g);
        if (!c.software) {
            EXPECT_TRUE(args.empty());
        } else {
            ASSERT_EQ(args.size(), 2u);
            EXPECT_STREQ(args[0], "--gl=none");
            EXPECT_STREQ(args[1], "--gles2=none");
        }
    }
}
