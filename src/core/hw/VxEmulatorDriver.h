#pragma once
// The operations of the VX emulators over their frames: control lines, status, the option registers,
// signature, clock synthesizer, prescaler, program upload with read-back, temporary breaks, the debug
// state poll, stopwatch and trace. The parallel-port driver (HwVxLpt) and the USB driver carry the same
// frames, so both build on this class and add their own connection, FPGA steps and time-outs.

#include "core/hw/EquipmentContext.h"
#include "core/hw/EquipmentDriver.h"
#include "core/hw/VxFrameWire.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

class VxEmulatorDriver : public EquipmentDriver {
public:
    static constexpr uint32_t kTraceWords = 1024;
    static constexpr uint32_t kTraceOffDelayMs = 2;
    // Reads of the high stopwatch word before a flapping one is taken as it last read.
    static constexpr int kStopwatchAttempts = 16;

    VxEmulatorDriver(EquipmentContext& context, VxFrameWire& wire) : ctx_(context), wire_(wire) {}

    bool FpgaConfigured() override;
    bool LinkAlive() override;

    void Reset() override;
    void Run() override;
    void Halt() override;
    void SingleStep() override;
    bool PollHalted() override;
    void SetTraceCapture(bool on) override;
    void ClearBreak() override;
    void ClearStopwatch() override;
    void ClearResetFlag() override;
    void ClearTraceOverflow() override;
    void WakeUp() override;

    void SetClock() override;
    void ApplyRegisters28And29() override;
    void ApplyOptionWrites() override;
    void WriteConfigRegister27(uint8_t value) override;
    bool ReadProgrammingDataLine() override;
    void WriteSignature(uint16_t signature) override;
    uint16_t ReadSignature() override;

    void WriteW(uint8_t value) override;
    void WritePrescaler(uint8_t value) override;
    void WriteDataRegister(uint16_t address, uint8_t value) override;
    void WritePc(uint16_t pc) override;
    uint16_t ReadPc() override;
    int Upload() override;
    int UploadProgram() override;
    void RewriteProgramWord(uint16_t address) override;
    uint16_t SetTemporaryBreak(uint16_t address) override;
    void RemoveTemporaryBreak() override;
    bool TemporaryBreakPending() const override { return temporary_.pending; }
    uint16_t TemporaryBreakAddress() const override { return temporary_.address; }

    bool ReadDebugState() override;
    uint32_t ReadStopwatch() override;
    uint16_t ReadTracePointer() override;
    std::vector<uint16_t> ReadTraceMemory() override;

    // The emulator word of a program address: the instruction under the core's word mask, the
    // attribute byte (break and trace requests) above it.
    uint16_t EmulatorWord(uint16_t address) const;

protected:
    // Waits for the ready-for-a-step bit; false when it did not come.
    virtual bool WaitForStepReady();
    // Waits for the halted bit before a clock load; false when it did not come.
    virtual bool WaitForHalted();
    // A debug read that went unanswered.
    void ReportDebugTimeout(uint16_t address);
    // The poll's status registers (status, board flags, break cause, stack pointer, prescaler, trace
    // pointer) and the stopwatch, after the debug reads.
    void ReadStatusReadings();

    EquipmentContext& ctx_;
    VxFrameWire& wire_;

private:
    struct TemporaryBreak {
        bool pending = false;
        uint16_t address = 0;
        bool hadBreak = false;  // the address had a break request of its own
    };

    int AddressBits() const { return ctx_.processor.hwAddressBits; }
    void Pulse(unsigned reg);
    void Serial(unsigned reg, uint32_t value, int firstBit, int lastBit);

    TemporaryBreak temporary_;
};

}  // namespace zepa
