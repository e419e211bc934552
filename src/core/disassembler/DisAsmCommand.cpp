#include "core/disassembler/DisAsmCommand.h"

#include "core/disassembler/DisAsmTexts.h"
#include "core/platform/UserFile.h"

#include <cctype>
#include <sstream>
#include <string_view>

namespace zepa {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

DisAsmCommand ParseDisAsmCommand(std::istream& in)
{
    namespace T = DisAsmTexts;
    DisAsmCommand cmd;
    bool first = true;
    for (std::string line; std::getline(in, line);) {
        // Editors that save UTF-8 may put a byte order mark in front of the first key.
        if (first && line.starts_with(kUtf8Bom))
            line.erase(0, kUtf8Bom.size());
        first = false;
        // The line end of a file written on another platform is not part of the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = Upper(line.substr(0, eq + 1));
        std::string value = line.substr(eq + 1);
        if (key == T::kKeyProcType)
            cmd.procType = std::move(value);
        else if (key == T::kKeyLogFile)
            cmd.logFile = std::move(value);
        else if (key == T::kKeyInFile)
            cmd.inFile = std::move(value);
        else if (key == T::kKeyOutFile)
            cmd.outFile = std::move(value);
    }
    return cmd;
}

std::optional<DisAsmCommand> ReadDisAsmCommandFile(const std::string& path)
{
    const UserFileText file = ReadUserFile(path, kMaxDisAsmCommandFileSize);
    if (file.status != UserFileStatus::Ok)
        return std::nullopt;
    std::istringstream in(file.data);
    return ParseDisAsmCommand(in);
}

}  // namespace zepa
