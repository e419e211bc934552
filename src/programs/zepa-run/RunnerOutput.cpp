/*
 * Formats a program run's output from a PicCore: the state line, the register file and data EEPROM
 * as rows of 16 hex bytes built by Row, and one line per traced instruction with its disassembly.
 */
#include "RunnerOutput.h"

#include "core/device/DeviceDisAsm.h"

#include <cinttypes>
#include <cstdio>

namespace zepa::run {

namespace {

constexpr uint16_t kStatus = 0x03;
constexpr int kPerLine = 16;
constexpr uint16_t kBankSize14 = 128;
constexpr uint16_t kBankSize12 = 32;
constexpr int kFirstBankBit = 5;  // RP0 of STATUS; the first bank bit of FSR on 12-bit cores

// head is a printf format taking the row's first address; value is called for each of the 16
// addresses and its result printed as two hex digits, so a row covers first to first+15.
template <typename Value>
std::string Row(const char* head, unsigned first, Value&& value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, head, first);
    std::string line = buf;
    for (int i = 0; i < kPerLine; ++i) {
        std::snprintf(buf, sizeof buf, " %02x", static_cast<unsigned>(value(first + static_cast<unsigned>(i))));
        line += buf;
    }
    return line + "\n";
}

}  // namespace

std::string StateLine(const sim::PicCore& core)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "pc=0x%04x w=0x%02x status=0x%02x cycles=%" PRIu64, static_cast<unsigned>(core.Pc()),
                  static_cast<unsigned>(core.W()), static_cast<unsigned>(core.ReadRegister(kStatus)), core.Cycles());
    return buf;
}

uint16_t LastRegisterAddress(const sim::PicCore& core)
{
    // Shifting the bank bits down and adding one gives the bank count: bankBits 0x60 gives 3+1 = 4
    // banks and 4*128-1 = 0x1FF on a 14-bit core; bankBits 0 gives one bank, 0x7F or 0x1F.
    const int banks = (core.Model().bankBits >> kFirstBankBit) + 1;
    return static_cast<uint16_t>(banks * (core.Is14Bit() ? kBankSize14 : kBankSize12) - 1);
}

std::string RegisterDump(const sim::PicCore& core)
{
    std::string text;
    const unsigned last = LastRegisterAddress(core);
    for (unsigned first = 0; first <= last; first += kPerLine)
        text += Row("0x%03x:", first, [&core](unsigned a) { return core.ReadRegister(static_cast<uint16_t>(a)); });
    return text;
}

std::string EepromDump(const sim::PicCore& core)
{
    std::string text;
    const unsigned size = core.EepromSize();
    for (unsigned first = 0; first < size; first += kPerLine) {
        text += Row("eeprom 0x%02x:", first,
                    [&core](unsigned a) { return core.Eeprom(static_cast<uint16_t>(a)); });
    }
    return text;
}

std::string TraceLine(const sim::TraceRecord& record, const ProcessorDescriptor& processor)
{
    char buf[160];
    std::string instruction = RenderDisplay(record.word, processor);
    // Trailing spaces are cut so the %-22s field pads every instruction to one width.
    while (!instruction.empty() && instruction.back() == ' ')
        instruction.pop_back();
    std::snprintf(buf, sizeof buf, "%10" PRIu64 " 0x%04x %04x  %-22s w=0x%02x status=0x%02x", record.cycle,
                  static_cast<unsigned>(record.address), static_cast<unsigned>(record.word), instruction.c_str(),
                  static_cast<unsigned>(record.w), static_cast<unsigned>(record.status));
    return buf;
}

}  // namespace zepa::run
