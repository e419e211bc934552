#include "core/views/StackView.h"

#include "core/base/NumberFormat.h"
#include "core/views/SourceText.h"

#include <algorithm>

namespace zepa {

namespace {

constexpr int kPointerMask = kMaxStackLevels - 1;

// Whether level i holds a live return address. A 14-bit core writes its levels round a circle, the
// pointer naming the next one; a 12-bit core's pointer is the count, level 0 the latest.
bool LevelInUse(const StackContents& stack, int levels, bool circular, int i)
{
    if (!stack.inUse)
        return i < stack.pointer;
    const int count = std::clamp(*stack.inUse, 0, levels);
    if (!circular)
        return i < count;
    const int below = (stack.pointer - 1 - i) & kPointerMask;  // 0 for the latest level
    return below < count;
}

}  // namespace

StackContents StackFromImage(const DataMemoryImage& data, const ProcessorDescriptor& processor)
{
    StackContents stack;
    stack.levels = processor.stackDepth;
    stack.pointer = data.Get(DataAddress::StackPointer) & kPointerMask;
    for (std::size_t level = 0; level < stack.returns.size(); ++level)
        stack.returns[level] = data.Get(DataAddress::Stack + level);
    stack.inUse = data.Get(DataAddress::StackInUse);
    return stack;
}

std::vector<std::string> StackLines(const StackContents& stack, const DebugInfo& info, const ProgramImage& image,
                                    const ProcessorDescriptor& processor)
{
    const int levels = std::clamp(stack.levels, 0, kMaxStackLevels);
    const bool circular = processor.Is14Bit();
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        const bool used = LevelInUse(stack, levels, circular, i);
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
