/*
 * Keeps the newest notices and writes a tab-separated snapshot of named fields plus those notices
 * to one file, replaced whole on each write.
 */
#include "mainframe/statedump.h"

#include <cstdlib>

#include "platform/file.h"

namespace {
// Keeps each value on one line of the tab-separated format.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text;
}
}  // namespace

std::unique_ptr<StateDump> StateDump::FromEnvironment() {
    const char* path = getenv("TALVEX_STATE_FILE");
    if (!path || !*path) return nullptr;
    return std::make_unique<StateDump>(path);
}

void StateDump::NoteNotice(const std::string& text) {
    // The number counts every notice since start, so after 51 notices those kept are numbered 2 to
    // 51.
    notices_.emplace_back(++noticeCount_, OneLine(text));
    if (notices_.size() > 50) notices_.pop_front();
}

std::string StateDump::Format(const Fields& fields) {
    // The tick rises on each Format call, even when the write then fails.
    std::string out = "tick\t" + std::to_string(++tick_) + "\n";
    for (const auto& [key, value] : fields) out += key + "\t" + OneLine(value) + "\n";
    for (const auto& [number, text] : notices_) out += "notice\t" + std::to_string(number) + "\t" + text + "\n";
    return out;
}

bool StateDump::Write(const Fields& fields) { return WriteFileAtomically(CString(path_.c_str()), Format(fields)); }
