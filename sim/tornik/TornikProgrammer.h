#pragma once
// The TORNIK programmer with an XICD-TK module on a parallel port, and the in-circuit 16F87x
// target behind it. The PC exchanges bytes with the programmer bit by bit: data line 0 carries the
// inverted bit, a low pulse on data line 1 clocks it (the programmer takes it at the rising edge),
// data line 2 low holds the link in reset; status bit 5 returns the programmer's bit inverted and
// status bit 6 is the busy line. After each byte the programmer is busy for a few status reads
// (longer while the module works), and for a while on the clock after a link reset; clock edges
// while it is busy are lost.
//
// The programmer has no thread of its own: every port access first lets the target run for the
// time that passed on the Clock (its instruction rate is the target clock / 4, at most
// `maxCatchUpMs` per access).

#include "core/platform/Clock.h"
#include "core/device/ProcessorIndexes.h"
#include "sim/lpt/LptDevice.h"
#include "sim/tornik/IcdTarget.h"
#include "sim/tornik/TornikFirmware.h"
#include "sim/tornik/XicdTkModule.h"

#include <cstdint>

namespace zepa::sim {

struct TornikOptions {
    int processorIndex = Proc::PIC16F877;  // the chip on the target board
    uint8_t deviceRevision = 0x06;         // revision bits of its device ID
    uint32_t targetClockHz = 4000000;
    uint32_t bootMs = 100;                 // busy after the link leaves reset
    uint32_t busyReadsPerByte = 5;         // after every byte: the last bit's read, three delay reads, one wait
    uint32_t cyclesPerBusyRead = 256;      // module work (target cycles) per further busy read
    uint32_t maxBusyReads = 50000;
    uint32_t maxCatchUpMs = 500;
    ExecutiveLink::Timing linkTiming;
};

// Simulation switches for the faults the PC must cope with.
struct TornikFaults {
    bool targetPowerOff = false;  // the target board has no supply
    bool wrongDeviceId = false;   // another chip sits on the board (a 16F876 instead of a 16F877)
    bool busyStuck = false;       // the busy line stays at 1
    bool noModule = false;        // no XICD-TK module plugged into the programmer
    bool overcurrent = false;     // a short on the module's outputs (device inserted wrongly)
};

class TornikProgrammer final : public LptDevice {
public:
    explicit TornikProgrammer(zepa::Clock& clock, TornikOptions options = {});
    TornikProgrammer(const TornikProgrammer&) = delete;
    TornikProgrammer& operator=(const TornikProgrammer&) = delete;

    void DataWritten(uint8_t data) override;
    uint8_t StatusRead() override;

    void SetFaults(const TornikFaults& faults);
    const TornikFaults& Faults() const { return faults_; }
    // The application holds the target's -MCLR low (a reset button on the target board).
    void SetApplicationReset(bool held);

    IcdTarget& Target() { return target_; }
    const XicdTkModule& Module() const { return module_; }
    bool FpgaConfigured() const { return firmware_.FpgaConfigured(); }
    bool Busy();

private:
    void CatchUp();
    void ByteDone(uint8_t byte);

    zepa::Clock& clock_;
    TornikOptions options_;
    TornikFaults faults_;
    uint16_t deviceId_ = 0;
    IcdTarget target_;
    XicdTkModule module_;
    TornikFirmware firmware_;

    // Bit-level link.
    uint8_t lines_ = 0;
    bool linkHeld_ = true;
    bool booting_ = false;
    uint32_t bootStart_ = 0;
    uint32_t busyReads_ = 0;
    int bits_ = 0;
    uint8_t shift_ = 0;
    uint8_t reply_ = 0;
    bool outBit_ = false;

    uint32_t lastTick_ = 0;
    uint64_t cycleRemainder_ = 0;
};

}  // namespace zepa::sim
