// A test program's own folder, made empty.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

// A folder of this test program's own, made empty: process ids come round again, and a folder an
// earlier run left under the same id would hand this run that run's profile, settings and files.
inline std::string FreshTestFolder(const std::string& prefix) {
    const std::string folder = prefix + std::to_string((long)getpid());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return folder;
}
