#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/shellreg.h"

TEST(ShellRegistration, WritesMimePackageAndDesktopEntry) {
    char tmpl[] = "/tmp/talvex-xdg-XXXXXX";
    CString home = CString(mkdtemp(tmpl)) + "/";
    ShellFileType t{"Talvex.Document", "Talvex Files (*.Tavlex)", ".Tavlex", "Talvex",
                    CString("/opt/my apps/\"q\"$x/Talvex")};
    ASSERT_TRUE(RegisterShellFileType(t, home));
    std::string mime, desktop;
    ASSERT_TRUE(ReadWholeFile(home + "mime/packages/talvex.document.xml", mime));
    ASSERT_TRUE(ReadWholeFile(home + "applications/talvex.document.desktop", desktop));
    EXPECT_NE(mime.find("<glob pattern=\"*.Tavlex\"/>"), std::string::npos);
    EXPECT_NE(mime.find("application/x-talvex-document"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-talvex-document;"), std::string::npos);
    // Blanks, quotes and "$" in the program path survive the Exec line's quoting rules.
    EXPECT_NE(desktop.find("Exec=\"/opt/my apps/\\\\\"q\\\\\"\\\\$x/Talvex\" %f"), std::string::npos) << desktop;
    // A second start leaves identical files alone and still succeeds.
    EXPECT_TRUE(RegisterShellFileType(t, home));
    EXPECT_FALSE(RegisterShellFileType(t, ""));
}
