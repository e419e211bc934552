#pragma once
// The emulation side of the VX box: the simulated processor, the emulator's program memory with its
// break and trace bits, run control, breaks, the stopwatch, the trace memory and the options that the
// host loads into the option registers. The box (VxBox) turns frames into calls of this class.

#include "core/device/DeviceParams.h"
#include "sim/pic/PicCore.h"
#include "sim/vx/VxDesign.h"
#include "sim/vx/VxTraceMemory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zepa::sim {

class VxEmulation {
public:
    // The emulator's program memory holds 13-bit addresses whatever processor it emulates.
    static constexpr uint16_t kProgramRamWords = 8192;

    VxEmulation();

    // A freshly configured design: everything starts from power-up, with the design's first
    // processor until the equipment setup names another.
    void Start(const VxDesign* design);
    void Stop();  // the design is gone (FPGA erased)
    bool Active() const { return core_ != nullptr; }

    // ---- Option registers ----------------------------------------------------------------------
    void SetProcessorSetup(uint16_t word);
    void SetEquipmentSetup(uint16_t word);
    void SetOscillator(uint8_t nibble);
    void SetTrigger(uint16_t word);
    void SetBreakEnables(uint16_t word);
    void SetBreakAddress(uint16_t word);
    void SetBreakValueMask(uint16_t word);
    void SetClockHz(uint32_t hz);

    uint16_t ProcessorSetup() const { return setUpProc_; }
    uint16_t EquipmentSetup() const { return equip_; }
    uint8_t Oscillator() const { return oscillator_; }
    uint16_t Trigger() const { return trigger_; }
    const EventBreaks& Breaks() const { return breaks_; }
    uint32_t ClockHz() const { return clockHz_; }
    // The configuration word the emulated chip runs with, built from the options.
    uint16_t ConfigWord() const;

    int Processor() const { return descriptor_.index; }
    const ProcessorDescriptor& Descriptor() const { return descriptor_; }
    PicCore* Core() { return core_.get(); }
    const PicCore* Core() const { return core_.get(); }

    // ---- Memories ------------------------------------------------------------------------------
    // Emulator words: the instruction in the word mask, break and trace requests above it.
    void WriteProgram(uint16_t address, uint16_t word);
    uint16_t ReadProgram(uint16_t address) const;
    // Debug address space: registers, PC at 2, W, latches, hold, stack levels, EEPROM.
    uint16_t ReadDebug(uint16_t address) const;
    int DebugWidth(uint16_t address) const;
    void WriteDebug(uint16_t address, uint16_t value, bool word);

    // ---- Run control ---------------------------------------------------------------------------
    void SetRun(bool run);
    void SetResetHold(bool hold);   // control 1: 1 resets and holds, 0 releases
    void Step();
    void ClearBreak();
    void WakeUp();
    void ClearResetFlag() { resetFlag_ = false; brownOut_ = false; }
    void ClearStopwatch();
    void SetTraceCapture(bool on) { captureOn_ = on; }
    void ClearTraceOverflow() { trace_.ClearOverflow(); }
    uint8_t Prescaler() const;
    void IncrementPrescaler();

    // Runs the target for `cycles` instruction cycles of emulation time (nothing while halted).
    void RunFor(uint64_t cycles);

    bool Running() const { return run_ && !breakLatched_ && !resetHeld_ && !targetHeld_ && core_; }
    bool Halted() const { return !run_ || breakLatched_; }
    bool BreakLatched() const { return breakLatched_; }
    uint8_t BreakCause() const { return cause_; }
    bool Sleeping() const { return core_ && core_->Sleeping(); }
    // Set by resets the application caused (watchdog and wake-on-change resets of the target
    // included); also shown while it holds the target in reset.
    bool ResetFlag() const { return resetFlag_ || targetHeld_; }
    bool BrownOutFlag() const { return brownOut_; }
    uint64_t Stopwatch() const;  // cycles since the last clear (overflow when above 32 bits)
    int StackPointer() const { return core_ ? core_->StackPointer() & 7 : 0; }
    const VxTraceMemory& Trace() const { return trace_; }
    VxTraceMemory& Trace() { return trace_; }

    // ---- Signals of the application side -------------------------------------------------------
    void SetExternalBreakInput(bool level);
    bool ExternalBreakInput() const { return externalBreak_; }
    // -MCLR pulled low by the application: resets the target when the -MCLR reset option is on
    // and -MCLR is not an I/O pin.
    void SetMcLrInput(bool low);
    bool McLrLow() const { return mclrLow_; }
    // Application supply: with the Vdd reset option, its loss holds the target in reset and its
    // return resets it (a brown-out reset when brown-out reset is enabled).
    void SetApplicationVdd(bool on);
    bool ApplicationVdd() const { return vappOn_; }
    uint32_t TriggerPulses() const { return triggerPulses_; }

private:
    void SelectProcessor(int requested);
    bool WantsBigRam(int index) const;
    bool HasBigRam() const;
    void CreateCore(int index);
    void ApplyOptions();
    void LatchBreak(uint8_t cause);
    bool TriggerEnabled() const { return (trigger_ & 0x8000) != 0; }
    uint16_t TriggerAddress() const;
    void FireTrigger();
    bool RunChunk(uint64_t budget);
    bool StepOnce();
    void OnTrace(const TraceRecord& record);
    void TargetReset(ResetKind kind);
    void OnCoreReset(ResetCause cause);
    uint16_t ProgramMask() const { return descriptor_.programTop; }

    const VxDesign* design_ = nullptr;
    ProcessorDescriptor descriptor_;
    std::unique_ptr<PicCore> core_;
    std::vector<uint16_t> program_;

    uint16_t setUpProc_ = 0;
    uint16_t equip_ = 0;
    uint8_t oscillator_ = 0;
    uint16_t trigger_ = 0;
    EventBreaks breaks_;
    uint32_t clockHz_ = 4000000;

    bool run_ = false;
    bool resetHeld_ = false;
    bool targetHeld_ = false;     // held in reset by -MCLR or a missing supply
    bool breakLatched_ = false;
    uint8_t cause_ = 0;
    bool resetFlag_ = false;
    bool inTargetReset_ = false;
    bool brownOut_ = false;
    bool externalBreak_ = false;
    bool mclrLow_ = false;
    bool vappOn_ = true;

    uint64_t stopwatchOffset_ = 0;  // stopwatch = core cycles + offset (mod 2^64)
    int64_t credit_ = 0;            // cycles the target may still run in this time slice

    VxTraceMemory trace_;
    bool captureOn_ = true;
    bool markerPending_ = true;
    bool passBreak_ = true;          // the next run may pass a code break at its first address
    bool triggerInstruction_ = false;
    uint32_t triggerPulses_ = 0;
};

}  // namespace zepa::sim
