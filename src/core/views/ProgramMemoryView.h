#pragma once
// The lines of the program memory window: one per address, with the break, trace and PC columns and
// the source or disassembly of the address, and the cheap refresh that moves the PC marker by patching
// two lines in place.

#include "core/device/DeviceParams.h"
#include "core/image/DebugInfo.h"
#include "core/image/ProgramImage.h"

#include <string>
#include <vector>

namespace zepa {

constexpr std::size_t kProgramLineMax = 255;  // longer lines are cut

// Character positions (1-based) the PC refresh rewrites: the PC marker and the last two digits of the
// content's colour tag.
constexpr std::size_t kPcMarkerColumn = 55;
constexpr std::size_t kPcColourColumn = 66;

struct ProgramMemoryStatus {
    std::string pc;      // "PC: 0x" + 4 digits of the masked PC
    std::string disasm;  // "DisAsm: " + the selected word, trailing blanks removed
    std::string line;    // "Line: " + 1-based line, or "Line: ----"
    std::string file;    // "File: " + file name without path, or "File: ----"
    bool operator==(const ProgramMemoryStatus&) const = default;
};

class ProgramMemoryView {
public:
    // Every line, address 0 to the processor's program top, with the PC column at `pc`.
    std::vector<std::string> Fill(const ProgramImage& image, const DebugInfo& info,
                                  const ProcessorDescriptor& processor, bool showSource, int pc);

    // One line of the fill.
    static std::string Line(const ProgramImage& image, const DebugInfo& info, const ProcessorDescriptor& processor,
                            bool showSource, int address, int pc);

    // Moves the PC marker from the line it is on to the line of `pc`; returns the indices of the lines it
    // changed (none when `lines` is empty or the PC did not move).
    std::vector<int> MovePc(std::vector<std::string>& lines, int pc);

    // The line that carries the PC marker now; -1 before the first fill.
    int MarkedPc() const { return markedPc_; }

private:
    int markedPc_ = -1;
};

// The four panels under the program memory list. `pc` is the PC as read; it is masked with the program
// top here. `selected` is the selected address.
ProgramMemoryStatus ProgramMemoryStatusTexts(const ProgramImage& image, const DebugInfo& info,
                                             const ProcessorDescriptor& processor, int pc, int selected);

}  // namespace zepa
