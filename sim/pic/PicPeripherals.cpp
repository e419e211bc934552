// Timer 0 with its prescaler, the watchdog, the data EEPROM, interrupts, sleep and the port pins.
// Timer 0 is counted lazily from the cycle counter: its value is brought up to date when it is read
// or reconfigured, and its overflow is a scheduled event, so a running timer costs nothing per
// instruction.

#include "sim/pic/PicCore.h"

#include <algorithm>

namespace zepa::sim {
namespace {

// After a write to TMR0 the timer does not count for two instruction cycles.
constexpr uint64_t kTmr0WriteInhibit = 2;
// Entering the interrupt vector takes two cycles, like a CALL.
constexpr uint64_t kInterruptCycles = 2;

constexpr uint8_t kT0if = 0x04, kIntf = 0x02, kRbif = 0x01, kGie = 0x80;
constexpr uint8_t kStatusTo = 0x10, kStatusPd = 0x08;
constexpr uint8_t kOptionIntedg = 0x40, kOptionT0se = 0x10, kOptionPs = 0x07, kOptionGpwu = 0x80;
constexpr uint8_t kEeRd = 0x01, kEeWr = 0x02, kEeWren = 0x04, kEePgd = 0x80;

}  // namespace

// ---- Timer 0 -----------------------------------------------------------------------------------

void PicCore::SyncTmr0() {
    if (Tmr0External() || sleeping_) return;
    if (cycles_ <= tmr0From_) return;
    uint64_t ticks = cycles_ - tmr0From_;
    tmr0From_ = cycles_;
    Tmr0Ticks(ticks);
}

uint8_t PicCore::CurrentTmr0() const {
    if (Tmr0External() || sleeping_ || cycles_ <= tmr0From_) return tmr0_;
    uint64_t ticks = cycles_ - tmr0From_;
    uint64_t incs = ticks;
    if (PrescalerOnTmr0()) {
        int shift = (file_[kOption] & kOptionPs) + 1;
        incs = ((prescaler_ + ticks) >> shift) - (prescaler_ >> shift);
    }
    return static_cast<uint8_t>(tmr0_ + incs);
}

void PicCore::Tmr0Ticks(uint64_t ticks) {
    uint64_t incs = ticks;
    if (PrescalerOnTmr0()) {
        int shift = (file_[kOption] & kOptionPs) + 1;
        uint64_t total = prescaler_ + ticks;
        incs = (total >> shift) - (prescaler_ >> shift);
        prescaler_ = static_cast<uint8_t>(total);
    }
    if (!incs) return;
    uint64_t v = tmr0_ + incs;
    tmr0_ = static_cast<uint8_t>(v);
    if (v > 0xFF) Tmr0Overflowed();
}

void PicCore::Tmr0Overflowed() {
    if (model_.core14) {
        file_[kIntcon] |= kT0if;
        RequestInterruptCheck();
    }
    if (eventBreaks_.enables & BreakEnable::Timer0) NoteBreak(BreakCause::Timer0);
}

void PicCore::ScheduleTmr0() {
    if (Tmr0External() || sleeping_) {
        tmr0Overflow_ = kNever;
        return;
    }
    SyncTmr0();
    uint64_t remaining = 256u - tmr0_;
    uint64_t ticks = remaining;
    if (PrescalerOnTmr0()) {
        int shift = (file_[kOption] & kOptionPs) + 1;
        ticks = (((uint64_t{prescaler_} >> shift) + remaining) << shift) - prescaler_;
    }
    tmr0Overflow_ = std::max(tmr0From_, cycles_) + ticks;
}

void PicCore::WriteTmr0(uint8_t value) {
    SyncTmr0();
    tmr0_ = value;
    if (PrescalerOnTmr0()) prescaler_ = 0;
    tmr0From_ = cycles_ + 1 + kTmr0WriteInhibit;
    ScheduleTmr0();
    Reschedule();
}

// Called after OPTION changed; timer 0 was brought up to date under the old setting.
void PicCore::OptionChanged(uint8_t old) {
    uint8_t now = file_[kOption];
    if ((old ^ now) & 0x20) tmr0From_ = std::max(tmr0From_, cycles_);
    for (int p = 0; p < PortCount(); ++p) UpdatePins(p);
    ScheduleTmr0();
    ScheduleWatchdog();
    Reschedule();
}

void PicCore::ExternalT0ckiEdge() {
    bool level = model_.hasDedicatedT0cki
                     ? t0ckiLevel_
                     : (model_.t0ckiPin.port >= 0 &&
                        (ports_[static_cast<size_t>(model_.t0ckiPin.port)].levels >> model_.t0ckiPin.bit) & 1);
    if (!Tmr0External()) return;
    bool fallingEdge = (file_[kOption] & kOptionT0se) != 0;
    if (level == fallingEdge) return;
    Tmr0Ticks(1);
}

// ---- Watchdog ----------------------------------------------------------------------------------

void PicCore::ScheduleWatchdog() {
    if (!(config_ & model_.wdteMask)) {
        wdtTimeout_ = kNever;
        return;
    }
    uint64_t period = WatchdogBaseCycles();
    if (!PrescalerOnTmr0()) period <<= (file_[kOption] & kOptionPs);
    wdtTimeout_ = wdtStart_ + period;
}

void PicCore::ClearWatchdog() {
    wdtStart_ = cycles_;
    if (!PrescalerOnTmr0()) prescaler_ = 0;
    ScheduleWatchdog();
    Reschedule();
}

void PicCore::WatchdogTimeout() {
    if (eventBreaks_.enables & BreakEnable::Watchdog) {
        // The emulator stops where the program was instead of resetting it.
        NoteBreak(BreakCause::Watchdog);
        wdtStart_ = cycles_;
        ScheduleWatchdog();
        return;
    }
    if (sleeping_ && model_.core14) {
        // A 14-bit core wakes up and goes on after the SLEEP instruction.
        SyncPeripherals();
        sleeping_ = false;
        SchedulePeripherals();
        file_[kStatus] = static_cast<uint8_t>(file_[kStatus] & ~(kStatusTo | kStatusPd));
        wdtStart_ = cycles_;
        tmr0From_ = cycles_;
        ScheduleTmr0();
        ScheduleWatchdog();
        return;
    }
    DoReset(InternalReset::Watchdog);
}

void PicCore::SetConfigWord(uint16_t word) {
    config_ = word;
    ScheduleWatchdog();
    Reschedule();
}

// ---- Data EEPROM -------------------------------------------------------------------------------

void PicCore::EepromControlWrite(uint8_t value) {
    const uint16_t c = model_.eecon1;
    const SfrSpec& s = model_.sfrs[sfrIndex_[c]];
    const uint8_t old = file_[c];
    const bool readRequest = (value & kEeRd) != 0;
    const bool writeRequest = (value & kEeWr) && !(old & kEeWr);
    // RD and WR are set by software and cleared by the hardware only.
    file_[c] = static_cast<uint8_t>(((value & s.implemented) & ~(kEeRd | kEeWr)) | (old & kEeWr));
    const bool program = (s.implemented & kEePgd) && (file_[c] & kEePgd);
    const uint16_t programAddress =
        model_.eeadrh ? static_cast<uint16_t>(((file_[model_.eeadrh] << 8) | file_[model_.eeadr]) & pcMask_) : 0;

    if (readRequest) {
        if (program) {
            uint16_t word = program_[programAddress];
            file_[model_.eedata] = static_cast<uint8_t>(word);
            file_[model_.eedath] = static_cast<uint8_t>((word >> 8) & 0x3F);
        } else if (!eeprom_.empty()) {
            file_[model_.eedata] = eeprom_[file_[model_.eeadr] % eeprom_.size()];
        }
    }
    if (writeRequest) {
        const bool unlocked = (file_[c] & kEeWren) && eeSequence_ == 2 && !eeWriting_;
        if (unlocked && program) {
            // A program-memory write stalls the processor until it is done.
            SetProgramWord(programAddress,
                           static_cast<uint16_t>((file_[model_.eedath] << 8) | file_[model_.eedata]));
            cycles_ += EepromWriteCycles();
            SetEeif();
        } else if (unlocked && !eeprom_.empty()) {
            eeWriting_ = true;
            eeWriteAddress_ = static_cast<uint16_t>(file_[model_.eeadr] % eeprom_.size());
            eeWriteData_ = file_[model_.eedata];
            eeDone_ = cycles_ + EepromWriteCycles();
            file_[c] |= kEeWr;
            Reschedule();
        }
        eeSequence_ = 0;
    }
    RequestInterruptCheck();
}

void PicCore::EepromSequenceWrite(uint8_t value) {
    if (value == 0x55)
        eeSequence_ = 1;
    else if (value == 0xAA && eeSequence_ == 1)
        eeSequence_ = 2;
    else
        eeSequence_ = 0;
}

void PicCore::EepromWriteDone() {
    eeDone_ = kNever;
    if (!eeWriting_) return;
    eeWriting_ = false;
    eeprom_[eeWriteAddress_] = eeWriteData_;
    file_[model_.eecon1] &= static_cast<uint8_t>(~kEeWr);
    SetEeif();
}

void PicCore::SetEeif() {
    if (model_.eeifAddress) file_[model_.eeifAddress] |= model_.eeifMask;
    RequestInterruptCheck();
}

// ---- Interrupts and sleep ----------------------------------------------------------------------

bool PicCore::WakeSourcePending() const {
    if (!model_.core14) return false;
    const uint8_t intcon = file_[kIntcon];
    if (intcon & (intcon >> 3) & 0x07) return true;  // T0IE/T0IF, INTE/INTF, RBIE/RBIF
    const bool peie = !model_.hasPeie || (intcon & 0x40);
    for (const IntSource& src : model_.intSources) {
        if (src.peripheral && !peie) continue;
        const uint8_t flag = file_[map_[src.flagAddress]];
        const uint8_t enable = file_[map_[src.enableAddress]];
        const bool on = src.flagMask == src.enableMask ? (flag & enable & src.flagMask) != 0
                                                        : (flag & src.flagMask) && (enable & src.enableMask);
        if (on) return true;
    }
    return false;
}

bool PicCore::InterruptPending() const { return (file_[kIntcon] & kGie) && WakeSourcePending(); }

void PicCore::RequestInterruptCheck() {
    if (!model_.core14) return;
    irqCheck_ = true;
    // Flags raised by an instruction count from the cycle it executes in.
    irqAt_ = std::min(irqAt_, eventCycle_ != kNever ? eventCycle_ : cycles_);
    limit_ = 0;
}

void PicCore::CheckInterrupts() {
    irqCheck_ = false;
    const uint64_t raised = irqAt_;
    irqAt_ = kNever;
    if (sleeping_) {
        if (!WakeSourcePending()) return;
        // Woken by an interrupt: the instruction after SLEEP runs, then the vector if GIE is set.
        SyncPeripherals();
        sleeping_ = false;
        SchedulePeripherals();
        tmr0From_ = cycles_;
        ScheduleTmr0();
        if (file_[kIntcon] & kGie) {
            irqAfterNext_ = true;
            wakeCycle_ = cycles_;
        }
        return;
    }
    if (irqAfterNext_) return;
    if (!InterruptPending()) return;
    Push(pc_);
    pc_ = 0x0004;
    file_[kIntcon] &= static_cast<uint8_t>(~kGie);
    // The latency counts from the cycle the flag rose in, whether that cycle ended an instruction
    // or was the first or second cycle of one.
    cycles_ = std::max(cycles_, (raised == kNever ? cycles_ : raised) + kInterruptCycles);
}

void PicCore::EnterSleep() {
    // An enabled interrupt flag already set makes SLEEP a no-operation: the watchdog is not
    // cleared, TO is not set and PD is not cleared.
    if (WakeSourcePending()) return;
    ClearWatchdog();
    file_[kStatus] = static_cast<uint8_t>((file_[kStatus] | kStatusTo) & ~kStatusPd);
    SyncTmr0();
    SyncPeripherals();
    sleeping_ = true;
    SchedulePeripherals();
    tmr0Overflow_ = kNever;
    limit_ = 0;
    CheckPortChange();
}

// ---- Pins --------------------------------------------------------------------------------------

uint8_t PicCore::InputPins(int port) const {
    const PortSpec& ps = Port(port);
    const uint16_t trisCell = map_[ps.trisAddress];
    const uint8_t trisBits = model_.sfrs[sfrIndex_[trisCell]].implemented;
    // Pins the TRIS register does not cover (the serial EEPROM lines of the 12CE5xx) drive.
    return static_cast<uint8_t>(((file_[trisCell] & trisBits) | ps.inputOnly) & ps.pins);
}

uint8_t PicCore::ComputeLevels(int port) const {
    const PortSpec& ps = Port(port);
    const PortState& st = ports_[static_cast<size_t>(port)];
    const uint8_t in = InputPins(port);
    uint8_t pull = 0;
    if (model_.pullupPort == port && !(file_[kOption] & model_.pullupOptionBit)) {
        pull = model_.wpuAddress ? file_[map_[model_.wpuAddress]] : model_.pullupPins;
        if (model_.core14) pull &= in;  // pull-ups switch off on outputs
    }
    const uint8_t outside = static_cast<uint8_t>((st.inputs & st.driven) | (pull & ~st.driven));
    // An open-drain output at 1 lets go of the pin.
    const uint8_t out = static_cast<uint8_t>((st.latch & ~ps.openDrain) | (st.latch & ps.openDrain & outside));
    return static_cast<uint8_t>(((in & outside) | (~in & out)) & ps.pins & ~AnalogPins(port));
}

void PicCore::UpdatePins(int port) {
    PortState& st = ports_[static_cast<size_t>(port)];
    const uint8_t old = st.levels;
    st.levels = ComputeLevels(port);
    const uint8_t changed = old ^ st.levels;
    if (changed) {
        if (model_.core14 && model_.intPin.port == port && (changed >> model_.intPin.bit) & 1) {
            const bool rising = (st.levels >> model_.intPin.bit) & 1;
            const bool risingEdge = (file_[kOption] & kOptionIntedg) != 0;
            if (rising == risingEdge) {
                file_[kIntcon] |= kIntf;
                RequestInterruptCheck();
            }
        }
        if (!model_.hasDedicatedT0cki && model_.t0ckiPin.port == port && (changed >> model_.t0ckiPin.bit) & 1)
            ExternalT0ckiEdge();
        if (model_.timer1) Timer1PinsChanged(port, changed);
    }
    if (model_.changePortRef.port == port) CheckPortChange();
}

void PicCore::CheckPortChange() {
    const int port = model_.changePortRef.port;
    if (port < 0) return;
    const PortState& st = ports_[static_cast<size_t>(port)];
    const uint8_t in = InputPins(port);
    const uint8_t differ = st.levels ^ st.hold;
    if (model_.core14) {
        uint8_t mask = 0;
        if (model_.change == ChangeDetect::FixedPins) mask = model_.changePins & in;
        if (model_.change == ChangeDetect::IocRegister) mask = file_[map_[model_.iocAddress]] & in;
        if ((differ & mask) && !(file_[kIntcon] & kRbif)) {
            file_[kIntcon] |= kRbif;
            RequestInterruptCheck();
        }
        return;
    }
    if (sleeping_ && model_.wakeOnChange && !(file_[kOption] & kOptionGpwu) && (differ & model_.changePins & in))
        DoReset(InternalReset::WakeOnChange);
}

uint8_t PicCore::ReadPort(int port) {
    PortState& st = ports_[static_cast<size_t>(port)];
    st.hold = st.levels;  // reading ends a pin-change mismatch
    return st.levels;
}

}  // namespace zepa::sim
