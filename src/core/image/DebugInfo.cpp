/*
 * Resets DebugInfo and answers its bounded lookups. Clear gives each address back its "0x" name,
 * empties the symbol lists and source text, and marks every address as having no line. The lookups
 * translate between per-file line indexes, global line numbers and addresses, and return -1,
 * kNoAddress or an empty string when the input is out of range.
 */
#include "core/image/DebugInfo.h"

#include "core/base/NumberFormat.h"

#include <algorithm>

namespace zepa {

namespace {
// Gives the reference-returning lookups something to return when there is no entry.
const std::string kEmpty;
}

std::string AddressName(int address) { return "0x" + HexWord(static_cast<uint32_t>(address)); }

void DebugInfo::Clear()
{
    codProcType = 0;
    codProcessorName.clear();
    builtBy.clear();
    buildDate.clear();
    buildTime = 0;
    for (int a = 0; a < kProgramWords; ++a)
        addressLabels[a] = AddressName(a);
    codeLabels.clear();
    dataSymbols.clear();
    localVariables.clear();
    sourceFiles.fill(SourceFile{});
    codFileTime = kNoFileTime;
    sourceLines.clear();
    lineStart.fill(0);
    lineMap.fill(kNoLine);
    lineToAddress.assign(1, kNoAddress);
}

int DebugInfo::LineCount(int file) const
{
    if (file < 0 || file >= kSourceFiles)
        return 0;
    const int stored = static_cast<int>(sourceLines.size());
    // Both ends are clamped to the lines actually stored. Example: lineStart 100 and 150 with 120
    // lines stored give a count of 20, and a start past 120 gives 0.
    const int first = std::min(lineStart[file], stored);
    const int end = std::min(lineStart[file + 1], stored);
    return end > first ? end - first : 0;
}

int DebugInfo::GlobalLine(int file, int lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= LineCount(file))
        return -1;
    return lineStart[file] + lineIndex;
}

const std::string& DebugInfo::LineText(int globalLine) const
{
    if (globalLine < 0 || globalLine >= static_cast<int>(sourceLines.size()))
        return kEmpty;
    return sourceLines[globalLine];
}

int DebugInfo::LineOfAddress(int address) const
{
    if (address < 0 || address >= kProgramWords || lineMap[address] == kNoLine)
        return -1;
    // The map entry is split into file and index, then checked by GlobalLine, so an entry beyond
    // the file's stored text yields -1.
    return GlobalLine(MapFile(lineMap[address]), MapLineIndex(lineMap[address]));
}

int32_t DebugInfo::AddressOfLine(int globalLine) const
{
    if (globalLine < 0 || globalLine >= static_cast<int>(lineToAddress.size()))
        return kNoAddress;
    return lineToAddress[globalLine];
}

const std::string& DebugInfo::Label(int address) const
{
    if (address < 0 || address >= kProgramWords)
        return kEmpty;
    return addressLabels[address];
}

}  // namespace zepa
