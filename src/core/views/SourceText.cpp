/*
 * Builds the fixed-width texts the views show for a source line and for a program address.
 * SourceLineCount takes a file's lines as the slice of the shared sourceLines pool between
 * lineStart[file] and lineStart[file + 1]. SourceLineText reads a line from that slice or pads a
 * blank one. AddressLineText looks the address up in the line map and, with no entry, falls back
 * to the disassembled word marked as used or unused.
 */
#include "core/views/SourceText.h"

#include "core/device/DeviceDisAsm.h"
#include "core/views/ViewTexts.h"

#include <algorithm>

namespace zepa {

namespace {
constexpr std::size_t kAddressLineSourceWidth = 78;
constexpr const char* kDisassemblyIndent = "        ";
}  // namespace

int SourceLineCount(const DebugInfo& info, int file)
{
    if (file < 0 || file >= kSourceFiles)
        return 0;
    const int stored = static_cast<int>(info.sourceLines.size());
    // Both bounds are clamped to the stored lines: with 100 lines stored, starts of 90 and 120
    // give 10 lines.
    const int first = std::clamp(info.lineStart[file], 0, stored);
    const int end = std::clamp(info.lineStart[file + 1], 0, stored);
    return std::max(end - first, 0);
}

std::string SourceLineText(const DebugInfo& info, int file, int lineIndex)
{
    if (file < 0 || file >= kSourceFiles)
        return std::string(kSourceRecordWidth, ' ') + ' ';
    // Summed in 64 bits so that start plus index cannot overflow; the pool limit is checked before
    // the file's own line count.
    const int64_t pool = static_cast<int64_t>(info.lineStart[file]) + lineIndex;
    if (pool >= kSourcePoolLimit)
        return ViewText::kLineNumberTooHigh;
    std::string record;
    if (lineIndex >= 0 && lineIndex < SourceLineCount(info, file))
        record = info.sourceLines[static_cast<std::size_t>(pool)];
    record.resize(kSourceRecordWidth, ' ');
    return record + ' ';
}

std::string SourceLineText(const DebugInfo& info, uint32_t entry)
{
    return SourceLineText(info, DebugInfo::MapFile(entry), DebugInfo::MapLineIndex(entry));
}

uint32_t LineMapAt(const DebugInfo& info, int address)
{
    if (address < 0 || address >= kProgramWords)
        return kNoLine;
    return info.lineMap[static_cast<std::size_t>(address)];
}

std::string AddressLineText(const DebugInfo& info, const ProgramImage& image, const ProcessorDescriptor& processor,
                            int address)
{
    const uint32_t entry = LineMapAt(info, address);
    if (entry != kNoLine)
        return SourceLineText(info, entry).substr(0, kAddressLineSourceWidth);
    const uint16_t word = address >= 0 && address < kProgramWords ? image.words[static_cast<std::size_t>(address)]
                                                                  : BlankWord(processor);
    return kDisassemblyIndent + RenderDisplay(word, processor) +
           (image.HasAttribute(address, AddressAttribute::Used) ? ViewText::kNoSrcCodeRef
                                                                : ViewText::kUnusedLocation);
}

}  // namespace zepa
