/*
 * Simulates the chip's serial programming state machine. SetPins finds -MCLR rising and clock
 * edges, Falling shifts in six-bit commands and 16-cycle data words, Execute acts on each command,
 * and Rising drives read bits. All commands share the address counter, data latch and phase, so a
 * Load must come before a Begin Programming to write that word.
 */
#include "sim/vx/ProgrammingKitTarget.h"

namespace zepa::sim {

namespace {
constexpr int kCommandBits = 6;
constexpr int kDataCycles = 16;
constexpr uint16_t kProgramSpaceMask = 0x1FFF;
}  // namespace

ProgrammingKitTarget::ProgrammingKitTarget()
{
    program_.fill(kBlank);
    eeprom_.fill(0xFF);
    config_.fill(kBlank);
    // The ID sits at index 6 of config_, which both BulkErase and Program skip, so it survives
    // every erase and write.
    config_[kDeviceIdAddress - kConfigBase] = kDeviceId;
}

uint16_t ProgrammingKitTarget::ConfigArea(uint16_t address) const
{
    if (address < kConfigBase || address > kConfigWordAddress) return kBlank;
    return config_[address - kConfigBase];
}

bool ProgrammingKitTarget::Drives(bool& level) const
{
    level = driveLevel_;
    return programming_ && driving_;
}

void ProgrammingKitTarget::SetPins(bool vdd, bool vpp, bool clock, bool data)
{
    const bool wasVpp = vpp_;
    const bool wasClock = clock_;
    vdd_ = vdd;
    vpp_ = vpp;
    data_ = data;
    clock_ = clock;

    if (!vdd_ || !vpp_) {
        // Leaving programming mode (or losing the supply) resets the interface.
        programming_ = false;
        driving_ = false;
        return;
    }
    // Vpp has just risen, so the new clock and data levels decide entry. All shift state restarts
    // so that no partial command carries over.
    if (!wasVpp) {
        // Programming mode is entered only with RB6 and RB7 held low as -MCLR rises.
        programming_ = !clock && !data;
        address_ = 0;
        phase_ = Phase::Command;
        bits_ = 0;
        shift_ = 0;
        setup_ = 0;
        driving_ = false;
        return;
    }
    if (!programming_) return;
    // Edges come from comparing with the previous clock level, so repeating the same levels does
    // nothing.
    if (clock && !wasClock) Rising();
    if (!clock && wasClock) Falling(data);
}

void ProgrammingKitTarget::Rising()
{
    if (phase_ != Phase::ReadData) return;
    // Rising edge n (1-based): 1 is the start bit, 2..15 put data bit n-2 on RB7, 16 releases it.
    const int edge = bits_ + 1;
    if (edge >= 2 && edge <= 15) {
        driving_ = true;
        driveLevel_ = (readWord_ >> (edge - 2)) & 1;
    } else {
        driving_ = false;
    }
}

void ProgrammingKitTarget::Falling(bool data)
{
    switch (phase_) {
    case Phase::Command:
        // Bits arrive least significant first: for example, levels 0,1,0,0,0,0 on six falling
        // edges give command 2, Load Program Data.
        shift_ = uint16_t(shift_ | (uint16_t(data) << bits_));
        if (++bits_ == kCommandBits) {
            const uint8_t command = uint8_t(shift_);
            bits_ = 0;
            shift_ = 0;
            Execute(command);
        }
        break;
    case Phase::LoadData:
        shift_ = uint16_t(shift_ | (uint16_t(data) << bits_));
        if (++bits_ == kDataCycles) {
            // Bit 0 is the start bit and bit 15 the stop bit, so shifting right by one and masking
            // to 14 bits keeps just the data. For EEPROM only the low byte is used later.
            latch_ = uint16_t((shift_ >> 1) & kBlank);
            // The counter moves to 0x2000 each time a Load Configuration word completes.
            if (pendingCommand_ == LoadConfiguration) address_ = kConfigBase;
            latchIsEeprom_ = pendingCommand_ == LoadEepromData;
            phase_ = Phase::Command;
            bits_ = 0;
            shift_ = 0;
        }
        break;
    case Phase::ReadData:
        // The read takes the same 16 cycles; Rising puts the bits out, so only the count matters
        // here.
        if (++bits_ == kDataCycles) {
            driving_ = false;
            phase_ = Phase::Command;
            bits_ = 0;
            shift_ = 0;
        }
        break;
    }
}

uint16_t ProgrammingKitTarget::ReadWord(bool eeprom) const
{
    if (eeprom) return eeprom_[address_ % kEepromBytes];
    if (address_ >= kConfigBase) return ConfigArea(address_);
    return program_[address_ % kProgramWords];
}

void ProgrammingKitTarget::Execute(uint8_t command)
{
    // Any next command consumes setup_, so the erase counts only when commands 1, 7 and 8 come
    // back to back.
    const uint8_t setup = setup_;
    setup_ = 0;
    switch (command) {
    case LoadConfiguration:
    case LoadProgramData:
    case LoadEepromData:
        pendingCommand_ = command;
        phase_ = Phase::LoadData;
        break;
    case ReadProgramData:
    case ReadEepromData:
        readWord_ = ReadWord(command == ReadEepromData);
        phase_ = Phase::ReadData;
        break;
    case IncrementAddress:
        // From configuration space, 0x3FFF wraps to 0x2000, not into program space; in program
        // space, 0x1FFF wraps to 0.
        if (address_ >= kConfigBase)
            address_ = uint16_t(kConfigBase | ((address_ + 1) & kProgramSpaceMask));
        else
            address_ = uint16_t((address_ + 1) & kProgramSpaceMask);
        break;
    case BulkEraseSetup1:
        setup_ = 1;
        break;
    case BulkEraseSetup2:
        setup_ = setup == 1 ? 2 : 0;
        break;
    case BeginEraseProgramming:
        if (setup == 2) {
            // Setup 1, setup 2, begin: the chip erase that also clears code protection.
            BulkErase(true, true, true);
        } else {
            Program(true);
        }
        break;
    case BeginProgrammingOnly:
        Program(false);
        break;
    case BulkEraseProgram:
        // Program bulk erase also clears the configuration words only when the counter is in
        // configuration space.
        BulkErase(true, false, address_ >= kConfigBase);
        break;
    case BulkEraseEeprom:
        BulkErase(false, true, false);
        break;
    default:
        break;  // commands this chip does not know are ignored
    }
}

void ProgrammingKitTarget::Program(bool erase)
{
    // Without the erase, flash cells can only go from 1 to 0.
    if (latchIsEeprom_) {
        uint8_t& cell = eeprom_[address_ % kEepromBytes];
        const uint8_t value = uint8_t(latch_);
        cell = erase ? value : uint8_t(cell & value);
        return;
    }
    uint16_t* cell = nullptr;
    if (address_ >= kConfigBase) {
        const uint16_t index = uint16_t(address_ - kConfigBase);
        // The device ID and the reserved words cannot be written.
        if (index > 7 || index == 4 || index == 5 || index == 6) return;
        cell = &config_[index];
    } else {
        cell = &program_[address_ % kProgramWords];
    }
    *cell = erase ? latch_ : uint16_t(*cell & latch_);
}

void ProgrammingKitTarget::BulkErase(bool program, bool eeprom, bool config)
{
    if (program) program_.fill(kBlank);
    if (eeprom) eeprom_.fill(0xFF);
    if (config) {
        for (uint16_t i = 0; i < 8; ++i) {
            if (i != kDeviceIdAddress - kConfigBase) config_[i] = kBlank;
        }
    }
}

}  // namespace zepa::sim

