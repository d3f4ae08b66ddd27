// File addresses of a drag: the paths' own bytes, and which names the program can hold.
#include <gtest/gtest.h>

#include "platform/uripaths.h"

TEST(UriPaths, AddressesGiveThePathsOwnBytes) {
    std::string list =
        "# a comment line\r\n"
        "file:///home/u/%E8%80%81%E5%8F%8B%E8%AE%B0.mp4\r\n"  // 老友记 in UTF-8
        "file://localhost/old/%C0%CF%D3%D1%BC%C7.mp4\r\n"     // the same name in GBK
        "file://otherhost/x.mp4\r\n"
        "http://h/a.mp4\r\n"
        "file:///bad%2Fslash.mp4\r\n"
        "file:///cut%4\r\n"
        "file:///a%20b.mkv";
    list += '\0';
    std::vector<std::string> paths = FsPathsFromUriList(list);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "/home/u/\xE8\x80\x81\xE5\x8F\x8B\xE8\xAE\xB0.mp4");
    EXPECT_EQ(paths[1], "/old/\xC0\xCF\xD3\xD1\xBC\xC7.mp4");
    EXPECT_EQ(paths[2], "/a b.mkv");

    CString path;
    ASSERT_TRUE(ProgramPathFromFs(paths[0], path));
    EXPECT_EQ(path, "/home/u/老友记.mp4");
    EXPECT_FALSE(ProgramPathFromFs(paths[1], path));
    EXPECT_FALSE(ProgramPathFromFs("/x/\xFF\xFE.mp4", path));
}
