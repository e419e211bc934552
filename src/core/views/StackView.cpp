#include "core/views/StackView.h"

#include "core/base/NumberFormat.h"
#include "core/views/SourceText.h"

#include <algorithm>

namespace zepa {

std::vector<std::string> StackLines(const StackContents& stack, const DebugInfo& info, const ProgramImage& image,
                                    const ProcessorDescriptor& processor)
{
    const int levels = std::clamp(stack.levels, 0, kMaxStackLevels);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        const bool used = i < stack.pointer;
        std::string line = StackText::kTagPointer;
        line += i == stack.pointer ? StackText::kPointerArrow : "  ";
        line += ' ';
        line += StackText::kTagLevel + HexDigit(static_cast<uint32_t>(i + 1)) + ": ";
        line += used ? StackText::kTagUsedAddress : StackText::kTagFreeAddress;
        // A level holds the address after its CALL; the window shows the CALL itself.
        const int masked = stack.returns[static_cast<std::size_t>(i)] & processor.programTop;
        const int call = masked - 1;
        line += masked == 0 ? StackText::kEmptyLevel : HexWord(static_cast<uint32_t>(call));
        line += ' ';
        line += used ? StackText::kTagUsedText : StackText::kTagFreeText;
        if (masked != 0)
            line += AddressLineText(info, image, processor, call);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace zepa
