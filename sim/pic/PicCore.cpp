/*
 * PicCore builds its data address map from a PicModel: GPR ranges map to themselves, SFRs to their
 * home cells, and aliases to the cell they mirror. Every other address maps to one shared
 * unimplemented cell. Reset, sleep wake-up, the hardware stack, debugger breaks and the debugger's
 * register access all work on the file_ cells through this map. Each change to timing state
 * follows a fixed order: SyncPeripherals or SyncTmr0 brings counts up to the present, the change
 * is made, then the schedule calls and Reschedule recompute limit_. limit_ is the earliest cycle
 * at which the run loop must stop for ProcessPending.
 */
#include "sim/pic/PicCore.h"

#include <algorithm>
#include <random>

namespace zepa::sim {

std::unique_ptr<PicCore> PicCore::Create(const ProcessorDescriptor& d) {
    auto model = BuildPicModel(d);
    // There is no core when BuildPicModel gives no model for the descriptor.
    if (!model) return nullptr;
    return std::make_unique<PicCore>(std::move(*model));
}

PicCore::PicCore(PicModel model) : model_(std::move(model)) {
    // Masking with programWords - 1 wraps program addresses. For example, 2048 words give mask
    // 0x7FF, so address 0x800 lands on word 0.
    pcMask_ = static_cast<uint16_t>(model_.programWords - 1);
    wordMask_ = model_.core14 ? 0x3FFF : 0x0FFF;
    // Unprogrammed words hold all ones of the word width: 0x3FFF on the 14-bit core, 0x0FFF on the
    // 12-bit core.
    program_.assign(model_.programWords, wordMask_);
    ops_.resize(model_.programWords);
    attrs_.assign(model_.programWords, 0);
    eeprom_.assign(model_.eepromBytes, 0xFF);
    ports_.resize(model_.ports.size());
    isGpr_.assign(kDataSpace, false);

    // Address map: every address reaches its home cell; aliases reach another address's cell.
    sfrIndex_.fill(kNoSfr);
    // The shared unimplemented cell is flagged special, so accesses through it take the
    // special-register path.
    map_.fill(kUnimplementedCell);
    flags_[kUnimplementedCell] = kSpecial;
    for (const auto& [first, last] : model_.gprRanges) {
        for (uint16_t a = first; a <= last; ++a) {
            map_[a] = a;
            isGpr_[a] = true;
        }
    }
    for (size_t i = 0; i < model_.sfrs.size(); ++i) {
        const SfrSpec& s = model_.sfrs[i];
        map_[s.address] = s.address;
        sfrIndex_[s.address] = static_cast<uint8_t>(i);
        flags_[s.address] = kSpecial;
        for (uint16_t a : s.aliases) {
            // Zero entries in an SFR's alias list are skipped.
            if (a) map_[a] = s.address;
        }
    }
    for (const auto& al : model_.aliases) {
        for (uint16_t i = 0; i < al.count; ++i) {
            uint16_t from = static_cast<uint16_t>(al.from + i);
            uint16_t to = static_cast<uint16_t>(al.to + i);
            // Aliases fill only what nothing else claims, so registers of their own win.
            if (from < kDataSpace && map_[from] == kUnimplementedCell) map_[from] = map_[to];
        }
    }
    // ClearProgram decodes every word before the power-on reset sets up registers and schedules.
    ClearProgram();
    Reset(ResetKind::PowerOn);
}

// ---- Memories ----------------------------------------------------------------------------------

void PicCore::ClearProgram() {
    std::fill(program_.begin(), program_.end(), wordMask_);
    for (uint16_t a = 0; a < model_.programWords; ++a) Redecode(a);
}

void PicCore::LoadProgram(std::span<const uint16_t> words, uint16_t origin) {
    // The address is cast to 16 bits and SetProgramWord masks it, so words loaded past the end of
    // program memory wrap to its start.
    for (size_t i = 0; i < words.size(); ++i) SetProgramWord(static_cast<uint16_t>(origin + i), words[i]);
}

void PicCore::SetProgramWord(uint16_t address, uint16_t word) {
    address &= pcMask_;
    program_[address] = word & wordMask_;
    Redecode(address);
}

uint8_t PicCore::Eeprom(uint16_t address) const {
    return address < eeprom_.size() ? eeprom_[address] : 0;
}

void PicCore::SetEeprom(uint16_t address, uint8_t value) {
    if (address < eeprom_.size()) eeprom_[address] = value;
}

void PicCore::SetAttributes(uint16_t address, uint8_t attributes) {
    address &= pcMask_;
    attrs_[address] = attributes;
    Redecode(address);
}

// ---- Options -----------------------------------------------------------------------------------

void PicCore::SetClockHz(uint32_t hz) {
    // Elapsed time is first counted at the old rate, and events are then scheduled at the new one.
    // A rate of 0 selects 4 MHz.
    SyncPeripherals();
    clockHz_ = hz ? hz : 4000000;
    SchedulePeripherals();
    ScheduleWatchdog();
    Reschedule();
}

void PicCore::SetRandomPowerOnRam(bool on, uint32_t seed) {
    randomRam_ = on;
    randomSeed_ = seed;
}

void PicCore::SetEepromWriteCycles(uint32_t cycles) { eepromWriteCyclesOverride_ = cycles; }

void PicCore::SetWatchdogPeriodCycles(uint32_t cycles) {
    wdtCyclesOverride_ = cycles;
    ScheduleWatchdog();
    Reschedule();
}

uint64_t PicCore::EepromWriteCycles() const {
    if (eepromWriteCyclesOverride_) return eepromWriteCyclesOverride_;
    // One instruction cycle is four clocks. For example, 4000 us at 4 MHz gives 4000 * 4000000 / 4
    // / 1000000 = 4000 cycles, with a minimum of 1. A nonzero override replaces the computed
    // value.
    return std::max<uint64_t>(1, uint64_t{model_.eepromWriteUs} * clockHz_ / 4 / 1000000);
}

uint64_t PicCore::WatchdogBaseCycles() const {
    if (wdtCyclesOverride_) return wdtCyclesOverride_;
    return std::max<uint64_t>(1, uint64_t{model_.wdtPeriodUs} * clockHz_ / 4 / 1000000);
}

// ---- Reset -------------------------------------------------------------------------------------

void PicCore::Reset(ResetKind kind) {
    switch (kind) {
    case ResetKind::PowerOn: DoReset(InternalReset::PowerOn); break;
    case ResetKind::Mclr: DoReset(InternalReset::Mclr); break;
    case ResetKind::BrownOut: DoReset(InternalReset::BrownOut); break;
    }
}

void PicCore::DoReset(InternalReset kind) {
    // Only a cold reset (power-on or brown-out) clears or randomizes GPRs, W, the stack and the
    // port latches. Only power-on zeroes the cycle counter.
    const bool cold = kind == InternalReset::PowerOn || kind == InternalReset::BrownOut;
    SyncPeripherals();  // timer 1 keeps its count through a warm reset
    const bool wasSleeping = sleeping_;
    const uint8_t oldStatus = file_[kStatus];

    if (cold) {
        // The generator is reseeded on every cold reset, so the same seed gives the same RAM
        // contents each time.
        std::mt19937 rng(randomSeed_);
        for (uint16_t a = 0; a < kDataSpace; ++a) {
            if (isGpr_[a]) file_[a] = randomRam_ ? static_cast<uint8_t>(rng()) : 0;
        }
        w_ = 0;
        stack_.fill(0);
        for (auto& p : ports_) p.latch = 0;
        if (kind == InternalReset::PowerOn) cycles_ = 0;
    }
    for (const SfrSpec& s : model_.sfrs) {
        uint8_t& v = file_[s.address];
        // A warm reset keeps the bits in keep and takes the rest from por. For example, keep 0x0F,
        // old 0xAB and por 0x30 give 0x0B | 0x30 = 0x3B, then masked by implemented.
        v = cold ? s.por : static_cast<uint8_t>((v & s.keep) | (s.por & ~s.keep));
        v &= s.implemented;
        if (s.kind == SfrKind::Port) ports_[s.unit].latch = cold ? 0 : ports_[s.unit].latch;
    }

    // TO and PD tell the program why it starts again.
    uint8_t status = file_[kStatus];
    // An argument of -1 leaves the bit alone. TO is 0x10 and PD is 0x08.
    auto setToPd = [&](int to, int pd) {
        if (to >= 0) status = static_cast<uint8_t>((status & ~0x10) | (to ? 0x10 : 0));
        if (pd >= 0) status = static_cast<uint8_t>((status & ~0x08) | (pd ? 0x08 : 0));
    };
    switch (kind) {
    case InternalReset::PowerOn:
    case InternalReset::BrownOut: setToPd(1, 1); break;
    // MCLR during sleep gives TO=1 and PD=0. While running it leaves both bits as they were.
    case InternalReset::Mclr:
        if (wasSleeping)
            setToPd(1, 0);
        else
            setToPd((oldStatus >> 4) & 1, (oldStatus >> 3) & 1);
        break;
    case InternalReset::Watchdog:
        if (wasSleeping)
            setToPd(0, 0);
        else
            setToPd(0, (oldStatus >> 3) & 1);
        break;
    case InternalReset::WakeOnChange: setToPd(1, 0); break;
    }
    // These wake-on-change flag bits are cleared by every reset and set only by a wake-on-change
    // reset.
    if (model_.gpwufMask) {
        status = static_cast<uint8_t>(status & ~model_.gpwufMask);
        if (kind == InternalReset::WakeOnChange) status |= model_.gpwufMask;
    }
    file_[kStatus] = status;

    if (model_.pconAddress) {
        uint8_t& pcon = file_[model_.pconAddress];
        // Power-on clears the pconPor bits and sets the pconBor bits. Brown-out does the opposite.
        if (kind == InternalReset::PowerOn) pcon = static_cast<uint8_t>((pcon & ~model_.pconPor) | model_.pconBor);
        if (kind == InternalReset::BrownOut) pcon = static_cast<uint8_t>((pcon | model_.pconPor) & ~model_.pconBor);
    }
    // Only a warm reset while an EEPROM write is in progress sets 0x08 in EECON1, and the write is
    // then dropped.
    if (model_.eecon1 && eeWriting_ && !cold) file_[model_.eecon1] |= 0x08;  // WRERR: write cut short
    eeWriting_ = false;
    eeDone_ = kNever;
    eeSequence_ = 0;

    pc_ = model_.resetVector;
    sp_ = 0;
    stackCount_ = 0;
    sleeping_ = false;
    irqCheck_ = false;
    irqAfterNext_ = false;
    irqAt_ = kNever;
    tmr0_ = cold ? 0 : tmr0_;
    file_[0x01] = 0;
    prescaler_ = 0;
    tmr0From_ = cycles_;
    wdtStart_ = cycles_;
    UpdateBankOffset();
    t1Prescaler_ = 0;
    t1From_ = cycles_;
    t2Prescaler_ = 0;
    t2Postscaler_ = 0;
    t2From_ = cycles_;
    // Every reset clears SPEN and TXEN: the USART starts idle with an empty FIFO.
    uartTxFull_ = false;
    uartShifting_ = false;
    uartTxEnd_ = kNever;
    uartRxEnd_ = kNever;
    uartRxFrom_ = cycles_;
    uartFifo_.clear();
    adcEnd_ = kNever;
    for (int p = 0; p < PortCount(); ++p) UpdatePins(p);
    // A reset is not a pin change: the hold latches start from the present levels.
    for (auto& p : ports_) p.hold = p.levels;
    // The timer 1 gate counts as open while its pin reads low.
    if (model_.t1gatePin.port >= 0)
        t1GateOpen_ = ((ports_[static_cast<size_t>(model_.t1gatePin.port)].levels >> model_.t1gatePin.bit) & 1) == 0;
    // Scheduling comes after all state is reset, and Reschedule comes last because it takes the
    // minimum of the event times these set.
    SchedulePeripherals();
    ScheduleTmr0();
    ScheduleWatchdog();
    Reschedule();
    // The reset is counted per kind, and the sink is told only once the core is fully reset.
    ++resetCounts_[static_cast<size_t>(kind)];
    if (resetSink_) resetSink_(kind);
}

void PicCore::WakeUp() {
    if (!sleeping_) return;
    // On the 12-bit core a wake-up is an MCLR reset. The 14-bit core goes on from where it slept.
    if (!model_.core14) {
        DoReset(InternalReset::Mclr);
        return;
    }
    // As a wake-up by an interrupt source with GIE clear: the instruction after SLEEP is next.
    SyncPeripherals();
    sleeping_ = false;
    SchedulePeripherals();
    tmr0From_ = cycles_;
    ScheduleTmr0();
    Reschedule();
}

// ---- Stack -------------------------------------------------------------------------------------

void PicCore::Push(uint16_t address) {
    // On overflow the count stays at the depth, a stack break is noted when enabled, and the push
    // still writes, overwriting an entry.
    if (stackCount_ == model_.stackDepth) {
        if (eventBreaks_.enables & BreakEnable::Stack) NoteBreak(BreakCause::Stack);
    } else {
        ++stackCount_;
    }
    if (model_.core14) {
        stack_[static_cast<size_t>(sp_)] = address;
        // The 14-bit stack is a circle of eight: from sp_ 7 a push wraps to 0.
        sp_ = (sp_ + 1) & 7;
    } else {
        // The 12-bit stack shifts its two levels down.
        stack_[1] = stack_[0];
        stack_[0] = address;
    }
}

uint16_t PicCore::Pop() {
    // On underflow the count stays 0, and the pop still reads a level. On the 14-bit core, sp_ 0
    // wraps to 7.
    if (stackCount_ == 0) {
        if (eventBreaks_.enables & BreakEnable::Stack) NoteBreak(BreakCause::Stack);
    } else {
        --stackCount_;
    }
    if (model_.core14) {
        sp_ = (sp_ - 1) & 7;
        return stack_[static_cast<size_t>(sp_)];
    }
    // The 12-bit stack copies level 2 into level 1; level 2 keeps its value.
    uint16_t top = stack_[0];
    stack_[0] = stack_[1];
    return top;
}

void PicCore::SetStackLevel(int level, uint16_t value) {
    if (level >= 0 && level < model_.stackDepth) stack_[static_cast<size_t>(level)] = value & pcMask_;
}

// The 14-bit core reports its circular pointer and the 12-bit core its fill count.
int PicCore::StackPointer() const { return model_.core14 ? sp_ : stackCount_; }

// ---- Breaks ------------------------------------------------------------------------------------

void PicCore::NoteBreak(uint8_t cause) {
    break_.active = true;
    break_.cause |= cause;
    // Zeroing limit_ makes the run limit already reached, as Reschedule does while a break is
    // active.
    limit_ = 0;
}

void PicCore::RequestBreak(uint8_t cause) { NoteBreak(cause); }

void PicCore::ClearBreak() {
    break_ = {};
    breakReported_ = false;
}

void PicCore::SetEventBreaks(const EventBreaks& breaks) {
    eventBreaks_ = breaks;
    ApplyRegisterWatches();
}

void PicCore::ApplyRegisterWatches() {
    // The watch flags leave the old cell before moving. The address is taken modulo the data space
    // and mapped, so a watch on an alias watches the shared cell. A value watch uses the write
    // flag.
    flags_[watchedCell_] &= static_cast<uint8_t>(~(kReadWatch | kWriteWatch));
    watchedCell_ = map_[eventBreaks_.address % kDataSpace];
    uint8_t f = 0;
    if (eventBreaks_.enables & BreakEnable::RegisterRead) f |= kReadWatch;
    if (eventBreaks_.enables & (BreakEnable::RegisterWrite | BreakEnable::RegisterValue)) f |= kWriteWatch;
    flags_[watchedCell_] |= f;
}

void PicCore::SetExternalBreakInput(bool level) {
    bool old = externalLevel_;
    externalLevel_ = level;
    // Only a change of level counts. With falling selected a change to low breaks; otherwise a
    // change to high breaks.
    if (!(eventBreaks_.enables & BreakEnable::External) || old == level) return;
    bool falling = (eventBreaks_.enables & BreakEnable::ExternalFalling) != 0;
    if (level != falling) NoteBreak(BreakCause::External);
}

// ---- Running -----------------------------------------------------------------------------------

void PicCore::Reschedule() {
    // An interrupt check requested after the next instruction caps the limit at wakeCycle_ + 1. A
    // pending interrupt check or a break stops the run at once.
    uint64_t next = std::min({tmr0Overflow_, wdtTimeout_, eeDone_, periphEvent_});
    limit_ = std::min(next, stopAt_);
    if (irqAfterNext_) limit_ = std::min(limit_, wakeCycle_ + 1);
    if (irqCheck_ || break_.active) limit_ = 0;
}

// Handles everything due at this cycle. Returns false when a break stops the run.
bool PicCore::ProcessPending() {
    if (break_.active) return false;
    // Each due event is handled with eventCycle_ set to its due cycle. Timer 0, EEPROM and
    // peripheral events, then the watchdog, run before CheckInterrupts, so flags they set are seen
    // in the same pass.
    if (cycles_ >= tmr0Overflow_) {
        eventCycle_ = tmr0Overflow_;
        SyncTmr0();
        ScheduleTmr0();
    }
    if (cycles_ >= eeDone_) {
        eventCycle_ = eeDone_;
        EepromWriteDone();
    }
    if (cycles_ >= periphEvent_) ServicePeripherals();
    eventCycle_ = kNever;
    if (cycles_ >= wdtTimeout_) WatchdogTimeout();
    // The deferred check becomes a real one only once the cycle count has passed wakeCycle_.
    if (irqAfterNext_ && cycles_ > wakeCycle_) {
        irqAfterNext_ = false;
        irqCheck_ = true;
    }
    if (irqCheck_) CheckInterrupts();
    if (break_.active) return false;
    Reschedule();
    return true;
}

StopReason PicCore::Step() { return RunLoop(1, true); }

StopReason PicCore::Run(uint64_t maxCycles) { return RunLoop(maxCycles, false); }

StopReason PicCore::RunTo(uint16_t address, uint64_t maxCycles) {
    address &= pcMask_;
    // The address's own attributes are saved and restored, so a breakpoint already set there
    // survives RunTo.
    uint8_t saved = attrs_[address];
    SetAttributes(address, static_cast<uint8_t>(saved | AddressAttr::Break));
    StopReason r = RunLoop(maxCycles, false);
    SetAttributes(address, saved);
    return r;
}

// ---- Debugger access ---------------------------------------------------------------------------

bool PicCore::IsImplemented(uint16_t address) const {
    if (address >= kDataSpace) return false;
    return map_[address] != kUnimplementedCell;
}

uint8_t PicCore::ReadRegister(uint16_t address) const {
    if (address >= kDataSpace) return 0;
    uint16_t c = map_[address];
    if (c == kUnimplementedCell) return 0;
    const SfrSpec* s = Spec(c);
    if (!s) return file_[c];
    switch (s->kind) {
    // Debugger reads have no side effects. INDF and EECON2 read 0, PCL comes from pc_, timers give
    // their current counts, ports give pin levels rather than the latch, and RCREG is only peeked.
    case SfrKind::Indf:
    case SfrKind::Eecon2: return 0;
    case SfrKind::Pcl: return static_cast<uint8_t>(pc_);
    case SfrKind::Tmr0: return CurrentTmr0();
    case SfrKind::Port: return ports_[s->unit].levels;
    case SfrKind::Tmr1L: return static_cast<uint8_t>(CurrentTmr1());
    case SfrKind::Tmr1H: return static_cast<uint8_t>(CurrentTmr1() >> 8);
    case SfrKind::Tmr2: return CurrentTmr2();
    case SfrKind::Rcreg: return PeekRcreg();
    default: return static_cast<uint8_t>(file_[c] | s->readOnes);
    }
}

void PicCore::WriteRegister(uint16_t address, uint8_t value) {
    if (address >= kDataSpace) return;
    uint16_t c = map_[address];
    if (c == kUnimplementedCell) return;
    const SfrSpec* s = Spec(c);
    if (!s) {
        file_[c] = value;
        return;
    }
    switch (s->kind) {
    case SfrKind::Indf:
    case SfrKind::Eecon2: return;
    // A write to PCL replaces the low byte of pc_, keeps the high bits, and is masked to program
    // memory.
    case SfrKind::Pcl: pc_ = static_cast<uint16_t>(((pc_ & 0xFF00) | value) & pcMask_); return;
    case SfrKind::Tmr0:
        SyncTmr0();
        tmr0_ = value;
        ScheduleTmr0();
        Reschedule();
        return;
    case SfrKind::Port: SetLatch(s->unit, value); return;
    case SfrKind::Tmr1L:
    case SfrKind::Tmr1H:
    case SfrKind::T1con: WriteTimer1(*s, value); return;
    case SfrKind::Tmr2:
    case SfrKind::T2con:
    case SfrKind::Pr2: WriteTimer2(*s, value); return;
    case SfrKind::Txsta:
    case SfrKind::Rcsta:
    case SfrKind::Txreg: WriteUsart(*s, value); return;
    case SfrKind::Adcon0: WriteAdcon0(*s, value); return;
    case SfrKind::Option: {
        SyncTmr0();
        // OptionChanged gets the old value to compare against the new one.
        uint8_t old = file_[c];
        file_[c] = value & s->implemented;
        OptionChanged(old);
        return;
    }
    default:
        file_[c] = value & s->implemented;
        break;
    }
    // After a plain store, state derived from the register is recomputed: the bank offset, pin
    // levels, the interrupt check and the peripheral schedule.
    if (s->kind == SfrKind::Status || s->kind == SfrKind::Fsr) UpdateBankOffset();
    if (s->kind == SfrKind::Tris) UpdatePins(s->unit);
    if (s->kind == SfrKind::PinControl) {
        for (int p = 0; p < PortCount(); ++p) UpdatePins(p);
    }
    if (s->kind == SfrKind::Intcon || s->kind == SfrKind::IntFlags || s->kind == SfrKind::Eecon1)
        RequestInterruptCheck();
    if (s->kind == SfrKind::IntFlags) SchedulePeripherals();
}

void PicCore::SetPrescaler(uint8_t value) {
    SyncTmr0();
    prescaler_ = value;
    ScheduleTmr0();
    Reschedule();
}

// ---- Ports -------------------------------------------------------------------------------------

int PicCore::FindPort(std::string_view name) const {
    for (int i = 0; i < PortCount(); ++i) {
        if (model_.ports[static_cast<size_t>(i)].name == name) return i;
    }
    return -1;
}

void PicCore::SetLatch(int port, uint8_t value) {
    if (port < 0 || port >= PortCount()) return;
    // Latch bits for pins the port lacks are dropped.
    ports_[static_cast<size_t>(port)].latch = value & Port(port).pins;
    UpdatePins(port);
}

uint8_t PicCore::Tris(int port) const {
    if (port < 0 || port >= PortCount()) return 0;
    return file_[map_[Port(port).trisAddress]];
}

void PicCore::SetPinInput(int port, int bit, bool level) {
    if (port < 0 || port >= PortCount() || bit < 0 || bit > 7) return;
    auto& p = ports_[static_cast<size_t>(port)];
    uint8_t m = static_cast<uint8_t>(1u << bit);
    // The driven mask marks pins held by outside input until ReleasePin or SetPortInputs clears
    // them.
    p.driven |= m;
    p.inputs = static_cast<uint8_t>(level ? (p.inputs | m) : (p.inputs & ~m));
    UpdatePins(port);
}

void PicCore::ReleasePin(int port, int bit) {
    if (port < 0 || port >= PortCount() || bit < 0 || bit > 7) return;
    auto& p = ports_[static_cast<size_t>(port)];
    p.driven &= static_cast<uint8_t>(~(1u << bit));
    UpdatePins(port);
}

void PicCore::SetPortInputs(int port, uint8_t levels, uint8_t driven) {
    if (port < 0 || port >= PortCount()) return;
    auto& p = ports_[static_cast<size_t>(port)];
    // Both masks are replaced whole, so a pin left out of driven is released.
    p.driven = driven;
    p.inputs = levels;
    UpdatePins(port);
}

void PicCore::SetT0ckiInput(bool level) {
    // A dedicated T0CKI input counts an edge only when its level changes. Otherwise the level goes
    // to the shared port pin.
    if (model_.hasDedicatedT0cki) {
        bool old = t0ckiLevel_;
        t0ckiLevel_ = level;
        if (old != level) ExternalT0ckiEdge();
        return;
    }
    if (model_.t0ckiPin.port >= 0) SetPinInput(model_.t0ckiPin.port, model_.t0ckiPin.bit, level);
}

}  // namespace zepa::sim
