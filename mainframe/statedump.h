// An opt-in snapshot of what the main window shows, for trials driven from outside the program
// (TALVEX_STATE_FILE=path): a few named lines, written whole and renamed into place each time,
// plus every notice shown so far, numbered. Without the variable nothing is made or written.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class StateDump {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    explicit StateDump(std::string path) : path_(std::move(path)) {}
    // Null unless TALVEX_STATE_FILE names a file.
    static std::unique_ptr<StateDump> FromEnvironment();

    // Notices are kept, the newest 50, each with its number since start (UTF-8 text).
    void NoteNotice(const std::string& text);
    // "key<TAB>value" lines: a tick count, the fields, then "notice<TAB>N<TAB>text" lines.
    // Line breaks and tabs inside a value become spaces.
    std::string Format(const Fields& fields);
    bool Write(const Fields& fields);

private:
    std::string path_;
    long tick_ = 0;
    long noticeCount_ = 0;
    std::deque<std::pair<long, std::string>> notices_;
};
