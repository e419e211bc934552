#pragma once
// The command file of the HEX disassembler: "Key=value" lines naming the processor and the files.

#include <istream>
#include <optional>
#include <string>

namespace zepa {

struct DisAsmCommand {
    std::string procType;
    std::string logFile;
    std::string inFile;
    std::string outFile;
};

// Keys are matched case-insensitively up to and including the first "="; values are kept exactly as
// written; a later line overrides an earlier one; other lines are ignored.
DisAsmCommand ParseDisAsmCommand(std::istream& in);

// Empty when the file cannot be read.
std::optional<DisAsmCommand> ReadDisAsmCommandFile(const std::string& path);

}  // namespace zepa
