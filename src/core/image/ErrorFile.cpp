#include "core/image/ErrorFile.h"

#include "core/platform/Paths.h"

#include <cctype>
#include <fstream>
#include <string_view>
#include <sys/stat.h>

namespace zepa {

namespace {

constexpr uint32_t kSettleMilliseconds = 500;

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

int ClassifyErrorFile(const std::string& path, Clock& clock)
{
    clock.Sleep(kSettleMilliseconds);
    if (!FileExists(path))
        return ErrorFileClass::Missing;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return ErrorFileClass::Missing;
    int bits = ErrorFileClass::Clean;
    bool errors = false;
    std::string line;
    while (std::getline(file, line)) {
        if (StartsWithNoCase(line, "ERROR["))
            errors = true;
        else if (StartsWithNoCase(line, "WARNING["))
            bits |= ErrorFileClass::Warnings;
        else if (StartsWithNoCase(line, "MESSAGE["))
            bits |= ErrorFileClass::Messages;
    }
    return errors ? ErrorFileClass::Errors : bits;
}

int64_t ErrorFileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace zepa
