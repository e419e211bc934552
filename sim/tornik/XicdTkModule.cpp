/*
 * Models the module logic that the programmer's commands drive. Write dispatches to the line,
 * latch, control, function and serial-programming handlers, and Read returns the buffer, event,
 * loop-back and status bytes. Run control goes through the target's debug entry and an
 * ExecutiveLink: EnterDebug greets the executive and reads the saved context, and Go sends Resume,
 * then arms the breakpoint or steps one instruction. Sync runs after every write and at the start
 * of Advance; it drops stale debug state and catches a new target start at its reset vector. Cell
 * access translates data-image numbers into executive requests, serving PCL, STATUS, FSR, PCLATH
 * and W from the context copy.
 */
#include "sim/tornik/XicdTkModule.h"

#include "sim/tornik/TornikProtocol.h"

namespace zepa::sim {

namespace {

namespace E = ExecutiveCommand;
using State = IcdTarget::State;

constexpr uint16_t kIntcon = 0x0B;
constexpr uint8_t kGie = 0x80;
// Masking with this folds a banked address onto its bank-0 offset, so 0x83 becomes STATUS at 0x03.
constexpr uint16_t kBankOffset = 0x7F;
constexpr uint16_t kPcl = 0x02, kStatus = 0x03, kFsr = 0x04, kPclath = 0x0A;
// Work of one serial programming frame and of the programming pulse, in target cycles.
constexpr uint64_t kIcspFrameCycles = 64;
// Converted to target cycles in Function: at 4 MHz, 1000000 cycles per second times 4000 µs gives
// 4000 cycles.
constexpr uint64_t kPulseMicroseconds = 4000;
constexpr int kReturnInstructions = 64;

}  // namespace

// The target's current start count is taken as seen, so the first Sync does not treat the existing
// start as a new one.
XicdTkModule::XicdTkModule(IcdTarget& target, ExecutiveLink::Timing timing)
    : target_(target), link_(target, timing), seenStarts_(target.Starts())
{
}

void XicdTkModule::Restart()
{
    // Outputs off first, so that the target leaves programming mode before it leaves reset.
    target_.SetVpp(false);
    target_.SetModuleReset(false);
    // SetLine sets the Restart line before calling Restart, so its level is kept through the fill
    // and the module stays held while the line is 1.
    const bool restartHeld = lines_[TornikLine::Restart];
    lines_.fill(false);
    lines_[TornikLine::Restart] = restartHeld;
    overcurrent_ = false;
    latch_ = 0;
    function_ = 0;
    go_ = false;
    event_ = TornikEvent::None;
    buffer_.clear();
    bufferPos_ = 0;
    haltPending_ = false;
    Sync();
}

void XicdTkModule::Write(uint8_t command, uint8_t argument)
{
    const bool restartLine = command == TornikCommand::Line && (argument >> 4) == TornikLine::Restart;
    // While held, reads still work, but every write except the one that changes the Restart line
    // is dropped.
    if (lines_[TornikLine::Restart] && !restartLine) return;  // held in its initial state
    switch (command) {
    case TornikCommand::IcspCommand: IcspCommand(argument); break;
    // Writing 0x12 and then 0x34 leaves 0x1234; only the last two bytes survive.
    case TornikCommand::DataLatch: latch_ = uint16_t((latch_ << 8) | argument); break;
    case TornikCommand::Control: Control(argument); break;
    case TornikCommand::Line: SetLine(uint8_t(argument >> 4), (argument & 1) != 0); break;
    case TornikCommand::Function: Function(argument); break;
    default: break;
    }
    Sync();
}

uint8_t XicdTkModule::Read(uint8_t command)
{
    switch (command) {
    // Past the end, the read returns 0 and the position does not move.
    case TornikCommand::ReadBuffer: return bufferPos_ < buffer_.size() ? buffer_[bufferPos_++] : 0;
    case TornikCommand::ReadEvent: return event_;
    case TornikCommand::ReadInputs: return lines_[TornikLine::Loopback] ? 1 : 0;
    case TornikCommand::ReadStatus: return Status();
    default: return 0xFF;
    }
}

uint8_t XicdTkModule::Status() const
{
    const State state = target_.GetState();
    uint8_t s = 0;
    if (target_.Powered()) s |= TornikStatus::Power;
    if (state == State::Running || state == State::Debug) s |= TornikStatus::McLrHigh;
    const bool halted = inDebug_ && state == State::Debug;
    if (halted) s |= TornikStatus::InDebug;
    // A target in Debug state whose executive never answered is reported as running, not as
    // halted.
    if (state == State::Running || (state == State::Debug && !halted)) s |= TornikStatus::Running;
    if (overcurrent_) s |= TornikStatus::Overcurrent;
    if (target_.ResetFlag()) s |= TornikStatus::ResetFlag;
    if (state == State::Programming) s |= TornikStatus::Programming;
    return s;
}

uint16_t XicdTkModule::BreakpointAddress() const
{
    // Bit 5 (SingleStep) is masked off. For example, function 0x21 with latch low byte 0x80 gives
    // address 0x180.
    return uint16_t(((function_ & TornikFunction::BreakHighMask) << 8) | (latch_ & 0xFF));
}

// ---- Lines -------------------------------------------------------------------------------------

void XicdTkModule::SetLine(uint8_t line, bool level)
{
    // This keeps the index inside the 16-entry line array.
    line &= 0x0F;
    switch (line) {
    case TornikLine::Restart:
        lines_[line] = level;
        if (level) Restart();
        return;
    case TornikLine::HoldReset:
        lines_[line] = level;
        target_.SetModuleReset(level);
        return;
    case TornikLine::Vpp:
    case TornikLine::IcspDrivers:
        if (level && overcurrent_) return;  // the protection holds them off until cleared
        if (level && shortCircuit_) {
            TripOvercurrent();
            return;
        }
        lines_[line] = level;
        // Only Vpp drives the target directly; the drivers line is checked later by IcspCommand
        // and Function.
        if (line == TornikLine::Vpp) target_.SetVpp(level);
        return;
    case TornikLine::Halt:
        lines_[line] = level;
        if (level) Halt();
        return;
    case TornikLine::ClearOvercurrent:
        lines_[line] = level;
        if (level) overcurrent_ = false;
        return;
    case TornikLine::ClearResetFlag:
        lines_[line] = level;
        if (level) target_.ClearResetFlag();
        return;
    default:
        lines_[line] = level;  // lamp, connection, loop-back and the lines without a function
        return;
    }
}

void XicdTkModule::TripOvercurrent()
{
    overcurrent_ = true;
    lines_[TornikLine::Vpp] = false;
    lines_[TornikLine::IcspDrivers] = false;
    target_.SetVpp(false);
}

// ---- Serial programming ------------------------------------------------------------------------

void XicdTkModule::IcspCommand(uint8_t argument)
{
    // Without programming mode and drivers enabled, the frame costs no work and leaves the buffer
    // unchanged.
    if (target_.GetState() != State::Programming || !lines_[TornikLine::IcspDrivers]) return;
    workCycles_ += kIcspFrameCycles;
    // The data latch holds the 16-bit data frame: start bit, 14 data bits, stop bit.
    const auto read = target_.Icsp(uint8_t(argument & 0x3F), uint16_t((latch_ >> 1) & IcdTarget::kBlankWord));
    if (read) {
        // A read result goes into the buffer high byte first, replacing what was there before.
        buffer_ = {uint8_t(*read >> 8), uint8_t(*read)};
        bufferPos_ = 0;
    }
}

void XicdTkModule::Function(uint8_t value)
{
    function_ = value;
    if ((value & TornikFunction::ProgrammingPulse) && target_.GetState() == State::Programming &&
        lines_[TornikLine::IcspDrivers]) {
        target_.EndCycle();
        workCycles_ += uint64_t(target_.Core().ClockHz()) / 4 * kPulseMicroseconds / 1000000;
    }
}

// ---- Run control -------------------------------------------------------------------------------

void XicdTkModule::Halt()
{
    if (!Connected() || target_.GetState() != State::Running) return;
    // A sleeping target cannot be halted now, so the halt waits for Advance to wake it through
    // ServePendingHalt.
    if (target_.Core().Sleeping()) {
        haltPending_ = true;
        pendingEvent_ = TornikEvent::HaltRequest;
        return;
    }
    EnterDebug(TornikEvent::HaltRequest);
}

void XicdTkModule::EnterDebug(uint8_t event)
{
    haltPending_ = false;
    // If the target refuses debug entry, the only effect is that any pending halt is cleared.
    if (!target_.EnterDebug()) return;
    link_.Attach();
    link_.Send(E::Hello);
    const uint8_t hello = link_.Receive();
    // The version byte is consumed whatever the greeting was, so the next reply lines up.
    link_.Receive();  // version
    snapshot_.clear();
    if (hello != E::HelloReply) {
        inDebug_ = false;
        // For example, a halt request with no executive answering reports event 0x81.
        event_ = uint8_t(event | TornikEvent::NoExecutive);
        return;
    }
    inDebug_ = true;
    event_ = event;
    ReadContext();
}

void XicdTkModule::DropDebug()
{
    inDebug_ = false;
    haltPending_ = false;
    snapshot_.clear();
}

void XicdTkModule::Go()
{
    if (!Connected()) return;
    const bool step = (function_ & TornikFunction::SingleStep) != 0;
    // go_ also decides whether a later reset runs the target or halts it at the vector.
    go_ = !step;
    // Outside debug, Go only records that choice.
    if (!inDebug_) return;
    // The order matters: Resume goes out, the target finishes its return, the link is released,
    // and only then does the target leave debug.
    link_.SendFinal(E::Resume);
    target_.FinishReturn(kReturnInstructions);
    link_.Detach();
    target_.LeaveDebug();
    DropDebug();
    event_ = TornikEvent::None;
    if (!step) {
        // The breakpoint is armed from the current function and latch values before the program
        // runs.
        target_.ArmBreakpoint(BreakpointAddress());
        return;
    }
    // After one instruction, a sleeping target defers its SingleStep halt until it wakes.
    target_.StepProgram();
    if (target_.Core().Sleeping()) {
        haltPending_ = true;
        pendingEvent_ = TornikEvent::SingleStep;
        return;
    }
    EnterDebug(TornikEvent::SingleStep);
}

void XicdTkModule::Sync()
{
    if (target_.GetState() != State::Debug && inDebug_) DropDebug();
    // A changed start count means the target was restarted, so the old debug state, link and event
    // are discarded.
    if (target_.Starts() == seenStarts_) return;
    seenStarts_ = target_.Starts();
    DropDebug();
    link_.Detach();
    event_ = TornikEvent::None;
    if (Connected() && !go_ && target_.GetState() == State::Running) EnterDebug(TornikEvent::ResetVector);
}

void XicdTkModule::Advance(uint64_t cycles)
{
    Sync();
    // A target that is in reset, programming or debug only advances its own state.
    if (target_.GetState() != State::Running) {
        target_.Advance(cycles);
        return;
    }
    if (haltPending_) {
        ServePendingHalt(cycles);
        return;
    }
    // A true result from the target's Advance is taken as a breakpoint hit.
    if (target_.Advance(cycles)) EnterDebug(TornikEvent::Breakpoint);
}

void XicdTkModule::ServePendingHalt(uint64_t cycles)
{
    // A sleeping target halts as soon as it wakes, before it can go back to sleep.
    PicCore& core = target_.Core();
    const uint64_t end = core.Cycles() + cycles;
    while (core.Sleeping() && core.Cycles() < end) {
        const uint64_t before = core.Cycles();
        target_.StepProgram();
        // The loop stops if a step uses no cycles, so a target that never wakes cannot spin
        // forever.
        if (core.Cycles() == before) break;  // nothing will wake it
    }
    // If the target is still asleep, haltPending_ stays set and the next Advance tries again.
    if (!core.Sleeping()) EnterDebug(pendingEvent_);
}

uint64_t XicdTkModule::TakeWorkCycles()
{
    const uint64_t cycles = workCycles_ + link_.TakeCycles();
    workCycles_ = 0;
    return cycles;
}

// ---- Debug state -------------------------------------------------------------------------------

void XicdTkModule::ReadContext()
{
    // The executive sends W, STATUS, PCLATH and FSR in this order, and WriteContext sends them
    // back in the same order.
    link_.Send(E::ReadContext);
    w_ = link_.Receive();
    status_ = link_.Receive();
    pclath_ = link_.Receive();
    fsr_ = link_.Receive();
}

void XicdTkModule::WriteContext()
{
    link_.Send(E::WriteContext);
    link_.Send(w_);
    link_.Send(status_);
    link_.Send(pclath_);
    link_.Send(fsr_);
}

void XicdTkModule::Control(uint8_t code)
{
    // For example, code 0x21 with latch low byte 0x05 addresses cell 0x105.
    const uint16_t cell = uint16_t(((code & TornikControl::CellHighMask) << 8) | (latch_ & 0xFF));
    // The high nibble selects the action; Go and Capture act only when the low nibble is zero.
    switch (code & 0xF0) {
    case TornikControl::Stop: go_ = false; return;
    case TornikControl::Go:
        if (code == TornikControl::Go) Go();
        return;
    case TornikControl::ReadCell:
        buffer_.clear();
        bufferPos_ = 0;
        // If the target is not halted, the buffer stays empty and ReadBuffer returns 0.
        if (Connected() && inDebug_) buffer_.push_back(ReadCell(cell));
        return;
    // The latch's high byte, written first, is the value; the low byte is written second and gives
    // the cell's low bits.
    case TornikControl::WriteCell: WriteCell(cell, uint8_t(latch_ >> 8)); return;
    case TornikControl::Capture:
        if (code == TornikControl::Capture) Capture();
        return;
    default: return;
    }
}

uint8_t XicdTkModule::ReadRegister(uint16_t address)
{
    // The context registers are answered from the saved copies in every bank, and PCL gives the
    // low byte of the halt PC.
    switch (address & kBankOffset) {
    case kPcl: return uint8_t(target_.HaltPc());
    case kStatus: return status_;
    case kFsr: return fsr_;
    case kPclath: return pclath_;
    default: break;
    }
    // An unimplemented address reads 0 without any link traffic.
    if (!target_.Core().IsImplemented(address)) return 0;
    link_.Send(E::ReadReg);
    link_.Send(uint8_t(address >> 8));
    link_.Send(uint8_t(address));
    uint8_t value = link_.Receive();
    // The debug logic holds interrupts off; the program's own enable is what it sees.
    if ((address & kBankOffset) == kIntcon) value = uint8_t((value & ~kGie) | (target_.SavedGie() ? kGie : 0));
    return value;
}

uint8_t XicdTkModule::ReadCell(uint16_t cell)
{
    if (cell < TornikCell::RegisterEnd) return ReadRegister(cell);
    if (cell == TornikCell::W) return w_;
    const uint16_t eepromSize = target_.Core().EepromSize();
    // With a 256-byte EEPROM, cells 0x300 to 0x3FF are accepted.
    if (cell >= TornikCell::EepromBase && cell < TornikCell::EepromBase + eepromSize) {
        link_.Send(E::ReadEeprom);
        link_.Send(uint8_t(cell - TornikCell::EepromBase));
        return link_.Receive();
    }
    return 0;
}

void XicdTkModule::WriteCell(uint16_t cell, uint8_t value)
{
    if (!Connected() || !inDebug_) return;
    // Any write makes the cached capture stale.
    snapshot_.clear();
    const uint16_t eepromSize = target_.Core().EepromSize();
    if (cell == TornikCell::W) {
        w_ = value;
        WriteContext();
        return;
    }
    if (cell >= TornikCell::EepromBase && cell < TornikCell::EepromBase + eepromSize) {
        link_.Send(E::WriteEeprom);
        link_.Send(uint8_t(cell - TornikCell::EepromBase));
        link_.Send(value);
        // The executive waits for the write before it takes the next command.
        link_.Idle(target_.Core().EepromWriteCycles() + 64);
        return;
    }
    // Cells above W that are not EEPROM are ignored.
    if (cell >= TornikCell::RegisterEnd) return;
    switch (cell & kBankOffset) {
    case kPcl: return;  // the program resumes where it halted
    case kStatus: status_ = value; WriteContext(); return;
    case kFsr: fsr_ = value; WriteContext(); return;
    case kPclath: pclath_ = value; WriteContext(); return;
    case kIntcon:
        // The program's GIE goes to the saved copy, and the register itself is written with GIE
        // cleared.
        target_.SetSavedGie((value & kGie) != 0);
        value = uint8_t(value & ~kGie);
        break;
    default: break;
    }
    if (!target_.Core().IsImplemented(cell)) return;
    link_.Send(E::WriteReg);
    link_.Send(uint8_t(cell >> 8));
    link_.Send(uint8_t(cell));
    link_.Send(value);
}

void XicdTkModule::Capture()
{
    buffer_.clear();
    bufferPos_ = 0;
    if (!Connected() || !inDebug_) return;
    // The capture is reused while halted until a write or a change of debug state clears it.
    if (snapshot_.empty()) {
        const uint16_t pc = target_.HaltPc();
        std::vector<uint8_t> state = {uint8_t(pc >> 8), uint8_t(pc), w_};
        // Registers go through ReadRegister, so the context copies and the program's GIE appear
        // here just as in single cell reads.
        for (uint16_t a = 0; a < TornikCapture::RegisterCount; ++a) state.push_back(ReadRegister(a));
        const uint16_t eepromSize = target_.Core().EepromSize();
        for (uint16_t n = 0; n < eepromSize; ++n) state.push_back(ReadCell(uint16_t(TornikCell::EepromBase + n)));
        snapshot_ = std::move(state);
    }
    buffer_ = snapshot_;
}

}  // namespace zepa::sim
