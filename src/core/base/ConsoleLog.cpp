#include "core/base/ConsoleLog.h"

namespace zepa {

void ConsoleLog::Add(const std::string& text)
{
    // Split at "\r\n", "\r" or "\n". A break at the very end closes the last line rather than starting an
    // empty one, so "text\r\n" adds one line; an empty text adds one empty line.
    const std::size_t before = lines_.size();
    std::size_t start = 0;
    do {
        const std::size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string::npos) {
            lines_.push_back(text.substr(start));
            break;
        }
        lines_.push_back(text.substr(start, brk - start));
        start = brk + ((text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1);
    } while (start < text.size());

    const std::size_t added = lines_.size() - before;
    if (observer_) {
        for (std::size_t i = lines_.size() - added; i < lines_.size(); ++i)
            observer_(lines_[i]);
    }
    while (lines_.size() > kMaxLines)
        lines_.pop_front();
    ++revision_;
}

void ConsoleLog::Progress(const std::string& prefix, const std::string& text)
{
    if (lines_.empty() || lines_.back().compare(0, prefix.size(), prefix) != 0 ||
        text.find_first_of("\r\n") != std::string::npos) {
        Add(text);
        return;
    }
    lines_.back() = text;
    if (observer_) observer_(text);
    ++revision_;
}

void ConsoleLog::Clear()
{
    lines_.clear();
    ++revision_;
}

}  // namespace zepa
