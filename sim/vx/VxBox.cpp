/*
 * Implements the simulated emulator box on the port. DataWritten feeds the FPGA and, once a design
 * runs, the serial link, whose complete frames come back through Execute. StatusRead builds the
 * status byte from the link or FPGA line plus the loop-back. Every port access first calls
 * Advance, which runs the emulation for the clock time elapsed since the last access. A change in
 * the FPGA's design generation restarts all design state through StartDesign.
 */
#include "sim/vx/VxBox.h"

#include <algorithm>

namespace zepa::sim {

namespace {

// Status lines of the port: bits 0-4 float high, BUSY (bit 7) reads 0.
constexpr uint8_t kStatusIdle = 0x1F;
constexpr uint8_t kStatusSerial = 0x20;
constexpr uint8_t kStatusLoopback = 0x40;
constexpr uint8_t kLoopBit4 = 0x10;
constexpr uint8_t kLoopBit5 = 0x20;
// Clock periods per instruction cycle, times the milliseconds in a second.
constexpr uint64_t kPeriodsPerCycleMs = 4 * 1000;

// This is a free function so that its address can go into VxFrameWidths::controlWidth.
int ControlWidth(unsigned reg) { return VxControl::Width(reg); }

}  // namespace

VxBox::VxBox(VxModel model, zepa::Clock& clock, VxBoxOptions options)
    : model_(model),
      clock_(clock),
      options_(options),
      loopback_(options.loopback.value_or(model == VxModel::Alpha ? VxLoopback::Bit4 : VxLoopback::Bit5)),
      fpga_(model),
      link_(*this)
{
    link_.SetHandshakeDelay(options_.handshakeDelayReads);
    // Starting the interval here keeps the first access from running the target for the clock's
    // whole uptime.
    lastTick_ = clock_.TickCount();
}

void VxBox::SetPowered(bool on)
{
    // Repeated calls with the same state do nothing. Either change resets the FPGA through
    // PowerUp, stops emulation and clears the kit register.
    if (on == powered_) return;
    powered_ = on;
    fpga_.PowerUp();
    emulation_.Stop();
    kit_.Write(0);
    designGeneration_ = fpga_.Generation();
    lastTick_ = clock_.TickCount();
}

void VxBox::Advance()
{
    const uint32_t now = clock_.TickCount();
    // Unsigned subtraction keeps the interval right across a tick-count wraparound, and the min
    // caps one catch-up at maxCatchUpMs.
    const uint32_t elapsed = std::min(now - lastTick_, options_.maxCatchUpMs);
    lastTick_ = now;
    if (!emulation_.Running()) {
        // Time spent stopped is dropped, not banked for later.
        owed_ = 0;
        return;
    }
    uint64_t cycles = 0;
    if (options_.pacing == VxPacing::Fast) {
        cycles = uint64_t(elapsed) * options_.fastCyclesPerMs;
    } else {
        // Paced mode accumulates Hz times ms and turns each 4000 into one instruction cycle,
        // keeping the remainder. For example, 4 MHz for 1 ms gives 4,000,000 / 4000 = 1000 cycles
        // with nothing left over.
        owed_ += uint64_t(elapsed) * emulation_.ClockHz();
        cycles = owed_ / kPeriodsPerCycleMs;
        owed_ %= kPeriodsPerCycleMs;
    }
    if (cycles) emulation_.RunFor(cycles);
}

void VxBox::DataWritten(uint8_t data)
{
    if (!powered_) return;
    Advance();
    data_ = data;
    // Sampled before the write, so that a write which drops the configuration can be told apart.
    const bool wasConfigured = fpga_.Configured();
    const bool toDesign = fpga_.DataWritten(data);
    // A changed generation means the FPGA holds a different design; the byte that caused it is not
    // passed to the link.
    if (fpga_.Generation() != designGeneration_) {
        designGeneration_ = fpga_.Generation();
        StartDesign();
        return;
    }
    // Losing the configuration halts the emulation and releases the kit pins.
    if (wasConfigured && !fpga_.Configured()) {
        emulation_.Stop();
        kit_.Write(0);
        return;
    }
    if (!toDesign) return;
    if (linkFresh_) {
        // The first levels the design sees are where it starts from, not an edge.
        link_.Reset(data);
        linkFresh_ = false;
        return;
    }
    link_.DataWritten(data);
}

void VxBox::StartDesign()
{
    // Everything the design owns starts from zero, and the emulation clock comes from the fresh
    // default generator.
    clockGen_ = VxClockGenerator{};
    signature_.Clear();
    oscillator_.Clear();
    trigger_.Clear();
    sequencer_ = 0;
    control_.fill(0);
    frames_.fill(0);
    kit_.Write(0);
    emulation_.Start(fpga_.Design());
    emulation_.SetClockHz(clockGen_.FrequencyHz());
    // Makes the next design-bound byte a reset level for the link rather than an edge.
    linkFresh_ = true;
    owed_ = 0;
}

uint8_t VxBox::StatusRead()
{
    // A powered-off box reads as an open port and runs nothing.
    if (!powered_) return kLptStatusOpen;
    Advance();
    uint8_t status = kStatusIdle;
    // Before configuration the serial status bit shows the FPGA's init line; afterwards it shows
    // the link's status.
    const bool serial = fpga_.Configured() ? link_.StatusLine() : fpga_.InitLine();
    if (serial) status |= kStatusSerial;
    bool loop = true;  // an open loop-back input floats high
    switch (loopback_) {
    case VxLoopback::Bit4: loop = data_ & kLoopBit4; break;
    case VxLoopback::Bit5: loop = data_ & kLoopBit5; break;
    // Both reads high if either line is high.
    case VxLoopback::Both: loop = data_ & (kLoopBit4 | kLoopBit5); break;
    case VxLoopback::None: break;
    }
    if (loop) status |= kStatusLoopback;
    return status;
}

VxFrameWidths VxBox::Widths() const
{
    VxFrameWidths w;
    // At least one address bit, even for a descriptor that reports none.
    w.programAddressBits = std::max<int>(1, emulation_.Descriptor().hwAddressBits);
    w.controlWidth = &ControlWidth;
    return w;
}

uint16_t VxBox::StatusValue(unsigned reg)
{
    namespace E = VxEquipmentStatus;
    namespace B = VxBoardStatus;
    const VxEmulation& e = emulation_;
    switch (reg) {
    case VxStatus::Equipment: {
        uint16_t v = 0;
        if (e.ResetFlag()) v |= E::ResetFlag;
        if (e.Halted()) v |= E::Halted;
        if (e.BreakLatched()) v |= E::Break;
        if (e.Sleeping()) v |= E::Sleeping;
        // Overflow is any stopwatch bit above the low 32.
        if (e.Stopwatch() >> 32) v |= E::StopwatchOverflow;
        if (kit_.DataLine()) v |= E::KitData;
        if (e.BrownOutFlag()) v |= E::BrownOut;
        if (e.Trace().Overflow()) v |= E::TraceOverflow;
        return v;
    }
    case VxStatus::Board: {
        uint16_t v = 0;
        // -MCLR reads high only with the board on the emulator, the application supplied and its
        // -MCLR not held low.
        if (kit_.BoardAtEmulator() && e.ApplicationVdd() && !e.McLrLow()) v |= B::McLrHigh;
        if (!e.ApplicationVdd()) v |= B::VappOff;
        if (e.ExternalBreakInput()) v |= B::ExternalBreak;
        if (e.Halted()) v |= B::StepReady;
        if (!kit_.BoardAtEmulator()) v |= B::BoardStandAlone;
        return v;
    }
    case VxStatus::Cause: return e.BreakCause();
    case VxStatus::Fpga:
        return uint16_t((VxFpgaStatus::StateRunning << VxFpgaStatus::StateShift) |
                        (signature_.Top() ? VxFpgaStatus::SignatureOut : 0) |
                        (e.StackPointer() & VxFpgaStatus::StackPointerMask));
    case VxStatus::Prescaler: return e.Prescaler();
    case VxStatus::StopwatchLow: return uint16_t(e.Stopwatch());
    case VxStatus::StopwatchHigh: return uint16_t(e.Stopwatch() >> 16);
    case VxStatus::TracePointer: return e.Trace().Pointer();
    default: return 0;
    }
}

VxReply VxBox::Execute(const VxFrame& f)
{
    // Counts every frame by kind, including Invalid ones, before acting on it.
    ++frames_[size_t(f.kind)];
    VxReply r;
    switch (f.kind) {
    case VxFrameKind::ControlWrite: Control(f.address, f.value); break;
    case VxFrameKind::StatusRead:
        r.value = StatusValue(f.address);
        r.width = VxStatus::Width(f.address);
        break;
    case VxFrameKind::ProgramWrite: emulation_.WriteProgram(f.address, f.value); break;
    case VxFrameKind::TraceWrite: emulation_.Trace().Write(f.address, f.value); break;
    case VxFrameKind::ProgramRead:
        r.value = emulation_.ReadProgram(f.address);
        r.width = kVxWordBits;
        break;
    case VxFrameKind::TraceRead:
        r.value = emulation_.Trace().Read(f.address);
        r.width = kVxWordBits;
        break;
    case VxFrameKind::DataWrite: emulation_.WriteDebug(f.address, f.value, false); break;
    case VxFrameKind::WordWrite: emulation_.WriteDebug(f.address, f.value, true); break;
    case VxFrameKind::DebugRead:
        r.width = emulation_.DebugWidth(f.address);
        // Masks the value to the register's width; for example, width 8 gives mask 0xFF.
        r.value = emulation_.ReadDebug(f.address) & ((1u << r.width) - 1);
        break;
    case VxFrameKind::Invalid: r.ok = false; break;
    }
    return r;
}

void VxBox::Control(unsigned reg, uint16_t value)
{
    // Stored for ControlValue even for registers this design ignores; reg wraps at 64.
    control_[reg & 63] = value;
    // Most registers act on bit 0 alone; the break and setup registers take the whole value.
    const bool one = value & 1;
    VxEmulation& e = emulation_;
    switch (reg) {
    case VxControl::Run: e.SetRun(one); break;
    case VxControl::Reset: e.SetResetHold(one); break;
    case VxControl::ClearStopwatch:
        if (one) e.ClearStopwatch();
        break;
    case VxControl::ClockLoad:
        if (one) {
            // Clock bits shifted in through ClockData take effect only on a load with bit 0 set.
            clockGen_.Apply();
            e.SetClockHz(clockGen_.FrequencyHz());
        }
        break;
    case VxControl::TraceOff: e.SetTraceCapture(!one); break;
    case VxControl::Step:
        if (one) e.Step();
        break;
    case VxControl::ClearBreak:
        if (one) e.ClearBreak();
        break;
    case VxControl::WakeUp:
        if (one) e.WakeUp();
        break;
    case VxControl::ClearResetFlag:
        if (one) e.ClearResetFlag();
        break;
    case VxControl::ClearTraceOverflow:
        if (one) e.ClearTraceOverflow();
        break;
    case VxControl::ClockData: clockGen_.ShiftIn(one); break;
    case VxControl::Oscillator:
        oscillator_.ShiftIn(one);
        e.SetOscillator(uint8_t(oscillator_.Value()));
        break;
    case VxControl::TriggerOut:
        trigger_.ShiftIn(one);
        e.SetTrigger(TriggerWord(trigger_.Value()));
        break;
    case VxControl::Signature: signature_.ShiftIn(one); break;
    case VxControl::BreakEnables: e.SetBreakEnables(value); break;
    case VxControl::BreakAddress: e.SetBreakAddress(value); break;
    case VxControl::BreakValueMask: e.SetBreakValueMask(value); break;
    case VxControl::PrescalerSequencer:
        // With the sequencer on (bit 2), each rising edge of bit 0 advances the prescaler by one.
        if ((value & 4) && (value & 1) && !(sequencer_ & 1)) e.IncrementPrescaler();
        // Keeps the low three bits so that the next write can detect a 0-to-1 change of bit 0.
        sequencer_ = uint8_t(value & 7);
        break;
    case VxControl::ProgrammingKit: kit_.Write(uint8_t(value)); break;
    case VxControl::ProcessorSetup: e.SetProcessorSetup(value); break;
    case VxControl::EquipmentSetup: e.SetEquipmentSetup(value); break;
    default: break;  // registers this design does not have
    }
}

}  // namespace zepa::sim
