#pragma once
// The command file of the HEX disassembler: "Key=value" lines naming the processor and the files.

#include <cstdint>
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
// written; a later line overrides an earlier one; other lines are ignored. A UTF-8 byte order mark in front
// of the first line is not part of its key.
DisAsmCommand ParseDisAsmCommand(std::istream& in);

// A command file is a handful of lines.
constexpr uint64_t kMaxDisAsmCommandFileSize = 64u * 1024u;

// std::nullopt unless the path names a regular file of at most kMaxDisAsmCommandFileSize bytes.
std::optional<DisAsmCommand> ReadDisAsmCommandFile(const std::string& path);

}  // namespace zepa
