/*
 * Produces the source window's tabs and lines from the debug info. DefineTabs rebuilds tabs_,
 * which every tab query indexes; each tab holds a file number, with -1 for the trailing "?" tab.
 * Fill maps the PC and the cursor address through the line map and stores both positions. It
 * returns a SourceFill saying what to replace, select, scroll and caption. FileLines reads pcLine_
 * to colour the PC line, so Fill updates it before building lines.
 */
#include "core/views/SourceCodeView.h"

#include "core/device/DeviceDisAsm.h"
#include "core/views/SourceText.h"
#include "core/views/ViewTexts.h"

#include <algorithm>

namespace zepa {

namespace {

constexpr const char* kNoCodeGutter = "  ";
constexpr const char* kBreakGutter = "B ";
// The Windows-1250 copyright sign marks a line that produced code.
constexpr const char* kCodeGutter = "\xA9 ";

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void SourceCodeView::DefineTabs(const DebugInfo& info, bool showUndefined)
{
    tabs_.clear();
    // Empty file slots get no tab, so a tab index and its file number can differ; TabOfFile
    // translates between them.
    for (int file = 0; file < kSourceFiles; ++file) {
        const SourceFile& entry = info.sourceFiles[static_cast<std::size_t>(file)];
        if (!entry.IsEmpty())
            tabs_.push_back({FileNameOf(entry.displayPath), file});
    }
    if (showUndefined)
        tabs_.push_back({ViewText::kUndefinedTab, -1});
}

int SourceCodeView::TabOfFile(int file) const
{
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].file == file && file >= 0)
            return static_cast<int>(i);
    return -1;
}

int SourceCodeView::UndefinedTab() const
{
    return !tabs_.empty() && tabs_.back().file < 0 ? static_cast<int>(tabs_.size()) - 1 : -1;
}

std::vector<std::string> SourceCodeView::FileLines(const DebugInfo& info, const ProgramImage& image, int file,
                                                   bool showGutter) const
{
    std::vector<std::string> lines;
    const int count = SourceLineCount(info, file);
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (showGutter) {
            // lineStart gives the file's first index in the global line table; an index past that
            // table counts as a line without code.
            const int global = info.lineStart[static_cast<std::size_t>(file)] + i;
            const int32_t address = global < static_cast<int>(info.lineToAddress.size())
                                        ? info.lineToAddress[static_cast<std::size_t>(global)]
                                        : kNoAddress;
            // No code shows blanks, a break address shows B, and any other code address shows the
            // code mark.
            if (address == kNoAddress)
                line += kNoCodeGutter;
            else if (image.HasAttribute(address, AddressAttribute::Break))
                line += std::string(ViewText::kTagBreakMark) + kBreakGutter;
            else
                line += std::string(ViewText::kTagHasCode) + kCodeGutter;
        }
        // pcLine_ stores 1-based lines while i is 0-based, hence i + 1.
        const bool atPc = pcLine_ && pcLine_->file == file && pcLine_->line == i + 1;
        line += atPc ? ViewText::kTagSourcePc : ViewText::kTagBlack;
        line += SourceLineText(info, file, i).substr(0, kSourceRecordWidth);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string SourceCodeView::Caption(const DebugInfo& info, int tab) const
{
    std::string caption = ViewText::kSourceCaption;
    if (tab >= 0 && tab < static_cast<int>(tabs_.size()) && tabs_[static_cast<std::size_t>(tab)].file >= 0)
        caption += ": " + info.sourceFiles[static_cast<std::size_t>(tabs_[static_cast<std::size_t>(tab)].file)]
                              .displayPath;
    return caption;
}

int SourceCodeView::CentredTopLine(int line, int listHeight)
{
    return std::max(0, line - (listHeight / kSourceLinePixels) / 2 - 1);
}

SourceFill SourceCodeView::Fill(const DebugInfo& info, const ProgramImage& image,
                                const ProcessorDescriptor& processor, const SourceViewOptions& options, int pc,
                                int cursorAddress, int listHeight, ConsoleLog& console)
{
    SourceFill fill;
    // pcLine_ is kept when the PC has no source, so the PC colour stays on the last mapped
    // position.
    if (const uint32_t entry = LineMapAt(info, pc); entry != kNoLine)
        pcLine_ = SourcePosition{DebugInfo::MapFile(entry), DebugInfo::MapLineIndex(entry) + 1};

    const uint32_t cursor = LineMapAt(info, cursorAddress);
    // With the "?" tab off, the window only drops its selection. Otherwise it shows a warning and
    // the disassembly of the word, or of the processor's blank word when the address lies outside
    // the image.
    if (cursor == kNoLine) {
        cursorLine_.reset();
        if (!options.showUndefined) {
            fill.clearSelection = true;
            return fill;
        }
        const uint16_t word = cursorAddress >= 0 && cursorAddress < kProgramWords
                                  ? image.words[static_cast<std::size_t>(cursorAddress)]
                                  : BlankWord(processor);
        fill.replaceLines = true;
        fill.lines = {ViewText::kNoSourceWarning, ViewText::kTagBlack + RenderDisplay(word, processor)};
        fill.topLine = 0;
        fill.tab = UndefinedTab();
        fill.setCaption = true;
        return fill;
    }

    cursorLine_ = SourcePosition{DebugInfo::MapFile(cursor), DebugInfo::MapLineIndex(cursor) + 1};
    // A file number past the source table is reported to the console and leaves the window as it
    // is; an empty file also leaves it unchanged.
    if (cursorLine_->file >= kSourceFiles) {
        console.Add(ViewText::kFileNoTooLarge);
        return fill;
    }
    if (SourceLineCount(info, cursorLine_->file) == 0)
        return fill;

    fill.replaceLines = true;
    fill.lines = FileLines(info, image, cursorLine_->file, options.showGutter);
    // Without centring, topLine stays -1 and the scroll position is left alone.
    if (options.centre)
        fill.topLine = CentredTopLine(cursorLine_->line, listHeight);
    fill.selectLine = cursorLine_->line - 1;
    fill.tab = TabOfFile(cursorLine_->file);
    fill.setCaption = true;
    return fill;
}

std::vector<std::string> SourceCodeView::TabLines(const DebugInfo& info, const ProgramImage& image, int tab,
                                                  bool showGutter) const
{
    if (tab < 0 || tab >= static_cast<int>(tabs_.size()) || tabs_[static_cast<std::size_t>(tab)].file < 0)
        return {};
    return FileLines(info, image, tabs_[static_cast<std::size_t>(tab)].file, showGutter);
}

uint32_t SourceCodeView::CursorOf(int tab, int selectedLine) const
{
    if (tab < 0 || tab >= static_cast<int>(tabs_.size()) || selectedLine < 0)
        return kNoLine;
    const int file = tabs_[static_cast<std::size_t>(tab)].file;
    // A tab without a file, the "?" tab, yields kNoLine.
    return file < 0 ? kNoLine : DebugInfo::MapEntry(file, selectedLine);
}

}  // namespace zepa
