/*
 * Formats a project session's state line and its register and EEPROM dumps from the last polled
 * snapshot and data memory image, taking the register dump's length from the processor's poll
 * plan.
 */
#include "SessionOutput.h"

#include "core/hw/VxPollPlan.h"

#include <algorithm>
#include <cstdio>

namespace zepa::run {

namespace {

constexpr unsigned kPerLine = 16;
constexpr uint16_t kByteMask = 0xFF;

}  // namespace

std::string ProjectStateLine(const TargetSnapshot& target)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "pc=0x%04x w=0x%02x status=0x%02x cycles=%u", static_cast<unsigned>(target.pc),
                  static_cast<unsigned>(target.w), static_cast<unsigned>(target.status),
                  static_cast<unsigned>(target.cycles));
    return buf;
}

std::string ProjectRegisterDump(const DataMemoryImage& data, const ProcessorDescriptor& processor)
{
    unsigned last = 0;
    // last becomes the highest address any poll read range reaches below RegisterEnd, clipped to
    // RegisterEnd-1; with no such range it stays 0 and one row is printed.
    for (const DebugRange& range : MakeVxPollPlan(processor).reads) {
        if (range.first < DataAddress::RegisterEnd)
            last = std::max<unsigned>(last, std::min<unsigned>(range.last, DataAddress::RegisterEnd - 1));
    }
    std::string text;
    char buf[16];
    // Rows run to the end of the 16-address row holding last, so a few addresses past it may be
    // shown.
    for (unsigned first = 0; first <= last; first += kPerLine) {
        std::snprintf(buf, sizeof buf, "0x%03x:", first);
        text += buf;
        for (unsigned a = first; a < first + kPerLine; ++a) {
            std::snprintf(buf, sizeof buf, " %02x", static_cast<unsigned>(data.Get(a) & kByteMask));
            text += buf;
        }
        text += '\n';
    }
    return text;
}

std::string ProjectEepromDump(const DataMemoryImage& data, const ProcessorDescriptor& processor)
{
    if (processor.eepromTop == 0)
        return {};
    std::string text;
    char buf[16];
    for (unsigned first = 0; first <= processor.eepromTop; first += kPerLine) {
        std::snprintf(buf, sizeof buf, "0x%03x:", first);
        text += buf;
        // The last row stops at eepromTop: with eepromTop 0x3F the dump is four full rows, and
        // with 0x3 it is one row of four bytes.
        for (unsigned n = first; n < first + kPerLine && n <= processor.eepromTop; ++n) {
            const unsigned byte = data.Get(static_cast<uint16_t>(DataAddress::Eeprom + n)) & kByteMask;
            std::snprintf(buf, sizeof buf, " %02x", byte);
            text += buf;
        }
        text += '\n';
    }
    return text;
}

}  // namespace zepa::run
