/*
 * Judges a language tool's error file. ClassifyErrorFile waits, reads the file with a size cap,
 * and hands its text to ClassifyErrorText, which scans it line by line for the ERROR, WARNING and
 * MESSAGE prefixes. ErrorFileSize separately reports a regular file's size with stat.
 */
#include "core/image/ErrorFile.h"

#include "core/platform/Paths.h"
#include "core/platform/UserFile.h"

#include <cctype>
#include <string_view>
#include <sys/stat.h>

namespace zepa {

namespace {

constexpr uint32_t kSettleMilliseconds = 500;

// Only the line is upper-cased, so every prefix passed in must already be upper case.
bool StartsWithNoCase(std::string_view line, std::string_view prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

int ClassifyErrorText(std::string_view text)
{
    int bits = ErrorFileClass::Clean;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline is still scanned; a trailing '\r' does not matter because
        // only the prefix is compared.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The first error line ends the scan: "Warning[1]\nerror[2]" yields Errors, not a
        // combination of bits.
        if (StartsWithNoCase(line, "ERROR["))
            return ErrorFileClass::Errors;
        if (StartsWithNoCase(line, "WARNING["))
            bits |= ErrorFileClass::Warnings;
        else if (StartsWithNoCase(line, "MESSAGE["))
            bits |= ErrorFileClass::Messages;
    }
    return bits;
}

int ClassifyErrorFile(const std::string& path, Clock& clock)
{
    // The wait comes before the read, so every call costs at least 500 ms.
    clock.Sleep(kSettleMilliseconds);
    const UserFileText read = ReadUserFile(path, kMaxErrorFileSize);
    switch (read.status) {
    case UserFileStatus::Ok: return ClassifyErrorText(read.data);
    // An assembler that wrote this much has certainly failed; it is not read, but it is no success either.
    case UserFileStatus::TooLarge: return ErrorFileClass::Errors;
    case UserFileStatus::Missing:
    case UserFileStatus::NotRegular:
    case UserFileStatus::Unreadable: break;
    }
    return ErrorFileClass::Missing;
}

int64_t ErrorFileSize(const std::string& path)
{
    struct stat st {};
    // Anything that cannot be stat-ed, or is not a regular file (a directory, for example),
    // reports -1.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace zepa
