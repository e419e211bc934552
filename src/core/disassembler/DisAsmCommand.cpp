#include "core/disassembler/DisAsmCommand.h"

#include "core/disassembler/DisAsmTexts.h"

#include <cctype>
#include <fstream>

namespace zepa {

namespace {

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
    for (std::string line; std::getline(in, line);) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return ParseDisAsmCommand(in);
}

}  // namespace zepa
