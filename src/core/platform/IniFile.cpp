/*
 * Holds an INI document as a preamble and a list of sections. Each line keeps its raw text beside
 * any parsed key and value, so Text reproduces untouched lines exactly. Load reads the file
 * through ReadUserFile and hands it to Parse. Lookups go through FindSection and SameName with
 * ASCII-only case folding. WriteString rewrites or inserts a single line, using StoredValue so
 * that the stored text reads back equal to the value given. Save writes Text into a freshly
 * created temporary file next to the target, fsyncs it and renames it into place.
 */
#include "core/platform/IniFile.h"

#include "core/platform/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zepa {

namespace {

constexpr std::string_view kBlanks = " \t";

// Only spaces and tabs are blanks. An all-blank string yields an empty view, and the result views
// into `s`, so it lives only as long as `s`.
std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A value in matching quotes loses them on reading, as the profile functions do.
std::string_view Unquote(std::string_view s)
{
    // At least two characters are required, so a lone quote is kept. Mixed quotes such as 'a" are
    // kept as well, and quotes inside the value are never touched.
    if (s.size() >= 2 && IsQuote(s.front()) && s.front() == s.back()) return s.substr(1, s.size() - 2);
    return s;
}

// Folds only A-Z, independent of locale, so bytes outside ASCII must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool IsBlankLine(std::string_view raw) { return Trim(raw).empty(); }
// A comment line is one whose first non-blank character is ';'.
bool IsCommentLine(std::string_view raw) { return Trim(raw).starts_with(';'); }

// The text as it must stand after "key=" so that reading it back gives exactly `value`.
std::string StoredValue(std::string_view value)
{
    // CR, LF and NUL become blanks before the quoting decision, so the blanks they produce at an
    // edge trigger quoting too.
    std::string v(value);
    for (char& c : v)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    // Example: "  x" is stored as "\"  x\"". Parse then trims the quoted text and Unquote strips
    // the quotes, giving back "  x". Likewise "'a'" is stored as "\"'a'\"" and reads back as 'a'
    // with its quotes.
    const bool blankEdge = !v.empty() && (kBlanks.find(v.front()) != std::string_view::npos ||
                                          kBlanks.find(v.back()) != std::string_view::npos);
    const bool quotedLook = v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back();
    if (blankEdge || quotedLook) return "\"" + v + "\"";
    return v;
}

// Owns one descriptor and closes it on destruction unless Close already did. Copying is deleted,
// so the descriptor is never closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports whether the close succeeded (data may be flushed only here).
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        // A descriptor that is already closed counts as a successful close.
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// write may accept only part of the buffer, so the loop continues from `done` until everything is
// written. Calls interrupted by a signal are retried; any other error ends the loop with false.
bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Example: "0xFFFFFFFF" passes the 32-bit bound and becomes -1, and so does "-0x1" through the
// two's-complement negation. A sign is allowed before "0x". Blanks are trimmed only around the
// whole text, so "- 5" is rejected.
std::optional<int32_t> ParseIniInt(std::string_view text)
{
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        if (s.empty()) return std::nullopt;
        uint64_t v = 0;
        for (char c : s) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            v = v * 16 + static_cast<uint64_t>(d);
            // Checking after every digit keeps v from ever overflowing the 64-bit accumulator,
            // however long the digit string is.
            if (v > 0xFFFFFFFFull) return std::nullopt;
        }
        uint32_t bits = static_cast<uint32_t>(v);
        if (negative) bits = 0u - bits;
        return static_cast<int32_t>(bits);
    }
    if (s.empty()) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // The bound 2147483648 admits "-2147483648", which still fits once negated. "2147483648"
        // without a minus passes this loop but is rejected by the INT32_MAX check below.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string FormatIniHex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

IniLoadResult IniFile::Load(const std::string& path)
{
    // The document is cleared first, so every failure result leaves an empty document with CR LF
    // line ends.
    Parse({});
    const UserFileText file = ReadUserFile(path, kMaxFileSize);
    switch (file.status) {
    case UserFileStatus::Ok: break;
    case UserFileStatus::Missing: return IniLoadResult::Missing;
    case UserFileStatus::TooLarge: return IniLoadResult::TooLarge;
    case UserFileStatus::NotRegular:
    case UserFileStatus::Unreadable: return IniLoadResult::Unreadable;
    }
    Parse(file.data);
    return IniLoadResult::Ok;
}

void IniFile::Parse(std::string_view text)
{
    preamble_.clear();
    sections_.clear();
    lineEnd_ = "\r\n";
    // The first newline alone decides the line end for the whole document. "a\nb\r\n" saves with
    // LF. Text without any newline keeps CR LF.
    if (const auto nl = text.find('\n'); nl != std::string_view::npos && (nl == 0 || text[nl - 1] != '\r'))
        lineEnd_ = "\n";

    std::size_t pos = 0;
    while (pos < text.size()) {
        auto nl = text.find('\n', pos);
        // A last line without a newline is still read. A final "\n" adds no empty line, because
        // pos then equals the size and the loop ends.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const std::string_view trimmed = Trim(raw);
        // The name is the text after '[' up to the first ']', or the rest of the line when there
        // is none, then trimmed. Duplicate sections are kept as separate entries; lookups use the
        // first one.
        if (!trimmed.empty() && trimmed.front() == '[') {
            std::string_view name = trimmed.substr(1);
            if (const auto close = name.find(']'); close != std::string_view::npos) name = name.substr(0, close);
            sections_.push_back(Section{std::string(Trim(name)), std::string(raw), {}});
            continue;
        }
        Line line;
        line.raw = std::string(raw);
        // The key ends at the first '=', so "a=b=c" gives key "a" and value "b=c". Lines with an
        // empty key, comments and all other lines are kept as plain raw lines.
        if (const auto eq = trimmed.find('='); eq != std::string_view::npos && trimmed.front() != ';') {
            const std::string_view key = Trim(trimmed.substr(0, eq));
            if (!key.empty()) {
                line.isKey = true;
                line.key = std::string(key);
                line.value = std::string(Unquote(Trim(trimmed.substr(eq + 1))));
            }
        }
        (sections_.empty() ? preamble_ : sections_.back().lines).push_back(std::move(line));
    }
}

// Every line, including the last, gets lineEnd_, so a file that lacked a final newline gains one
// on save.
std::string IniFile::Text() const
{
    std::string out;
    for (const Line& line : preamble_) out += line.raw + lineEnd_;
    for (const Section& section : sections_) {
        out += section.header + lineEnd_;
        for (const Line& line : section.lines) out += line.raw + lineEnd_;
    }
    return out;
}

bool IniFile::Save(const std::string& path) const
{
    if (path.empty()) return false;
    // Replace the file a link points to, not the link.
    std::string target = path;
    struct stat linkStat {};
    // When realpath fails, for example on a dangling link, target stays the link's own path, and
    // the rename later replaces the link itself.
    if (::lstat(path.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }

    // A file its owner made read-only stays as it is: renaming over it would ignore that. Checked by the mode
    // bits as well as access(), since access() grants everything to root.
    struct stat existing {};
    // A target that does not exist yet passes both checks, and a new file is created.
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return false;
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            return false;
    }

    std::random_device random;
    std::string temp;
    int fd = -1;
    // Up to 16 random names are tried. O_EXCL means an existing file is never opened or reused.
    // Any error other than a name clash gives up at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(random() & 0xFFFFFF);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    FileDescriptor file(fd);

    struct stat original {};
    // The original's permission bits, special bits included, are copied, and a failing fchmod is
    // ignored. A new file keeps 0666 less the umask.
    if (::stat(target.c_str(), &original) == 0 && S_ISREG(original.st_mode))
        (void)::fchmod(file.Get(), original.st_mode & 07777);

    // fsync runs before the rename, so the new name never points at content that is not yet on
    // disk.
    const bool written = WriteAll(file.Get(), Text()) && ::fsync(file.Get()) == 0;
    const bool closed = file.Close();
    // On any failure the temporary file is removed, and the target keeps its previous content.
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

IniFile::Section* IniFile::FindSection(std::string_view name)
{
    for (Section& s : sections_)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const
{
    for (const Section& s : sections_)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

// Returns the first existing match. Otherwise it appends a section spelled exactly as `name`, so
// the case of the first write decides the header.
IniFile::Section& IniFile::SectionFor(std::string_view name)
{
    if (Section* s = FindSection(name)) return *s;
    // A blank line before a new section, unless the file is empty or already ends with one.
    std::vector<Line>& tail = sections_.empty() ? preamble_ : sections_.back().lines;
    const bool nothingBefore = sections_.empty() && preamble_.empty();
    // Example: if the last line is "x=1", an empty line goes in before "[name]". An empty document
    // gets no leading blank line.
    if (!nothingBefore && (tail.empty() || !IsBlankLine(tail.back().raw))) tail.push_back(Line{});
    sections_.push_back(Section{std::string(name), "[" + std::string(name) + "]", {}});
    return sections_.back();
}

bool IniFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section* s = FindSection(section))
        for (const Line& line : s->lines)
            if (line.isKey) names.push_back(line.key);
    return names;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    for (const Line& line : s->lines)
        if (line.isKey && SameName(line.key, key)) return line.value;
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto value = Find(section, key);
    return value ? *value : std::string(fallback);
}

int32_t IniFile::ReadInt(std::string_view section, std::string_view key, int32_t fallback) const
{
    const auto value = Find(section, key);
    if (!value) return fallback;
    return ParseIniInt(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    // Values that are not numbers, such as "yes", fall back like a missing key. "0x0" reads as
    // false.
    return ReadInt(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Section& s = SectionFor(section);
    const std::string stored = StoredValue(value);
    // readBack is derived as Parse would derive it, so the in-memory value matches what a later
    // Load returns.
    std::string readBack(Unquote(Trim(stored)));
    for (Line& line : s.lines) {
        if (line.isKey && SameName(line.key, key)) {
            // Only the first matching line changes. The key keeps its spelling from the file,
            // while any blanks around '=' are dropped.
            line.raw = line.key + "=" + stored;
            line.value = std::move(readBack);
            return;
        }
    }
    // After the section's last line with content: blank lines and the comment that introduces the next
    // section stay in front of that section.
    auto at = s.lines.end();
    while (at != s.lines.begin() && (IsBlankLine((at - 1)->raw) || IsCommentLine((at - 1)->raw))) --at;
    s.lines.insert(at, Line{std::string(key) + "=" + stored, std::string(key), std::move(readBack), true});
}

void IniFile::WriteInt(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteHex(std::string_view section, std::string_view key, uint32_t value)
{
    WriteString(section, key, FormatIniHex(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view section)
{
    // Unlike lookups, this removes every section that matches the name, duplicates included.
    std::erase_if(sections_, [&](const Section& s) { return SameName(s.name, section); });
}

void IniFile::EraseKey(std::string_view section, std::string_view key)
{
    if (Section* s = FindSection(section))
        std::erase_if(s->lines, [&](const Line& line) { return line.isKey && SameName(line.key, key); });
}

}  // namespace zepa
