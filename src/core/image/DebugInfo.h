#pragma once
// What the debugger knows about the loaded program beyond its words: address labels, data symbols,
// local variables, the source files with their text, and the two-way map between program addresses
// and source lines. Filled by ReadDebugInfo; read by the views and run control.

#include "core/image/ProgramImage.h"
#include "core/platform/FileTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

constexpr int kSourceFiles = 8;
constexpr int kMaxSourceLines = 65000;
constexpr int kMaxDataSymbols = 2048;
constexpr int kMaxCodeLabels = 8192;
constexpr int kMaxLocalVariables = 2048;
constexpr std::size_t kSymbolNameMax = 12;  // names of the short symbol table; the long table has no limit
constexpr std::size_t kSourceNameMax = 63;
constexpr std::size_t kDisplayPathMax = 255;
constexpr std::size_t kSourceLineWidth = 80;
constexpr uint32_t kNoLine = 0xFFFFFFFF;  // LineMap entry of an address without a source line
constexpr int32_t kNoAddress = -1;        // line-to-address entry of a line without code

struct SourceFile {
    std::string name;         // bare file name when the file lies in the project directory, else as stored
    std::string displayPath;  // the path shown to the user and used to open the file; empty for no entry
    int32_t fileTime = 0;     // packed DOS time; kNoFileTime when missing; 0 for no entry

    bool IsEmpty() const { return name.empty(); }
};

struct DataSymbol {
    std::string name;
    uint16_t value = 0;
};

struct LocalVariable {
    std::string name;
    uint8_t type = 0;
    uint16_t value = 0;
    uint16_t scopeFirst = 0;  // word addresses of the scope the variable belongs to
    uint16_t scopeLast = 0;
};

struct DebugInfo {
    int codProcType = 0;  // processor named in the debug file, 0 = not found
    std::string codProcessorName;  // that name as the debug file spells it
    std::string builtBy;
    std::string buildDate;
    uint16_t buildTime = 0;  // hours * 100 + minutes

    std::array<std::string, kProgramWords> addressLabels;  // "0x" + 4 hex digits where there is no label
    // Every address label with its address, also those that share an address with another one
    // (addressLabels keeps one per address), for finding code by name.
    std::vector<DataSymbol> codeLabels;
    std::vector<DataSymbol> dataSymbols;
    std::vector<LocalVariable> localVariables;

    std::array<SourceFile, kSourceFiles> sourceFiles;
    int32_t codFileTime = kNoFileTime;

    std::vector<std::string> sourceLines;              // all files in one numbering (0-based)
    std::array<int32_t, kSourceFiles + 1> lineStart{};  // first line of each file; the last entry is the total
    std::array<uint32_t, kProgramWords> lineMap{};     // file << 16 | (line - 1), or kNoLine
    std::vector<int32_t> lineToAddress;                // per line number, or kNoAddress

    DebugInfo() { Clear(); }
    void Clear();

    static uint32_t MapEntry(int file, int lineIndex)
    {
        return static_cast<uint32_t>(file) << 16 | static_cast<uint32_t>(lineIndex);
    }
    static int MapFile(uint32_t entry) { return static_cast<int>(entry >> 16 & 0x7F); }
    static int MapLineIndex(uint32_t entry) { return static_cast<int>(entry & 0xFFFF); }

    // Number of lines read from a file (0 for an empty, missing or out-of-range entry).
    int LineCount(int file) const;
    // Number across all files of a file's 0-based line index; -1 when the file has no such line.
    int GlobalLine(int file, int lineIndex) const;
    // Text of a line number; empty when there is no such line.
    const std::string& LineText(int globalLine) const;
    // Line number of an address's source line, -1 when it has none.
    int LineOfAddress(int address) const;
    // Address whose code a line number produced, kNoAddress when none.
    int32_t AddressOfLine(int globalLine) const;
    // The label of a program address; "" outside program memory.
    const std::string& Label(int address) const;
};

// "0x" + the address as 4 upper-case hex digits: the name of an address without a label.
std::string AddressName(int address);

}  // namespace zepa
