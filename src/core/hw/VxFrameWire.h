#pragma once
// The frames of the VX emulators' bit-serial protocol, as the operations above them use them. The
// parallel port carries them as bit cells (VxLptWire); the USB base unit carries the same frames in
// byte form. Bits go least significant first; results come back least significant first.

#include <cstdint>
#include <optional>
#include <vector>

namespace zepa {

// Control registers of the emulator (control-write frame, 6-bit address).
namespace VxControlRegister {
constexpr unsigned Run = 0;
constexpr unsigned Reset = 1;
constexpr unsigned ClearStopwatch = 2;
constexpr unsigned ClockLoad = 3;
constexpr unsigned TraceOff = 4;
constexpr unsigned Step = 8;
constexpr unsigned ClearBreak = 9;
constexpr unsigned WakeUp = 10;
constexpr unsigned ClearResetFlag = 11;
constexpr unsigned ClearTraceOverflow = 13;
constexpr unsigned ClockData = 16;
constexpr unsigned Oscillator = 17;
constexpr unsigned TriggerOut = 19;
constexpr unsigned Signature = 20;
constexpr unsigned BreakEnables = 24;
constexpr unsigned BreakAddress = 25;
constexpr unsigned PrescalerSequencer = 26;
constexpr unsigned ProgrammingKit = 27;
constexpr unsigned ProcessorSetup = 28;
constexpr unsigned EquipmentSetup = 29;
constexpr unsigned BreakValueMask = 30;
}  // namespace VxControlRegister

// Status registers (status-read frame, 5-bit address) and their widths.
namespace VxStatusRegister {
constexpr unsigned Equipment = 0;
constexpr unsigned Board = 1;
constexpr unsigned Cause = 2;
constexpr unsigned Fpga = 3;
constexpr unsigned Prescaler = 4;
constexpr unsigned StopwatchLow = 5;
constexpr unsigned StopwatchHigh = 6;
constexpr unsigned TracePointer = 7;
constexpr int EquipmentWidth = 9;
constexpr int BoardWidth = 8;
constexpr int CauseWidth = 8;
constexpr int FpgaWidth = 6;
constexpr int PrescalerWidth = 8;
constexpr int StopwatchWidth = 16;
constexpr int TracePointerWidth = 10;
}  // namespace VxStatusRegister

class VxFrameWire {
public:
    virtual ~VxFrameWire() = default;

    virtual void ControlWrite(unsigned reg, uint32_t value, int width) = 0;
    virtual uint32_t StatusRead(unsigned reg, int width) = 0;
    virtual void ProgramWrite(uint16_t address, uint16_t word, int addressBits) = 0;
    virtual uint16_t ProgramRead(uint16_t address, int addressBits) = 0;
    virtual uint16_t TraceRead(uint16_t address) = 0;
    // Debug address space; false / std::nullopt when the emulator did not answer.
    virtual bool DataWrite(uint16_t address, uint8_t value) = 0;
    virtual bool WordWrite(uint16_t address, uint16_t value) = 0;
    virtual std::optional<uint16_t> RdDebug(uint16_t address, int width) = 0;
    // Several debug reads in order, as RdDebug one after the other: stops at the first that is not
    // answered (its value is std::nullopt, and nothing after it is read). A wire may carry them in
    // fewer transfers.
    struct DebugRead {
        uint16_t address = 0;
        int width = 0;
    };
    virtual std::vector<std::optional<uint16_t>> RdDebugMany(const std::vector<DebugRead>& reads)
    {
        std::vector<std::optional<uint16_t>> values;
        for (const DebugRead& read : reads) {
            values.push_back(RdDebug(read.address, read.width));
            if (!values.back()) break;
        }
        return values;
    }

    // False once a transfer went unanswered, until the link is started again.
    virtual bool LinkOk() const = 0;
    virtual void RestartLink() = 0;
};

}  // namespace zepa
