#pragma once
// The console: the last 63 lines written by any part of the system.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace zepa {

class ConsoleLog {
public:
    static constexpr std::size_t kMaxLines = 63;

    // Appends a line. A text holding line breaks ("\r\n", "\r" or "\n") adds one line per part.
    void Add(const std::string& text);
    void Clear();
    // A progress line: replaces the last line when that one starts with `prefix` (the previous report of
    // the same progress), else adds it, so a long walk keeps one line up to date instead of many.
    void Progress(const std::string& prefix, const std::string& text);

    const std::deque<std::string>& Lines() const { return lines_; }
    // Grows by one for every change, so views can tell whether to redraw.
    uint64_t Revision() const { return revision_; }

    // Called with every line as it is appended (a console program prints them as they come).
    void SetObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

private:
    std::deque<std::string> lines_;
    uint64_t revision_ = 0;
    std::function<void(const std::string&)> observer_;
};

}  // namespace zepa
