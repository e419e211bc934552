/*
 * Drives a PicCore built for the processor chosen within the loaded design, and keeps program
 * memory in its own 8192-word array so that it survives when the core is rebuilt. Option setters
 * store their words and call ApplyOptions, which pushes breaks, the configuration word, the clock
 * and the watchdog period into the core. The equipment setup also reselects the processor, which
 * can rebuild the core. RunFor spends a cycle credit through RunChunk and StepOnce, which latch
 * breaks and fire the trigger, while the core's trace and reset callbacks feed the trace memory
 * and the stopwatch.
 */
#include "sim/vx/VxEmulation.h"

#include "core/device/ProcessorIndexes.h"
#include "sim/vx/VxConfigWord.h"
#include "sim/vx/VxRegisters.h"

#include <algorithm>

namespace zepa::sim {

namespace {

// Only the break and trace bits of an emulator word's request field reach the core as attributes.
constexpr uint8_t kAttrMask = AddressAttr::Break | AddressAttr::Trace;
constexpr uint16_t kStatusCarry = 0x01;
constexpr uint16_t kStatusRp0 = 0x20;
constexpr uint16_t kFsr = 0x04;
constexpr uint32_t kWatchdogStepUs = 3000;   // watchdog time unit of the equipment setup
constexpr uint16_t kDefaultWatchdogTime = 6; // 18 ms

// The support bit that ProcessorList entries must carry for this model.
uint8_t SupportBit(VxModel model)
{
    return model == VxModel::Alpha ? EquipmentSupport::VxAlpha : EquipmentSupport::VxBeta;
}

}  // namespace

VxEmulation::VxEmulation() : program_(kProgramRamWords, 0) {}

void VxEmulation::Start(const VxDesign* design)
{
    design_ = design;
    setUpProc_ = 0;
    equip_ = 0;
    oscillator_ = 0;
    trigger_ = 0;
    breaks_ = {};
    run_ = false;
    resetHeld_ = false;
    targetHeld_ = false;
    breakLatched_ = false;
    cause_ = 0;
    resetFlag_ = false;
    brownOut_ = false;
    credit_ = 0;
    trace_.Clear();
    captureOn_ = true;
    markerPending_ = true;
    triggerPulses_ = 0;
    // The core is dropped before SelectProcessor, so CreateCore treats it as a first build and
    // carries over no EEPROM from the previous design.
    core_.reset();
    descriptor_ = {};
    if (!design_) return;
    // The emulator's memory powers up with no instruction and no request anywhere.
    std::fill(program_.begin(), program_.end(), 0);
    // Index 0 never passes the usable test, so this picks the design's first usable processor.
    SelectProcessor(0);
    // 0 - cycles wraps around, so Stopwatch() = cycles + offset starts at 0 modulo 2^64.
    stopwatchOffset_ = core_ ? 0 - core_->Cycles() : 0;
}

void VxEmulation::Stop()
{
    // program_ keeps its contents here; only the next Start with a design clears it.
    design_ = nullptr;
    core_.reset();
    descriptor_ = {};
    run_ = false;
    breakLatched_ = false;
}

// ---- Processor ---------------------------------------------------------------------------------

void VxEmulation::SelectProcessor(int requested)
{
    if (!design_) return;
    const auto& list = ProcessorList();
    const uint8_t support = SupportBit(design_->model);
    // A usable index must be in 1..kProcessorSlots-1, carry the model's support bit, and appear in
    // the design's own processor list.
    auto usable = [&](int index) {
        return index > 0 && index < kProcessorSlots && (list[size_t(index)].support & support) &&
               std::find(design_->processors.begin(), design_->processors.end(), index) != design_->processors.end();
    };
    int index = requested;
    if (!usable(index)) {
        // A processor the design cannot emulate falls back to the design's first one.
        index = 0;
        for (int candidate : design_->processors) {
            if (usable(candidate)) {
                index = candidate;
                break;
            }
        }
    }
    // Skips the rebuild when the processor and the 73-byte RAM state already match. A rebuild
    // gives a fresh core in which only program words, EEPROM and the stopwatch carry over.
    if (core_ && index == descriptor_.index && WantsBigRam(index) == HasBigRam()) return;
    CreateCore(index);
}

bool VxEmulation::WantsBigRam(int index) const
{
    return (equip_ & VxEquipmentSetup::Ram73) && index != Proc::PIC16C58B &&
           zepa::SelectProcessor(index).coreFamily == 3;
}

bool VxEmulation::HasBigRam() const
{
    // A core that runs the 16C58B model while the descriptor names another processor is the sign
    // that the RAM substitution was made.
    return core_ && descriptor_.index != Proc::PIC16C58B && core_->Model().processorIndex == Proc::PIC16C58B;
}

void VxEmulation::CreateCore(int index)
{
    // The old core stays alive until its EEPROM and cycle count have been copied.
    std::unique_ptr<PicCore> old = std::move(core_);
    descriptor_ = zepa::SelectProcessor(index);
    std::optional<PicModel> model = BuildPicModel(descriptor_);
    if (!model) {
        // A processor without a buildable model leaves no core, so Active() turns false, although
        // descriptor_ already names the new processor.
        core_.reset();
        return;
    }
    if (WantsBigRam(index)) {
        // The 73-byte data RAM option gives a 16C54/56 the register file of the 16C58.
        if (auto big = BuildPicModel(zepa::SelectProcessor(Proc::PIC16C58B))) {
            // Only the register file comes from the bigger chip; program size and reset vector
            // stay those of the emulated one.
            big->programWords = model->programWords;
            big->resetVector = model->resetVector;
            model = std::move(big);
        }
    }
    core_ = std::make_unique<PicCore>(std::move(*model));
    core_->SetTraceSink([this](const TraceRecord& r) { OnTrace(r); });
    core_->SetResetSink([this](ResetCause cause) { OnCoreReset(cause); });

    // The program memory lives in the emulator, not in the chip: it survives a change of processor.
    for (uint16_t a = 0; a <= descriptor_.programTop; ++a) {
        const uint16_t word = program_[a];
        core_->SetProgramWord(a, word & descriptor_.wordMask);
        // The request bits above the instruction are shifted down by 8 and cut to the break and
        // trace attributes.
        core_->SetAttributes(a, uint8_t(((word & descriptor_.complementMask) >> 8) & kAttrMask));
    }
    if (old) {
        for (uint16_t i = 0; i < core_->EepromSize() && i < old->EepromSize(); ++i) core_->SetEeprom(i, old->Eeprom(i));
        // Keep the stopwatch running on from the same count.
        stopwatchOffset_ = old->Cycles() + stopwatchOffset_ - core_->Cycles();
    } else {
        stopwatchOffset_ = 0 - core_->Cycles();
    }
    // A fresh core starts with its own defaults, so every option is pushed into it again.
    ApplyOptions();
}

// ---- Options -----------------------------------------------------------------------------------

void VxEmulation::SetProcessorSetup(uint16_t word)
{
    setUpProc_ = word;
    ApplyOptions();
}

void VxEmulation::SetEquipmentSetup(uint16_t word)
{
    equip_ = word;
    // Selecting the processor first lets a rebuild see the new Ram73 bit. The ApplyOptions that
    // follows covers the case where no rebuild happens.
    SelectProcessor((word >> VxEquipmentSetup::ProcessorShift) & VxEquipmentSetup::ProcessorMask);
    ApplyOptions();
}

void VxEmulation::SetOscillator(uint8_t nibble)
{
    oscillator_ = nibble & 0x0F;
    ApplyOptions();
}

// The trigger is evaluated by this class while running, so the core needs no update.
void VxEmulation::SetTrigger(uint16_t word) { trigger_ = word; }

void VxEmulation::SetBreakEnables(uint16_t word)
{
    breaks_.enables = word;
    ApplyOptions();
}

void VxEmulation::SetBreakAddress(uint16_t word)
{
    breaks_.address = uint16_t(word % kDataSpace);
    ApplyOptions();
}

void VxEmulation::SetBreakValueMask(uint16_t word)
{
    breaks_.value = uint8_t(word);
    // Low byte is the value and high byte the mask: 0xF012 gives value 0x12 and mask 0xF0.
    breaks_.mask = uint8_t(word >> 8);
    ApplyOptions();
}

void VxEmulation::SetClockHz(uint32_t hz)
{
    clockHz_ = hz;
    ApplyOptions();
}

uint16_t VxEmulation::ConfigWord() const
{
    if (!core_) return 0;
    return BuildConfigWord(descriptor_, core_->Model().wdteMask, setUpProc_, oscillator_);
}

void VxEmulation::ApplyOptions()
{
    if (!core_) return;
    core_->SetEventBreaks(breaks_);
    core_->SetConfigWord(ConfigWord());
    // A clock of 0 leaves the core's own clock in place.
    if (clockHz_) core_->SetClockHz(clockHz_);
    uint16_t time = (equip_ >> VxEquipmentSetup::WatchdogTimeShift) & VxEquipmentSetup::WatchdogTimeMask;
    if (time == 0) time = kDefaultWatchdogTime;
    // Four oscillator clocks make one instruction cycle. Example: the default time 6 at 4 MHz
    // gives 6*3000*4000000/4/1000000 = 18000 cycles.
    const uint64_t cycles = uint64_t(time) * kWatchdogStepUs * core_->ClockHz() / 4 / 1000000;
    // At least one cycle, so a very slow clock never yields a zero watchdog period.
    core_->SetWatchdogPeriodCycles(uint32_t(std::max<uint64_t>(1, cycles)));
}

// ---- Memories ----------------------------------------------------------------------------------

void VxEmulation::WriteProgram(uint16_t address, uint16_t word)
{
    if (!core_) return;
    // The address wraps into the chip's program space; program_ keeps the full word with its
    // request bits, and the core gets only the instruction.
    const uint16_t a = address & ProgramMask();
    program_[a] = word;
    core_->SetProgramWord(a, word & descriptor_.wordMask);
    core_->SetAttributes(a, uint8_t(((word & descriptor_.complementMask) >> 8) & kAttrMask));
}

uint16_t VxEmulation::ReadProgram(uint16_t address) const
{
    if (!core_) return 0;
    return program_[address & ProgramMask()];
}

int VxEmulation::DebugWidth(uint16_t address) const
{
    // PC and the eight stack slots are as wide as the chip's address bits (at least 1); everything
    // else is 8 bits.
    const bool wide = address == VxDebug::Pc || (address >= VxDebug::Stack && address < VxDebug::Stack + 8);
    return wide ? std::max<int>(1, descriptor_.hwAddressBits) : 8;
}

uint16_t VxEmulation::ReadDebug(uint16_t address) const
{
    if (!core_) return 0;
    const PicCore& c = *core_;
    address &= VxDebug::Mask;
    // PC is tested before the register range, so any overlap with that range goes to the program
    // counter.
    if (address == VxDebug::Pc) return c.Pc();
    if (address < VxDebug::RegisterEnd) return c.ReadRegister(address);
    if (address == VxDebug::W) return c.W();
    if (address == VxDebug::LatchFirst) return c.PortCount() > 0 ? c.Latch(0) : 0;
    if (address == VxDebug::LatchSecond) return c.PortCount() > 1 ? c.Latch(1) : 0;
    if (address == VxDebug::Hold) {
        // Reads the hold of the interrupt-on-change port when the model has one, otherwise that of
        // the main port.
        const int port = c.Model().changePortRef.port >= 0 ? c.Model().changePortRef.port : c.Model().mainPort;
        return port < c.PortCount() ? c.PortHold(port) : 0;
    }
    if (address >= VxDebug::Stack && address < VxDebug::Stack + 8) {
        const int level = address - VxDebug::Stack;
        // Levels beyond the chip's stack depth read as 0, as do absent ports above.
        return level < c.StackDepth() ? c.StackLevel(level) : 0;
    }
    if (address == VxDebug::StackInUse) return uint16_t(c.StackLevelsInUse());
    if (address >= VxDebug::Eeprom) return c.Eeprom(uint16_t(address - VxDebug::Eeprom));
    return 0;
}

void VxEmulation::WriteDebug(uint16_t address, uint16_t value, bool word)
{
    if (!core_) return;
    PicCore& c = *core_;
    address &= VxDebug::Mask;
    if (address == VxDebug::Pc) {
        // A word sets the whole program counter; a byte only its low part, as PCL.
        c.SetPc(word ? value : uint16_t((c.Pc() & 0xFF00) | (value & 0xFF)));
    } else if (address < VxDebug::RegisterEnd) {
        c.WriteRegister(address, uint8_t(value));
    } else if (address == VxDebug::W) {
        c.SetW(uint8_t(value));
    } else if (address == VxDebug::LatchFirst) {
        c.SetLatch(0, uint8_t(value));
    } else if (address == VxDebug::LatchSecond) {
        c.SetLatch(1, uint8_t(value));
    } else if (address >= VxDebug::Stack && address < VxDebug::Stack + 8) {
        c.SetStackLevel(address - VxDebug::Stack, value);
    } else if (address >= VxDebug::Eeprom) {
        c.SetEeprom(uint16_t(address - VxDebug::Eeprom), uint8_t(value));
    }
}

// ---- Run control -------------------------------------------------------------------------------

void VxEmulation::SetRun(bool run)
{
    // Only a rising run marks the next trace record and lets the run pass a code break at its
    // first address.
    if (run && !run_) {
        markerPending_ = true;
        passBreak_ = true;
    }
    run_ = run;
    // Credit is dropped whenever the target cannot run, so stale cycles are not spent later.
    if (!Running()) credit_ = 0;
}

void VxEmulation::TargetReset(ResetKind kind)
{
    if (!core_) return;
    const uint64_t before = core_->Cycles();
    // The flag makes OnCoreReset ignore the reset the core reports from this call; the stopwatch
    // is handled here instead.
    inTargetReset_ = true;
    core_->Reset(kind);
    inTargetReset_ = false;
    // A power-on reset restarts the chip's cycle counter; the stopwatch runs on unless told.
    stopwatchOffset_ += before - core_->Cycles();
    if (equip_ & VxEquipmentSetup::ClearStopwatchByReset) ClearStopwatch();
    markerPending_ = true;
}

void VxEmulation::SetResetHold(bool hold)
{
    // Every call with true resets again, even when the target is already held.
    if (hold) TargetReset(ResetKind::Mclr);
    resetHeld_ = hold;
    if (!Running()) credit_ = 0;
}

void VxEmulation::Step()
{
    // A step is allowed while stopped or with a break latched, but not while running or held in
    // reset.
    if (!core_ || Running() || resetHeld_ || targetHeld_) return;
    markerPending_ = true;
    StepOnce();
}

void VxEmulation::ClearBreak()
{
    const bool wasLatched = breakLatched_;
    breakLatched_ = false;
    cause_ = 0;
    if (core_) core_->ClearBreak();
    // Resuming after a latched break lets the run pass the code break it stopped on.
    if (wasLatched && run_) {
        markerPending_ = true;
        passBreak_ = true;
    }
}

void VxEmulation::WakeUp()
{
    // 14-bit cores go on after SLEEP; 12-bit cores wake through a reset, which is the debugger's own.
    if (core_) core_->WakeUp();
}

void VxEmulation::OnCoreReset(ResetCause cause)
{
    if (inTargetReset_) return;  // TargetReset looks after its own resets
    // The target's own watchdog and wake-on-change resets are the application's; the reset through
    // which a 12-bit core wakes up is the debugger's.
    if (cause == ResetCause::Watchdog || cause == ResetCause::WakeOnChange) resetFlag_ = true;
    if (equip_ & VxEquipmentSetup::ClearStopwatchByReset) ClearStopwatch();
}

void VxEmulation::ClearStopwatch()
{
    stopwatchOffset_ = core_ ? 0 - core_->Cycles() : 0;
}

uint64_t VxEmulation::Stopwatch() const
{
    return core_ ? core_->Cycles() + stopwatchOffset_ : 0;
}

uint8_t VxEmulation::Prescaler() const { return core_ ? core_->Prescaler() : 0; }

void VxEmulation::IncrementPrescaler()
{
    // The uint8_t sum wraps, so 255 steps to 0.
    if (core_) core_->SetPrescaler(uint8_t(core_->Prescaler() + 1));
}

void VxEmulation::LatchBreak(uint8_t cause)
{
    breakLatched_ = true;
    // Causes accumulate until ClearBreak. Cause 0 marks a code break this class found itself. Zero
    // credit ends the RunFor loop.
    cause_ |= cause;
    credit_ = 0;
}

uint16_t VxEmulation::TriggerAddress() const { return trigger_ & kTriggerAddressMask & ProgramMask(); }

void VxEmulation::FireTrigger()
{
    ++triggerPulses_;
    // The flag covers just the next core step, so OnTrace marks only that instruction's record.
    triggerInstruction_ = true;
    if (equip_ & VxEquipmentSetup::ClearStopwatchByTrigger) ClearStopwatch();
}

bool VxEmulation::StepOnce()
{
    PicCore& c = *core_;
    // The trigger fires before the instruction at its address executes, and not while the chip
    // sleeps.
    if (TriggerEnabled() && c.Pc() == TriggerAddress() && !c.Sleeping()) FireTrigger();
    const StopReason r = c.Step();
    triggerInstruction_ = false;
    passBreak_ = false;
    // A break stop without cause bits is not latched on a single step.
    if (r == StopReason::Break && c.LastBreak().cause) LatchBreak(c.LastBreak().cause);
    return !breakLatched_;
}

bool VxEmulation::RunChunk(uint64_t budget)
{
    PicCore& c = *core_;
    // The chip passes a code break where a run begins; only the first run after a start or a
    // cleared break may, not one that merely continues after a time slice ended there.
    const bool pass = passBreak_;
    passBreak_ = false;
    // A code break at the current PC stops before that instruction executes, unless this chunk may
    // pass it.
    if (!pass && !c.Sleeping() && (c.Attributes(c.Pc()) & AddressAttr::Break)) {
        LatchBreak(0);
        return false;
    }
    if (!TriggerEnabled()) {
        if (c.Run(budget) == StopReason::Break) LatchBreak(c.LastBreak().cause);
        return !breakLatched_;
    }
    const uint16_t trigger = TriggerAddress();
    // At the trigger address one instruction is stepped, so the trigger fires on it.
    if (c.Pc() == trigger && !c.Sleeping()) return StepOnce();
    if (c.RunTo(trigger, budget) == StopReason::Break) {
        const BreakInfo b = c.LastBreak();
        const bool ownBreak = (c.Attributes(trigger) & AddressAttr::Break) != 0;
        // A stop at the trigger with the code flag, no cause, and no break bit of its own there
        // comes only from RunTo. It returns true with no cycles used, and the next chunk steps the
        // trigger instruction.
        if (b.code && b.cause == 0 && c.Pc() == trigger && !ownBreak) {
            c.ClearBreak();  // only our stop before the trigger address
            return true;
        }
        LatchBreak(b.cause);
    }
    return !breakLatched_;
}

void VxEmulation::RunFor(uint64_t cycles)
{
    if (!Running()) {
        credit_ = 0;
        return;
    }
    // Clamping keeps the addition from overflowing. credit_ can go negative when the core overruns
    // its budget, and that debt carries into the next call while running.
    credit_ += int64_t(std::min<uint64_t>(cycles, uint64_t(INT64_MAX / 2)));
    int idle = 0;
    while (credit_ > 0 && Running()) {
        const uint64_t before = core_->Cycles();
        // False means a break was latched.
        if (!RunChunk(uint64_t(credit_))) break;
        const uint64_t used = core_->Cycles() - before;
        credit_ -= int64_t(used);
        // A stop before the trigger address uses no cycle; twice in a row means nothing can run.
        if (used == 0 && ++idle > 1) break;
        if (used) idle = 0;
    }
    if (!Running()) credit_ = 0;
}

// ---- Trace -------------------------------------------------------------------------------------

void VxEmulation::OnTrace(const TraceRecord& r)
{
    if (!captureOn_) return;
    VxTraceEntry e;
    // The cycle stamp is the stopwatch, truncated to 32 bits.
    e.cycle = uint32_t(r.cycle + stopwatchOffset_);
    // The trace window shows a record's instruction at "next address - 1", so the box stores the address
    // after the fetched one, not where a CALL, RETURN, GOTO or taken skip went.
    e.nextAddress = uint16_t((r.address + 1) & ProgramMask());
    e.input = r.input;
    e.output = r.output;
    e.carry = (r.status & kStatusCarry) != 0;
    // Family 3 shows FSR bits 5-6 as a bank number, other 12-bit cores show FSR bit 5, and 14-bit
    // cores show STATUS RP0.
    if (descriptor_.coreFamily == 3) {
        e.bankIsNumber = true;
        e.bank = uint8_t((core_->ReadRegister(kFsr) >> 5) & 3);
    } else if (descriptor_.Is12Bit()) {
        e.bank = uint8_t((core_->ReadRegister(kFsr) >> 5) & 1);
    } else {
        e.bank = (r.status & kStatusRp0) ? 1 : 0;
    }
    e.trigger = triggerInstruction_ && r.address == TriggerAddress();
    // Only the first record after a start, step, reset or resumed break carries the marker.
    e.marker = markerPending_;
    markerPending_ = false;
    // A full trace memory stops the target after the instruction that filled it.
    if (trace_.Record(e) && (breaks_.enables & BreakEnable::TraceOverflow)) core_->RequestBreak(BreakCause::Trace);
}

// ---- Application side --------------------------------------------------------------------------

void VxEmulation::SetExternalBreakInput(bool level)
{
    // The level is stored even without a core, so ExternalBreakInput() still reports it.
    externalBreak_ = level;
    if (!core_) return;
    core_->SetExternalBreakInput(level);
    // The edge stops a running target at once, not only when its next time slice begins.
    if (Running() && core_->LastBreak().active && (core_->LastBreak().cause & BreakCause::External))
        LatchBreak(BreakCause::External);
}

void VxEmulation::SetMcLrInput(bool low)
{
    const bool was = mclrLow_;
    mclrLow_ = low;
    const bool honoured = (equip_ & VxEquipmentSetup::McLrReset) && (setUpProc_ & VxProcessorSetup::McLrNotIo);
    // Only a falling edge with the option honoured resets. TargetReset does not set the reset
    // flag, so it is set here.
    if (low && !was && honoured) {
        TargetReset(ResetKind::Mclr);
        resetFlag_ = true;
    }
    // The held state is recomputed from both inputs on every call, so -MCLR and the supply can
    // each hold the target independently.
    targetHeld_ = (mclrLow_ && honoured) || (!vappOn_ && (equip_ & VxEquipmentSetup::VddReset));
}

void VxEmulation::SetApplicationVdd(bool on)
{
    const bool was = vappOn_;
    vappOn_ = on;
    const bool honoured = (equip_ & VxEquipmentSetup::VddReset) != 0;
    if (on && !was && honoured) {
        const bool bor = (setUpProc_ & VxProcessorSetup::BrownOut) != 0;
        TargetReset(bor ? ResetKind::BrownOut : ResetKind::PowerOn);
        resetFlag_ = true;
        // BrownOutFlag then reports that the reset was of the brown-out kind.
        brownOut_ = bor;
    }
    const bool mclrHonoured =
        (equip_ & VxEquipmentSetup::McLrReset) && (setUpProc_ & VxProcessorSetup::McLrNotIo);
    targetHeld_ = (mclrLow_ && mclrHonoured) || (!vappOn_ && honoured);
}

}  // namespace zepa::sim
