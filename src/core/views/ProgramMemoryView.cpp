/*
 * Builds the program memory window's tagged text lines and the status texts of a selected address.
 * Each line carries the address, break and trace marks, a PC arrow, and then either the source
 * line or the disassembly. Fill renders every address and records the PC line. MovePc then patches
 * just the old and new PC lines at fixed columns, so it relies on Line keeping its prefix layout.
 */
#include "core/views/ProgramMemoryView.h"

#include "core/device/DeviceDisAsm.h"
#include "core/base/NumberFormat.h"
#include "core/views/SourceText.h"
#include "core/views/ViewTexts.h"

namespace zepa {

namespace {

constexpr const char* kSourceIndent = "        ";

// Overwrites characters from a 1-based column on; characters that would fall past the end are
// dropped, so the line never grows.
void Patch(std::string& line, std::size_t column, const char* text)
{
    for (std::size_t i = 0; text[i] != '\0'; ++i)
        if (column - 1 + i < line.size())
            line[column - 1 + i] = text[i];
}

bool InLines(const std::vector<std::string>& lines, int index)
{
    return index >= 0 && index < static_cast<int>(lines.size());
}

// Reducing modulo the image size makes an address past the end wrap instead of reading outside the
// array.
uint16_t WordAt(const ProgramImage& image, int address)
{
    return image.words[static_cast<std::size_t>(address) % kProgramWords];
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ProgramMemoryView::Line(const ProgramImage& image, const DebugInfo& info,
                                    const ProcessorDescriptor& processor, bool showSource, int address, int pc)
{
    std::string line;
    line.reserve(kProgramLineMax);
    line += ViewText::kTagAddress + HexWord(static_cast<uint32_t>(address)) + ": ";
    line += ViewText::kTagBreakColumn;
    line += image.HasAttribute(address, AddressAttribute::Break) ? "B " : "  ";
    line += ViewText::kTagTraceColumn;
    line += image.HasAttribute(address, AddressAttribute::Trace) ? "T " : "  ";
    line += ViewText::kTagPc;
    line += address == pc ? "=> " : "   ";

    // kNoLine means no source maps here: the line gets the no-source or unused colour, is indented
    // to match source text when source is shown, and ends with a note.
    const uint32_t entry = LineMapAt(info, address);
    if (entry == kNoLine) {
        const bool used = image.HasAttribute(address, AddressAttribute::Used);
        line += used ? ViewText::kTagNoSource : ViewText::kTagUnused;
        if (showSource)
            line += kSourceIndent;
        line += RenderDisplay(WordAt(image, address), processor);
        line += used ? ViewText::kNoSourceReference : ViewText::kUnusedProgramMemory;
    } else {
        // Only the PC's own line takes the PC colour here; MovePc later rewrites this tag's last
        // two digits in place.
        line += address == pc ? ViewText::kTagPc : ViewText::kTagBlack;
        line += showSource ? SourceLineText(info, entry) : RenderDisplay(WordAt(image, address), processor);
    }
    // Cut to kProgramLineMax, so even a long source line stays within 255 characters.
    if (line.size() > kProgramLineMax)
        line.resize(kProgramLineMax);
    return line;
}

std::vector<std::string> ProgramMemoryView::Fill(const ProgramImage& image, const DebugInfo& info,
                                                 const ProcessorDescriptor& processor, bool showSource, int pc)
{
    // Clamping the processor's top to the image keeps the loop inside kProgramWords, and keeps
    // each line index equal to its address.
    const int top = std::min<int>(processor.programTop, kProgramWords - 1);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(top) + 1);
    for (int a = 0; a <= top; ++a)
        lines.push_back(Line(image, info, processor, showSource, a, pc));
    markedPc_ = pc;
    return lines;
}

std::vector<int> ProgramMemoryView::MovePc(std::vector<std::string>& lines, int pc)
{
    std::vector<int> changed;
    if (lines.empty() || pc == markedPc_)
        return changed;
    // An old marker outside the lines, such as -1, is skipped, and so is a new PC outside them,
    // though markedPc_ still records it.
    if (InLines(lines, markedPc_)) {
        std::string& old = lines[static_cast<std::size_t>(markedPc_)];
        Patch(old, kPcMarkerColumn, "  ");
        Patch(old, kPcColourColumn, "00");
        changed.push_back(markedPc_);
    }
    if (InLines(lines, pc)) {
        std::string& now = lines[static_cast<std::size_t>(pc)];
        Patch(now, kPcMarkerColumn, "=>");
        Patch(now, kPcColourColumn, "FF");
        changed.push_back(pc);
    }
    markedPc_ = pc;
    return changed;
}

ProgramMemoryStatus ProgramMemoryStatusTexts(const ProgramImage& image, const DebugInfo& info,
                                             const ProcessorDescriptor& processor, int pc, int selected)
{
    ProgramMemoryStatus status;
    // An out-of-range selection falls back to address 0.
    if (selected < 0 || selected >= kProgramWords)
        selected = 0;
    // Masked with the program top; e.g. PC 0x2005 with top 0x1FFF shows "PC: 0x0005".
    status.pc = "PC: 0x" + HexWord(static_cast<uint32_t>(pc & processor.programTop));
    std::string disasm = RenderDisplay(WordAt(image, selected), processor);
    while (!disasm.empty() && disasm.back() == ' ')
        disasm.pop_back();
    status.disasm = "DisAsm: " + disasm;
    const uint32_t entry = LineMapAt(info, selected);
    if (entry == kNoLine) {
        status.line = std::string("Line: ") + ViewText::kNoLineOrFile;
        status.file = std::string("File: ") + ViewText::kNoLineOrFile;
    } else {
        // The map holds a 0-based line index, shown 1-based. A file number beyond the table or an
        // empty name shows the no-line marker.
        status.line = "Line: " + std::to_string(DebugInfo::MapLineIndex(entry) + 1);
        const int file = DebugInfo::MapFile(entry);
        const std::string name = file < kSourceFiles ? BaseName(info.sourceFiles[static_cast<std::size_t>(file)].name)
                                                     : std::string();
        status.file = "File: " + (name.empty() ? std::string(ViewText::kNoLineOrFile) : name);
    }
    return status;
}

}  // namespace zepa
