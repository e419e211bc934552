#pragma once
// The verbs every equipment driver answers. HwCtrl picks the driver of the project's kind from the
// equipment table (or the DEMO driver while hardware is off) and forwards each operation to it.
//
// The defaults do nothing and answer neutrally, which is what a driver does for an operation its
// equipment does not have; a driver overrides what its equipment offers.

#include "core/hw/TargetState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

// Results of the FPGA initialisation.
namespace FpgaInitResult {
constexpr int Ok = 0;
constexpr int Demo = 1;          // no hardware: nothing to initialise
constexpr int ProgramLow = 2;    // failed while the program line was set (DEMO follows)
constexpr int ProgramHigh = 3;   // failed after the program line was released (DEMO follows)
}  // namespace FpgaInitResult

// Results of the program upload.
namespace UploadResult {
constexpr int Ok = 0;
constexpr int CodeFailed = 1;
constexpr int EepromFailed = 2;
// The user chose not to have the target reprogrammed: nothing failed, and the driver has said so.
constexpr int Declined = 3;
}  // namespace UploadResult

class EquipmentDriver {
public:
    virtual ~EquipmentDriver() = default;

    // ---- Bringing the equipment up -------------------------------------------------------------
    // The console line of the connection check ("Hardware access: Checking / establishing
    // connection... " and the verdict). A failure has already switched to DEMO.
    virtual std::string ConnectionCheck() = 0;
    // FPGA initialisation (FpgaInitResult); std::nullopt when the equipment has no such step.
    virtual std::optional<int> FpgaInit() { return std::nullopt; }
    // What follows "FPGA initialization: " for a result.
    virtual std::string FpgaInitText(int result) const;
    virtual void ConfigBegin() {}
    virtual void ConfigByte(uint8_t /*byte*/) {}
    virtual void ConfigEnd() {}
    virtual void ConfigRecovery() {}
    virtual bool FpgaConfigured() { return true; }
    // Whether the equipment still answers (the poll's question); a broken transfer makes it false.
    virtual bool LinkAlive() { return FpgaConfigured(); }

    // ---- Run control ---------------------------------------------------------------------------
    virtual void Reset() {}
    virtual void Run() {}
    // Stops the target and removes a pending temporary break.
    virtual void Halt() {}
    virtual void SingleStep() {}
    virtual bool PollHalted() { return false; }
    virtual void SetTraceCapture(bool /*on*/) {}
    virtual void ClearBreak() {}
    virtual void ClearStopwatch() {}
    virtual void ClearResetFlag() {}
    virtual void ClearTraceOverflow() {}
    virtual void WakeUp() {}

    // ---- Settings ------------------------------------------------------------------------------
    // Loads the synthesizer with the project's clock (the target is halted).
    virtual void SetClock() {}
    virtual void ApplyRegisters28And29() {}
    // Oscillator, trigger out and the three event-break registers.
    virtual void ApplyOptionWrites() {}
    virtual void WriteConfigRegister27(uint8_t /*value*/) {}
    virtual bool ReadProgrammingDataLine() { return false; }
    virtual void WriteSignature(uint16_t /*signature*/) {}
    virtual uint16_t ReadSignature() { return 0; }

    // ---- Memories ------------------------------------------------------------------------------
    virtual void WriteW(uint8_t /*value*/) {}
    virtual void WritePrescaler(uint8_t /*value*/) {}
    virtual void WriteDataRegister(uint16_t /*address*/, uint8_t /*value*/) {}
    virtual void WritePc(uint16_t /*pc*/) {}
    virtual uint16_t ReadPc() { return 0; }
    // Program words with their break and trace requests, and the EEPROM (UploadResult).
    virtual int Upload() { return UploadResult::Ok; }
    // The program words with their break and trace requests and nothing else: the EEPROM keeps what the
    // target wrote (UploadResult: Ok or CodeFailed). Equipment without per-address requests has nothing
    // to load.
    virtual int UploadProgram() { return UploadResult::Ok; }
    // One program word again, after its break or trace request changed.
    virtual void RewriteProgramWord(uint16_t /*address*/) {}
    // Marks a run-to-address stop; returns the address.
    virtual uint16_t SetTemporaryBreak(uint16_t address) { return address; }
    virtual void RemoveTemporaryBreak() {}
    virtual bool TemporaryBreakPending() const { return false; }
    // Where the pending run-to-address stop is.
    virtual uint16_t TemporaryBreakAddress() const { return 0; }

    // ---- Reading the target --------------------------------------------------------------------
    // The complete debug state into the data memory image and the readings; false when a transfer went
    // unanswered on the way (what was read until then is kept).
    virtual bool ReadDebugState() { return true; }
    virtual uint32_t ReadStopwatch() { return 0; }
    virtual uint16_t ReadTracePointer() { return 0; }
    // The trace memory, oldest entry first; empty when the equipment has none.
    virtual std::vector<uint16_t> ReadTraceMemory() { return {}; }
    // The in-circuit debugger's flags; std::nullopt for equipment that reports a status register.
    virtual std::optional<IcdFlags> DebuggerFlags() const { return std::nullopt; }
};

}  // namespace zepa
