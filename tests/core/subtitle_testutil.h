// Temporary files and fixture paths for the subtitle tests.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/talvex.h"

namespace subtitletest {

inline CString Fixture(const char* name) { return CString(TALVEX_FIXTURES "/subtitles/") + name; }

// A folder under /tmp that lives as long as the object.
class TempDir {
public:
    // mkdtemp replaces the six X's in place with a unique suffix. If it fails, the object falls
    // back to /tmp itself, and the destructor then leaves /tmp alone instead of removing it.
    TempDir() {
        char pattern[] = "/tmp/talvex-subtitles-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
    }
    // Writes in binary so the bytes land exactly as given, replacing any earlier file of that
    // name, and returns the full path.
    CString Write(const char* name, const std::string& bytes) const {
        std::string full = path_ + "/" + name;
        std::ofstream(full, std::ios::binary) << bytes;
        return CString(full);
    }
    CString Path(const char* name) const { return CString(path_ + "/" + name); }

private:
    std::string path_;
};

inline std::unique_ptr<CTalvexApp> NewApp() { return std::make_unique<CTalvexApp>(); }
inline std::unique_ptr<ScriptTable> NewTable() { return std::make_unique<ScriptTable>(); }

// Copies each text into a new CStringArray, keeping their order.
inline CStringArray Lines(std::initializer_list<const char*> lines) {
    CStringArray a;
    for (const char* l : lines) a.Add(l);
    return a;
}

}  // namespace subtitletest
