#pragma once
// A simulated VX Alpha or VX Beta emulator box, as it hangs on a parallel port.
//
// Before configuration the box is an FPGA waiting for its design (VxFpga); the presence loop-back
// of the cable works all the time. Once configured, the data lines carry bit-serial frames
// (VxSerialLink) that the box executes: control writes, status reads, program and trace memory,
// and the debug address space of the emulated processor (VxEmulation).
//
// Time: the box has no thread. Whenever the PC touches the port, the box first lets the target run
// for the time that passed on the Clock since the last access, either paced to the loaded clock
// (four clock periods per instruction cycle) or at a fixed fast rate. With a FakeClock a test
// decides exactly how much the target runs.

#include "core/platform/Clock.h"
#include "sim/lpt/LptDevice.h"
#include "sim/vx/ProgrammingKit.h"
#include "sim/vx/VxEmulation.h"
#include "sim/vx/VxFpga.h"
#include "sim/vx/VxRegisters.h"
#include "sim/vx/VxSerialLink.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zepa::sim {

enum class VxPacing : uint8_t {
    Paced,  // the target runs at the loaded clock: f / 4 instruction cycles per second
    Fast,   // the target runs fastCyclesPerMs instruction cycles per millisecond, whatever the clock
};

// Which data line the cable loops back to status bit 6.
enum class VxLoopback : uint8_t { None, Bit4, Bit5, Both };

struct VxBoxOptions {
    VxPacing pacing = VxPacing::Paced;
    uint32_t fastCyclesPerMs = 20000;
    // The most time one access catches up with; the target lags behind a host that stalls longer.
    uint32_t maxCatchUpMs = 500;
    // Status reads a handshake stays busy before it reports ready.
    int handshakeDelayReads = 1;
    // Default: bit 4 for VX Alpha, bit 5 for VX Beta.
    std::optional<VxLoopback> loopback;
};

class VxBox final : public LptDevice, private VxFrameHandler {
public:
    VxBox(VxModel model, zepa::Clock& clock, VxBoxOptions options = {});

    // ---- The parallel port side ----------------------------------------------------------------
    void DataWritten(uint8_t data) override;
    uint8_t StatusRead() override;

    // ---- Simulation controls -------------------------------------------------------------------
    VxModel Model() const { return model_; }
    // Switching the box off loses the FPGA configuration; while off the port reads as open.
    void SetPowered(bool on);
    bool Powered() const { return powered_; }
    void SetPacing(VxPacing pacing) { options_.pacing = pacing; }
    void SetLoopback(VxLoopback loopback) { loopback_ = loopback; }
    void SetHandshakeDelay(int reads) { link_.SetHandshakeDelay(reads); }
    // Catches up with the clock now (the port accesses do this themselves).
    void Advance();

    // Application side: board switch, -MCLR, supply, external break input.
    void SetBoardAtEmulator(bool atEmulator) { kit_.SetBoardAtEmulator(atEmulator); }
    void SetMcLrInput(bool low) { emulation_.SetMcLrInput(low); }
    void SetApplicationVdd(bool on) { emulation_.SetApplicationVdd(on); }
    void SetExternalBreakInput(bool level) { emulation_.SetExternalBreakInput(level); }

    // ---- Inspection ----------------------------------------------------------------------------
    const VxFpga& Fpga() const { return fpga_; }
    VxEmulation& Emulation() { return emulation_; }
    const VxEmulation& Emulation() const { return emulation_; }
    ProgrammingKit& Kit() { return kit_; }
    uint16_t Signature() const { return uint16_t(signature_.Value()); }
    const VxClockGenerator& ClockGenerator() const { return clockGen_; }
    uint32_t FramesOf(VxFrameKind kind) const { return frames_[size_t(kind)]; }
    uint32_t RejectedFrames() const { return link_.RejectedFrames(); }
    // Control and status register values as the frames see them.
    uint16_t ControlValue(unsigned reg) const { return control_[reg & 63]; }
    uint16_t StatusValue(unsigned reg);

private:
    VxFrameWidths Widths() const override;
    VxReply Execute(const VxFrame& frame) override;
    void Control(unsigned reg, uint16_t value);
    void StartDesign();

    VxModel model_;
    zepa::Clock& clock_;
    VxBoxOptions options_;
    VxLoopback loopback_;
    bool powered_ = true;

    uint8_t data_ = 0;
    VxFpga fpga_;
    uint32_t designGeneration_ = 0;
    bool linkFresh_ = false;
    VxSerialLink link_;
    VxEmulation emulation_;
    ProgrammingKit kit_;

    VxClockGenerator clockGen_;
    VxShiftRegister<16> signature_;
    VxShiftRegister<4> oscillator_;
    VxShiftRegister<16> trigger_;
    uint8_t sequencer_ = 0;
    std::array<uint16_t, 64> control_{};
    std::array<uint32_t, 10> frames_{};

    uint32_t lastTick_ = 0;
    uint64_t owed_ = 0;  // clock periods times milliseconds not yet turned into cycles
};

}  // namespace zepa::sim
