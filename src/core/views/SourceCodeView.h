#pragma once
// The source code window's content: one tab per source file (and "?" for addresses without source), the
// lines of the shown file with the optional gutter and the PC line in red, and the fill that follows the
// cursor address from file to file.

#include "core/device/DeviceParams.h"
#include "core/image/DebugInfo.h"
#include "core/image/ProgramImage.h"
#include "core/base/ConsoleLog.h"

#include <optional>
#include <string>
#include <vector>

namespace zepa {

constexpr int kSourceLinePixels = 16;  // the line height the centring counts with

struct SourceViewOptions {
    bool showGutter = false;        // ShowSrcCodeGutter
    bool showUndefined = true;      // ShowUndefSrcCode: the "?" tab and the no-source warning
    bool centre = true;             // ScrnCntrSrc
};

struct SourceTab {
    std::string caption;
    int file = -1;  // -1 for the "?" tab
};

// A file position: file number and 1-based line.
struct SourcePosition {
    int file = 0;
    int line = 0;
    bool operator==(const SourcePosition&) const = default;
};

// What a fill asks the window to do.
struct SourceFill {
    bool replaceLines = false;       // false: keep the lines shown now
    std::vector<std::string> lines;  // the new lines when replaceLines
    bool clearSelection = false;
    int selectLine = -1;             // 0-based, -1 for none
    int topLine = -1;                // first visible line when centring, -1 to leave the scrolling alone
    int tab = -1;                    // tab to select, -1 to leave it
    bool setCaption = false;
};

class SourceCodeView {
public:
    // One tab per non-empty file entry, in file order, captioned with the display path's file name,
    // then "?" when asked for.
    void DefineTabs(const DebugInfo& info, bool showUndefined);
    const std::vector<SourceTab>& Tabs() const { return tabs_; }
    // The tab of a file; for a file without a tab, -1.
    int TabOfFile(int file) const;
    // The "?" tab (the one after the last file tab); -1 when there is none.
    int UndefinedTab() const;

    // The lines of one file, gutter and colour tags included.
    std::vector<std::string> FileLines(const DebugInfo& info, const ProgramImage& image, int file,
                                       bool showGutter) const;

    // "Source Code", and ": " + the display path when the tab belongs to a file.
    std::string Caption(const DebugInfo& info, int tab) const;

    // Rebuild after the PC or the cursor moved. `listHeight` is the list's height in pixels.
    SourceFill Fill(const DebugInfo& info, const ProgramImage& image, const ProcessorDescriptor& processor,
                    const SourceViewOptions& options, int pc, int cursorAddress, int listHeight,
                    ConsoleLog& console);

    // The user picked a tab: the lines of its file, or none for the "?" tab.
    std::vector<std::string> TabLines(const DebugInfo& info, const ProgramImage& image, int tab,
                                      bool showGutter) const;

    // Cursor value of a selection: line index | file << 16, all ones for a tab without a file or no line.
    uint32_t CursorOf(int tab, int selectedLine) const;

    // Top line that centres `line` (1-based) in a list `listHeight` pixels high.
    static int CentredTopLine(int line, int listHeight);

    std::optional<SourcePosition> PcLine() const { return pcLine_; }
    std::optional<SourcePosition> CursorLine() const { return cursorLine_; }

private:
    std::vector<SourceTab> tabs_;
    std::optional<SourcePosition> pcLine_;      // the last PC position that had a source line
    std::optional<SourcePosition> cursorLine_;
};

}  // namespace zepa
