/*
 * Drives the programmer from the PC over a parallel port. Exchange clocks one byte out and one
 * reply bit per clock back; Read is a command plus a zero byte that fetches the reply, and Write
 * is a command plus its argument. LinkReset, identification, FPGA configuration and ModuleStart
 * bring the link up in that order. The debug methods then halt, run and read the target, while
 * ProgramDevice and ReadDevice wrap their serial-programming steps between EnterProgramming and
 * LeaveProgramming. function_ keeps the last command-28 argument for WriteHaltAddress.
 */
#include "TornikHost.h"

namespace tktest {

namespace {

constexpr uint8_t kBusy = 0x40;
constexpr uint8_t kReplyInverted = 0x20;
constexpr uint8_t kHwxIdEnd = 0x7F;
// Length of the configuration stream that follows the 0x7F ending the file's title.
constexpr std::size_t kConfigBytes = 5302;

// Status bits of command 23.
constexpr uint8_t kPower = 0x01;
constexpr uint8_t kMcLrHigh = 0x02;
constexpr uint8_t kRunning = 0x08;
constexpr uint8_t kOvercurrent = 0x10;
constexpr uint8_t kProgramming = 0x40;

}  // namespace

// Polls the status port until the busy bit drops, giving up after kBusyLimit busy reads with
// nothing clocked. It then sends the most significant bit first and samples one inverted reply bit
// per clock. Example: a 1 bit writes 6, 4, 6 to the data port and a 0 bit writes 7, 5, 7.
std::optional<uint8_t> TornikHost::Exchange(uint8_t out)
{
    const uint16_t status = uint16_t(base_ + 1);
    lastBusyReads_ = 0;
    while (port_.Read(status) & kBusy) {
        if (++lastBusyReads_ == kBusyLimit) return std::nullopt;
    }
    uint8_t in = 0;
    for (int bit = 7; bit >= 0; --bit) {
        const uint8_t level = (out >> bit) & 1 ? 6 : 7;
        port_.Write(base_, level);
        port_.Write(base_, uint8_t(level - 2));
        port_.Write(base_, level);
        in = uint8_t((in << 1) | ((port_.Read(status) & kReplyInverted) ? 0 : 1));
    }
    for (int i = 0; i < 3; ++i) port_.Read(status);
    return in;
}

// Drops data-port bit 2 and raises it again, with pauses; Exchange's levels 4 to 7 all keep that
// bit set, so only this reset clears it.
void TornikHost::LinkReset()
{
    port_.Write(base_, 0x03);
    clock_.Sleep(20);
    port_.Write(base_, 0x07);
    clock_.Sleep(200);
}

std::optional<std::array<uint8_t, 4>> TornikHost::Identify()
{
    std::array<uint8_t, 4> replies{};
    for (int i = 0; i < 4; ++i) {
        const auto r = Exchange(i == 0 ? 1 : 0);
        if (!r) return std::nullopt;
        replies[size_t(i)] = *r;
    }
    return replies;
}

std::optional<uint8_t> TornikHost::Read(uint8_t command)
{
    // The reply to a command arrives during the next exchange, so a zero byte is clocked out to
    // fetch it.
    if (!Exchange(command)) return std::nullopt;
    return Exchange(0);
}

bool TornikHost::Write(uint8_t command, uint8_t argument)
{
    if (command == 28) function_ = argument;
    return Exchange(command) && Exchange(argument);
}

bool TornikHost::Configure(const std::vector<uint8_t>& hwx)
{
    std::size_t at = 0;
    while (at < hwx.size() && hwx[at] != kHwxIdEnd) ++at;
    // Without a 0x7F, or with fewer than 5302 bytes after it, nothing is sent; any bytes past
    // those 5302 are never sent.
    if (at + 1 + kConfigBytes > hwx.size()) return false;
    if (!Exchange(5)) return false;
    for (std::size_t i = 0; i < kConfigBytes; ++i) {
        if (!Exchange(hwx[at + 1 + i])) return false;
    }
    if (!Exchange(255) || !Line(0x21)) return false;
    clock_.Sleep(100);
    return Line(0x20);
}

bool TornikHost::FpgaConfigured()
{
    const auto s = Read(8);
    return s && (*s & 0x20);
}

TornikHost::Start TornikHost::ModuleStart()
{
    const auto fpga = Read(8);
    if (!fpga) return Start::ExchangeFailed;
    if (!(*fpga & 0x20)) return Start::FpgaNotConfigured;
    const auto id1 = Exchange(1);
    if (!id1) return Start::ExchangeFailed;
    if (*id1 != 0xC0) return Start::Verify1;
    const auto id2 = Exchange(0);
    if (!id2) return Start::ExchangeFailed;
    if (*id2 != 0x33) return Start::Verify2;
    if (!Line(0x31)) return Start::ExchangeFailed;
    const auto a = Read(22);
    if (!a || !Line(0x30)) return Start::ExchangeFailed;
    const auto b = Read(22);
    if (!b) return Start::ExchangeFailed;
    if (!(*a & 1) || (*b & 1)) return Start::NoModule;
    return Line(0x11) ? Start::Ok : Start::ExchangeFailed;
}

bool TornikHost::MayAccess()
{
    const auto s = Status();
    // Access needs power, MCLR high and the target not running; a failed status read also refuses.
    return s && !(*s & kRunning) && (*s & kPower) && (*s & kMcLrHigh);
}

bool TornikHost::Halt()
{
    return Line(0x71) && Write(18, 0);
}

bool TornikHost::WriteHaltAddress(uint16_t haltAddress, bool step)
{
    // Keeps bits 6 and 7 of the last command-28 argument, puts halt-address bits 8 to 12 into bits
    // 0 to 4, and puts step into bit 5. Example: function_ 0x40 and address 0x0813 give 0x48, then
    // 0x13 goes with command 17.
    const uint8_t function = uint8_t((function_ & 0xC0) | ((haltAddress >> 8) & 0x1F) | (step ? 0x20 : 0));
    return Write(28, function) && Write(17, uint8_t(haltAddress));
}

bool TornikHost::Go(uint16_t haltAddress, bool step)
{
    if (!MayAccess()) return false;
    return WriteHaltAddress(haltAddress, step) && Write(18, 16);
}

bool TornikHost::Reset(uint16_t haltAddress)
{
    // The halt address is written only when the target is accessible; the reset lines are pulsed
    // either way.
    if (MayAccess() && !WriteHaltAddress(haltAddress, false)) return false;
    return Line(0x51) && Line(0x50);
}

bool TornikHost::WriteRegister(uint16_t cell, uint8_t value)
{
    if (!MayAccess()) return false;
    // Sends the value, then the cell's low byte, both with command 17, then command 18 with 0x40
    // and address bits 8 to 11. Example: cell 0x1A5 sends 0xA5 and 0x41.
    return Line(0x71) && Write(17, value) && Write(17, uint8_t(cell)) &&
           Write(18, uint8_t(0x40 | ((cell >> 8) & 0x0F))) && Status() && Line(0x71);
}

std::optional<uint8_t> TornikHost::ReadCell(uint16_t cell)
{
    if (!Write(17, uint8_t(cell)) || !Write(18, uint8_t(0x20 | ((cell >> 8) & 0x0F)))) return std::nullopt;
    return Read(20);
}

std::optional<std::vector<uint8_t>> TornikHost::Capture(std::size_t bytes)
{
    if (!Write(18, 0x80)) return std::nullopt;
    std::vector<uint8_t> state;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto b = Read(20);
        if (!b) return std::nullopt;
        state.push_back(*b);
    }
    return state;
}

// ---- Serial programming ------------------------------------------------------------------------

bool TornikHost::EnterProgramming()
{
    if (!Line(0x51) || !Line(0x81) || !Line(0x61)) return false;
    const auto s = Status();
    return s && !(*s & kOvercurrent) && (*s & kProgramming);
}

bool TornikHost::LoadWord(uint16_t word)
{
    // Splits a 14-bit word into its high seven bits and its low seven bits shifted left by one;
    // 0x3FFF sends 0x7F and then 0xFE.
    return Write(17, uint8_t((word >> 7) & 0x7F)) && Write(17, uint8_t((word * 2) & 0xFF));
}

bool TornikHost::ProgramWord(uint16_t word, uint8_t loadCommand, bool pulse)
{
    return LoadWord(word) && Write(16, loadCommand) && Write(16, 24) && (!pulse || Write(28, 4));
}

std::optional<uint16_t> TornikHost::ReadWord(uint8_t readCommand)
{
    if (!Write(16, readCommand)) return std::nullopt;
    const auto high = Read(20);
    const auto low = Read(20);
    if (!high || !low) return std::nullopt;
    return uint16_t((*high << 8) | *low);
}

bool TornikHost::ChipErase()
{
    // Load configuration, up to the configuration word, bulk erase setup 1 and 2, begin
    // erase/programming with its pulse, setup 1 and 2 again; then programming mode again at 0.
    if (!LoadWord(0x3FFF) || !Write(16, 0x80)) return false;
    for (int i = 0; i < 7; ++i) {
        if (!Write(16, 6)) return false;
    }
    return Write(16, 1) && Write(16, 7) && Write(16, 8) && Write(28, 4) && Write(16, 1) && Write(16, 7) &&
           Line(0x60) && Line(0x61);
}

bool TornikHost::ProgramMemory(const std::vector<uint16_t>& words)
{
    for (uint16_t w : words) {
        // Blank 0x3FFF words are not programmed, but command 16 with 6 still advances the address,
        // so later words land in place.
        if (w != 0x3FFF && !ProgramWord(w, 0x82)) return false;
        if (!Write(16, 6)) return false;
    }
    return true;
}

bool TornikHost::ProgramEeprom(const std::vector<uint8_t>& bytes)
{
    for (uint8_t b : bytes) {
        if (b != 0xFF && !ProgramWord(b, 0x83)) return false;
        if (!Write(16, 6)) return false;
    }
    return true;
}

bool TornikHost::ProgramConfiguration(const std::array<uint16_t, 8>& words)
{
    if (!LoadWord(0x3FFF) || !Write(16, 0x80)) return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only words 0 to 4 and 7 are written; words 5 and 6 are only stepped over.
        const bool writable = i <= 4 || i == 7;
        if (writable && words[i] != 0x3FFF && !ProgramWord(words[i], 0x82)) return false;
        if (!Write(16, 6)) return false;
    }
    return true;
}

bool TornikHost::LeaveProgramming()
{
    return Line(0x60) && Line(0x80) && Line(0x50);
}

bool TornikHost::ProgramDevice(const DeviceImage& image)
{
    return EnterProgramming() && ChipErase() && ProgramMemory(image.program) && ProgramEeprom(image.eeprom) &&
           ProgramConfiguration(image.config) && LeaveProgramming();
}

// Does not enter programming mode itself. It reads the eight configuration words with command 4,
// advancing after each; word 6 carries the device ID with its revision in the low five bits.
std::optional<std::array<uint16_t, 8>> TornikHost::ReadConfiguration()
{
    std::array<uint16_t, 8> words{};
    if (!LoadWord(0x3FFF) || !Write(16, 0x80)) return std::nullopt;
    for (auto& w : words) {
        const auto word = ReadWord(4);
        if (!word || !Write(16, 6)) return std::nullopt;
        w = *word;
    }
    return words;
}

std::optional<DeviceImage> TornikHost::ReadDevice(std::size_t programWords, std::size_t eepromBytes)
{
    DeviceImage image;
    if (!EnterProgramming()) return std::nullopt;
    for (std::size_t a = 0; a < programWords; ++a) {
        const auto word = ReadWord(4);
        if (!word || !Write(16, 6)) return std::nullopt;
        image.program.push_back(*word);
    }
    // Programming mode again: the address counter starts at 0 for the EEPROM.
    if (!Line(0x60) || !Line(0x61)) return std::nullopt;
    for (std::size_t a = 0; a < eepromBytes; ++a) {
        const auto word = ReadWord(5);
        if (!word || !Write(16, 6)) return std::nullopt;
        image.eeprom.push_back(uint8_t(*word));
    }
    const auto config = ReadConfiguration();
    if (!config || !LeaveProgramming()) return std::nullopt;
    image.config = *config;
    return image;
}

}  // namespace tktest
