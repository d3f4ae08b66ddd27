// Temporary folders with awkward names, program-text paths and small SQLite files for the tests
// of the data helpers.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/cstring.h"

// Program text (GB18030) of a UTF-8 text.
inline CString Gbk(const std::string& utf8) { return CString(Utf8ToAnsiText(utf8)); }

// A fresh folder under /tmp whose name holds a quote, $(...), a semicolon, blanks, "ñ" and Chinese;
// removed with its content at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = std::string("/tmp/") + u8"talvex d'a \"t\" $(x); ñ 中文 XXXXXX";
        std::string buf = pattern;
        if (!mkdtemp(&buf[0])) ADD_FAILURE() << "mkdtemp failed";
        utf8_ = buf + "/";
    }
    ~TempFolder() {
        std::string cmd = "rm -rf -- '";
        for (char c : utf8_) {
            if (c == '\'') cmd += "'\\''";
            else cmd += c;
        }
        cmd += "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup failed";
    }
    const std::string& Utf8() const { return utf8_; }
    // The folder in program text, with its closing "/".
    CString Path() const { return Gbk(utf8_); }
    CString Path(const std::string& utf8Name) const { return Gbk(utf8_ + utf8Name); }
    std::string Fs(const std::string& utf8Name) const { return utf8_ + utf8Name; }

private:
    std::string utf8_;
};

inline void WriteBytes(const std::string& fsPath, const std::string& bytes) {
    std::ofstream out(fsPath, std::ios::binary);
    out << bytes;
}

// Runs statements on an SQLite file named by a UTF-8 path, creating it.
inline void ExecOn(const std::string& fsPath, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fsPath.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}
