#pragma once
// An INI file held in memory with the semantics of the Windows profile functions the settings rely on:
// sections and keys match case-insensitively (the first match wins), values are read key by key with a
// default, and writing a key changes that one line and keeps every other section, key, comment and their
// order. New keys go to the end of their section, new sections to the end of the file.
//
// Values are trimmed of blanks on reading, and a value enclosed in matching quotes loses them. A written
// value that would not survive that (leading/trailing blanks, enclosing quotes) is written quoted; line
// breaks in a value become blanks so that a value can never break the file apart.
//
// Saving writes a temporary file next to the target and renames it over the original, so a failed or
// interrupted save never leaves a half-written settings file behind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepa {

enum class IniLoadResult {
    Ok,          // file read (possibly empty)
    Missing,     // no such file; the document is empty
    Unreadable,  // I/O error or not a regular file; the document is empty
    TooLarge,    // larger than kMaxFileSize, so not a settings file; the document is empty
};

// Integer as the settings read it: optional sign, then decimal digits or "0x"/"0X" and hex digits, with
// nothing else after the number. Hex values take the 32-bit pattern ("0xFFFFFFFF" is -1); decimal values
// must fit in 32 bits. std::nullopt when the text is not such a number.
std::optional<int32_t> ParseIniInt(std::string_view text);

// "0x" followed by 8 upper-case hex digits: the written form of the hexadecimal keys.
std::string FormatIniHex(uint32_t value);

class IniFile {
public:
    // No settings file is anywhere near this; bigger files are refused rather than read in part.
    static constexpr uint64_t kMaxFileSize = 4u * 1024u * 1024u;

    // Replaces the document by the file's content.
    IniLoadResult Load(const std::string& path);
    // Replaces the document by the given text (any mix of CR LF and LF line ends).
    void Parse(std::string_view text);

    // Writes the document atomically (temporary file, then rename). False when the file could not be
    // written; the original file is then untouched. An existing file without write permission (mode 0444,
    // say) is not replaced either, and neither is anything but a regular file.
    bool Save(const std::string& path) const;
    // The document as it would be saved. Line ends are those of the loaded text, CR LF for a new file.
    std::string Text() const;

    bool HasSection(std::string_view section) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // The key's value, or std::nullopt when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Missing or unreadable (see ParseIniInt) values yield the fallback.
    int32_t ReadInt(std::string_view section, std::string_view key, int32_t fallback) const;
    // Any non-zero number is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInt(std::string_view section, std::string_view key, int32_t value);   // decimal
    void WriteHex(std::string_view section, std::string_view key, uint32_t value);  // "0x" + 8 digits
    void WriteBool(std::string_view section, std::string_view key, bool value);     // 1 / 0

    // Removes the section with all its lines; nothing happens when it is missing.
    void EraseSection(std::string_view section);
    // Removes one key line.
    void EraseKey(std::string_view section, std::string_view key);

private:
    struct Line {
        std::string raw;    // the line as read or written, without line end
        std::string key;    // key name when this is a key line, else empty
        std::string value;  // value as read back (trimmed, unquoted)
        bool isKey = false;
    };
    struct Section {
        std::string name;
        std::string header;  // "[name]" as written in the file
        std::vector<Line> lines;
    };

    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    Section& SectionFor(std::string_view name);

    std::vector<Line> preamble_;  // lines before the first section; never looked up
    std::vector<Section> sections_;
    std::string lineEnd_ = "\r\n";
};

}  // namespace zepa
