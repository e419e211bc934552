#pragma once
// The PIC16F84A in the socket of the training board, as its serial programming interface sees it:
// RB6 clock, RB7 data, -MCLR raised to the programming voltage while RB6 and RB7 are low enters
// programming mode with the address counter at 0. Commands are 6 bits and data words 16 clock
// cycles (start bit, 14 data bits, stop bit), all least significant bit first, taken at the falling
// clock edge; read data is driven from the second to the fifteenth rising edge.

#include <array>
#include <cstdint>

namespace zepa::sim {

class ProgrammingKitTarget {
public:
    static constexpr uint16_t kProgramWords = 1024;
    static constexpr uint16_t kEepromBytes = 64;
    static constexpr uint16_t kConfigBase = 0x2000;
    static constexpr uint16_t kConfigWordAddress = 0x2007;
    static constexpr uint16_t kDeviceIdAddress = 0x2006;
    static constexpr uint16_t kDeviceId = 0x0560;  // PIC16F84A, revision 0
    static constexpr uint16_t kBlank = 0x3FFF;

    // Serial programming commands.
    enum Command : uint8_t {
        LoadConfiguration = 0,
        BulkEraseSetup1 = 1,
        LoadProgramData = 2,
        LoadEepromData = 3,
        ReadProgramData = 4,
        ReadEepromData = 5,
        IncrementAddress = 6,
        BulkEraseSetup2 = 7,
        BeginEraseProgramming = 8,
        BulkEraseProgram = 9,
        BulkEraseEeprom = 11,
        BeginProgrammingOnly = 24,
    };

    ProgrammingKitTarget();

    // Pin levels as the kit drives them. `data` is the level on RB7 when the target does not drive it.
    void SetPins(bool vdd, bool vpp, bool clock, bool data);

    // True while the target drives RB7 (during a read), with the level in `level`.
    bool Drives(bool& level) const;

    bool InProgrammingMode() const { return programming_; }

    // Memory contents, for inspection and for tests.
    uint16_t ProgramWord(uint16_t address) const { return program_[address % kProgramWords]; }
    uint8_t Eeprom(uint16_t address) const { return eeprom_[address % kEepromBytes]; }
    uint16_t ConfigWord() const { return config_[7]; }
    uint16_t ConfigArea(uint16_t address) const;  // 0x2000..0x2007
    void SetProgramWord(uint16_t address, uint16_t word) { program_[address % kProgramWords] = word & kBlank; }

private:
    enum class Phase : uint8_t { Command, LoadData, ReadData };

    void Rising();
    void Falling(bool data);
    void Execute(uint8_t command);
    void Program(bool erase);
    void BulkErase(bool program, bool eeprom, bool config);
    uint16_t ReadWord(bool eeprom) const;

    std::array<uint16_t, kProgramWords> program_{};
    std::array<uint8_t, kEepromBytes> eeprom_{};
    std::array<uint16_t, 8> config_{};

    bool vdd_ = false;
    bool vpp_ = false;
    bool clock_ = false;
    bool data_ = false;

    bool programming_ = false;
    uint16_t address_ = 0;   // 0..0x1FFF program space, 0x2000.. configuration space
    uint16_t latch_ = kBlank;
    bool latchIsEeprom_ = false;
    uint8_t setup_ = 0;      // bulk erase setup commands seen: 1, then 7

    Phase phase_ = Phase::Command;
    int bits_ = 0;           // clock cycles of the current command or data word
    uint16_t shift_ = 0;
    uint8_t pendingCommand_ = 0;
    uint16_t readWord_ = 0;
    bool driving_ = false;
    bool driveLevel_ = false;
};

}  // namespace zepa::sim
