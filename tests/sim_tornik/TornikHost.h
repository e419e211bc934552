#pragma once
// The PC side of the TORNIK link for the tests: the bit-banged byte exchange, the link reset and the
// command sequences of the in-circuit debugger driver, through port I/O only.

#include "core/platform/Clock.h"
#include "core/platform/PortIo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tktest {

constexpr uint32_t kBusyLimit = 299999;

// The 16F87x as the programming sequences see it.
struct DeviceImage {
    std::vector<uint16_t> program;         // blank 0x3FFF
    std::vector<uint8_t> eeprom;           // blank 0xFF
    std::array<uint16_t, 8> config{};      // 0x2000..0x2007
};

class TornikHost {
public:
    TornikHost(zepa::PortIo& port, zepa::Clock& clock, uint16_t base) : port_(port), clock_(clock), base_(base) {}

    // One byte out, one byte in; nullopt when the busy line did not drop within kBusyLimit reads.
    std::optional<uint8_t> Exchange(uint8_t out);
    // Status reads that found the programmer busy before the last exchange.
    uint32_t LastBusyReads() const { return lastBusyReads_; }

    void LinkReset();
    // Command 1 and three exchanges of 0: the four replies.
    std::optional<std::array<uint8_t, 4>> Identify();
    // A command that returns data: the command, then 0, whose reply is the data.
    std::optional<uint8_t> Read(uint8_t command);
    bool Write(uint8_t command, uint8_t argument);
    bool Line(uint8_t argument) { return Write(19, argument); }
    std::optional<uint8_t> Status() { return Read(23); }

    // FPGA: initialisation status, configuration stream of an HWX file, configured check.
    std::optional<uint8_t> FpgaInit() { return Read(4); }
    bool Configure(const std::vector<uint8_t>& hwx);
    bool FpgaConfigured();

    enum class Start { Ok, ExchangeFailed, FpgaNotConfigured, Verify1, Verify2, NoModule };
    // The FPGA-configured check and module start of the driver (also the link check of its poll).
    Start ModuleStart();

    // Run control as the driver does it.
    bool MayAccess();
    bool Halt();
    bool Run(uint16_t haltAddress) { return Go(haltAddress, false); }
    bool Step(uint16_t haltAddress) { return Go(haltAddress, true); }
    bool Reset(uint16_t haltAddress);
    bool WriteRegister(uint16_t cell, uint8_t value);
    std::optional<uint8_t> ReadCell(uint16_t cell);
    // Debug-state capture: `bytes` bytes of the read buffer.
    std::optional<std::vector<uint8_t>> Capture(std::size_t bytes);

    // Serial programming: preparation (false on overcurrent or when programming mode was not
    // entered), the chip erase, the three programming phases, the read-back and the end.
    bool EnterProgramming();
    bool ChipErase();
    bool ProgramMemory(const std::vector<uint16_t>& words);
    bool ProgramEeprom(const std::vector<uint8_t>& bytes);
    bool ProgramConfiguration(const std::array<uint16_t, 8>& words);
    bool LeaveProgramming();
    bool ProgramDevice(const DeviceImage& image);
    std::optional<DeviceImage> ReadDevice(std::size_t programWords, std::size_t eepromBytes);
    std::optional<std::array<uint16_t, 8>> ReadConfiguration();
    // One load, begin-programming-only cycle and (unless left out) the programming pulse.
    bool ProgramWord(uint16_t word, uint8_t loadCommand, bool pulse = true);
    bool LoadWord(uint16_t word);
    std::optional<uint16_t> ReadWord(uint8_t readCommand);

private:
    bool Go(uint16_t haltAddress, bool step);
    bool WriteHaltAddress(uint16_t haltAddress, bool step);

    zepa::PortIo& port_;
    zepa::Clock& clock_;
    uint16_t base_;
    uint8_t function_ = 0;
    uint32_t lastBusyReads_ = 0;
};

}  // namespace tktest
