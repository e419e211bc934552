#pragma once
// The target board of the in-circuit debugger: a 16F87x running on the PIC simulator, with its
// supply and -MCLR, the configuration memory (user IDs, debug vector, device ID, configuration word),
// the serial programming interface and the chip's debug logic (breakpoint, debug vector entry).
//
// The chip halts by taking the debug vector: the word at 0x2004 must be a GOTO into the debug
// executive, taken with the top page selected, and the configuration word's DEBUG bit must be 0.
// Taking it pushes the halted program's address and holds interrupts and the watchdog off until the
// executive has returned to the program.

#include "core/device/DeviceParams.h"
#include "sim/pic/PicCore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zepa::sim {

class IcdTarget {
public:
    static constexpr uint16_t kConfigBase = 0x2000;
    static constexpr int kConfigWords = 8;
    static constexpr int kDebugVectorIndex = 4;  // 0x2004
    static constexpr int kDeviceIdIndex = 6;     // 0x2006
    static constexpr int kConfigWordIndex = 7;   // 0x2007
    static constexpr uint16_t kDebugBit = 0x0800;
    static constexpr uint16_t kBlankWord = 0x3FFF;
    static constexpr uint16_t kExecutiveSize = 0x100;

    // Serial programming commands of the 16F87x.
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
        BeginProgrammingOnly = 24,
    };

    enum class State : uint8_t {
        Off,          // no supply
        Reset,        // -MCLR held low (or at the programming voltage without programming mode)
        Programming,  // serial programming mode
        Running,      // executing the program
        Debug,        // took the debug vector; executing the debug executive
    };

    // A 16F87x row of the processor table that the simulator has a model for (16F877, 16F877A).
    // The device ID word is the row's ID with `revision` in the revision bits.
    IcdTarget(int processorIndex, uint32_t clockHz, uint8_t revision);

    PicCore& Core() { return *core_; }
    const PicCore& Core() const { return *core_; }
    const ProcessorDescriptor& Descriptor() const { return descriptor_; }
    uint16_t ExecutiveBase() const { return uint16_t(descriptor_.icdAreaStart); }
    uint16_t PortB() const { return uint16_t(portB_); }

    // ---- The board ------------------------------------------------------------------------------
    void SetPowered(bool on);
    bool Powered() const { return powered_; }
    void SetApplicationReset(bool held);  // the application pulls -MCLR low
    void SetModuleReset(bool held);       // the debugger pulls -MCLR low
    void SetVpp(bool on);                 // the programming voltage on -MCLR
    State GetState() const { return state_; }
    // Set by resets the application causes (supply returning, its -MCLR); the debugger's are not.
    bool ResetFlag() const { return resetFlag_; }
    void ClearResetFlag() { resetFlag_ = false; }
    // How often the chip left reset and started at the reset vector.
    uint32_t Starts() const { return starts_; }

    // ---- Memories -------------------------------------------------------------------------------
    uint16_t ConfigArea(int index) const { return config_[size_t(index) & 7]; }
    // Sets a configuration-memory word directly (board set-up and tests), the device ID included.
    void SetConfigArea(int index, uint16_t word);
    uint16_t DeviceIdWord() const { return config_[kDeviceIdIndex]; }

    // ---- Serial programming (State::Programming) -------------------------------------------------
    // One command; `data` is the 14-bit word of a load command. Read commands return the word read.
    // Commands 8 and 24 begin a programming cycle that EndCycle completes; any other command
    // before that aborts it.
    std::optional<uint16_t> Icsp(uint8_t command, uint16_t data);
    void EndCycle();
    uint16_t IcspAddress() const { return address_; }

    // ---- Debug logic ----------------------------------------------------------------------------
    // DEBUG bit 0 and a GOTO at the debug vector.
    bool DebugLogicEnabled() const;
    // Makes the running chip take the debug vector. False (nothing happens) when the debug logic
    // is off, the chip does not run or it sleeps.
    bool EnterDebug();
    uint16_t HaltPc() const { return haltPc_; }
    bool InExecutive() const;
    // Steps the executive's return to the program: true once the PC is outside the executive.
    bool FinishReturn(int maxInstructions);
    // The executive returned: interrupts as the program had them; the chip runs the program.
    void LeaveDebug();
    // Interrupt enable of the program while the debug logic holds interrupts off.
    bool SavedGie() const { return savedGie_; }
    void SetSavedGie(bool on) { savedGie_ = on; }
    void ArmBreakpoint(uint16_t address);
    void DisarmBreakpoint();
    // One instruction of the program (after LeaveDebug).
    void StepProgram();
    // Lets the chip run for `cycles` instruction cycles. True when the armed breakpoint stopped it
    // (the PC then holds the breakpoint address; the instruction there has not run).
    bool Advance(uint64_t cycles);

private:
    bool HeldInReset() const { return appReset_ || moduleReset_ || vpp_; }
    void UpdateState();
    void Start();
    bool CodeProtected() const;
    bool DataProtected() const;
    uint16_t ReadWord() const;
    void WriteConfig(int index, uint16_t word);
    void HoldWatchdog(bool hold);
    // Runs one instruction word as if it stood just before the PC (so that it ends at the PC).
    void ExecuteBeforePc(uint16_t word);

    ProcessorDescriptor descriptor_;
    std::unique_ptr<PicCore> core_;
    int portB_ = 1;
    uint16_t pcMask_ = 0;
    std::array<uint16_t, kConfigWords> config_{};

    bool powered_ = true;
    bool appReset_ = false;
    bool moduleReset_ = false;
    bool vpp_ = false;
    bool resetFlag_ = false;
    uint32_t starts_ = 0;
    State state_ = State::Off;

    // Serial programming.
    enum class Cycle : uint8_t { None, Write, EraseWrite, ChipErase };
    uint16_t address_ = 0;
    uint16_t latch_ = kBlankWord;
    bool latchIsEeprom_ = false;
    uint8_t setup_ = 0;
    Cycle cycle_ = Cycle::None;

    // Debug logic.
    uint16_t haltPc_ = 0;
    bool savedGie_ = false;
    bool breakArmed_ = false;
    uint16_t breakAddress_ = 0;
    bool resumed_ = false;  // no instruction ran since the program was resumed
};

}  // namespace zepa::sim
