#pragma once
// The lines of the stack window: one per hardware stack level, with the stack pointer's arrow, the
// level's number, the address of the CALL that pushed the level's return address and that address's
// line. Levels in use are drawn bright; the others hold stale or no addresses and are drawn dim.
// Without a count of the levels in use, those below the pointer are taken as in use. With it, a
// 14-bit core's levels in use are the ones just below its circular pointer, so that a full stack,
// whose pointer has wrapped to where it started, shows every level.

#include "core/device/DeviceParams.h"
#include "core/hw/DataMemoryImage.h"
#include "core/image/DebugInfo.h"
#include "core/image/ProgramImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

constexpr int kMaxStackLevels = 8;

// The stack as read from the target.
struct StackContents {
    int levels = 0;   // the processor's stack depth; at most kMaxStackLevels are shown
    int pointer = 0;  // the 3-bit stack pointer
    std::array<uint16_t, kMaxStackLevels> returns{};  // stored return address of each level
    std::optional<int> inUse;  // levels holding return addresses, as the equipment counts them
};

// The stack as the equipment layer last polled it into the data memory image.
StackContents StackFromImage(const DataMemoryImage& data, const ProcessorDescriptor& processor);

namespace StackText {
inline constexpr const char* kTagPointer = "<C:$0080FF>";
inline constexpr const char* kTagLevel = "<C:$B0B0B0>";
inline constexpr const char* kTagUsedAddress = "<C:$00FFFF>";
inline constexpr const char* kTagUsedText = "<C:$FFFFFF>";
inline constexpr const char* kTagFreeAddress = "<C:$008080>";
inline constexpr const char* kTagFreeText = "<C:$000000>";
inline constexpr const char* kPointerArrow = "->";
inline constexpr const char* kEmptyLevel = "----";
inline constexpr const char* kCaption = "Stack";
}  // namespace StackText

// The window's list background (0x00BBGGRR: dark teal) and text colour.
constexpr uint32_t kStackBackgroundBgr = 0x506600;
constexpr uint32_t kStackTextBgr = 0xFFFFFF;

// One line per level, level 0 first.
std::vector<std::string> StackLines(const StackContents& stack, const DebugInfo& info, const ProgramImage& image,
                                    const ProcessorDescriptor& processor);

}  // namespace zepa
