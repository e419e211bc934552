#include "sim/tornik/IcdTarget.h"

#include "core/device/ProcessorIndexes.h"

namespace zepa::sim {

namespace {

constexpr uint16_t kIntcon = 0x0B;
constexpr uint8_t kGie = 0x80;
constexpr uint16_t kGotoMask = 0x3800;
constexpr uint16_t kGoto = 0x2800;
constexpr uint16_t kCall = 0x2000;
constexpr uint16_t kClrwdt = 0x0064;
constexpr uint16_t kStatus = 0x03;
constexpr uint16_t kJumpTarget = 0x07FF;
constexpr uint16_t kPageBits = 0x1800;
constexpr uint16_t kProgramSpace = 0x1FFF;
// Code protection bits of the configuration word: CP1:CP0 twice on the 16F87x, CP alone on the
// 16F87xA; CPD protects the data EEPROM on both.
constexpr uint16_t kCodeProtect = 0x3030;
constexpr uint16_t kCodeProtectA = 0x2000;
constexpr uint16_t kDataProtect = 0x0100;

}  // namespace

IcdTarget::IcdTarget(int processorIndex, uint32_t clockHz, uint8_t revision)
{
    descriptor_ = SelectProcessor(processorIndex);
    core_ = PicCore::Create(descriptor_);
    if (!core_ || descriptor_.icdAreaStart < 0) {
        // Only rows with a simulator model and debugger fields can sit on the board.
        descriptor_ = SelectProcessor(Proc::PIC16F877);
        core_ = PicCore::Create(descriptor_);
    }
    core_->SetClockHz(clockHz);
    pcMask_ = uint16_t(core_->ProgramSize() - 1);
    portB_ = core_->FindPort("B");
    config_.fill(kBlankWord);
    config_[kDeviceIdIndex] = uint16_t((descriptor_.deviceId | (revision & ~descriptor_.deviceIdMask)) & kBlankWord);
    core_->SetConfigWord(config_[kConfigWordIndex]);
    UpdateState();
}

// ---- The board ---------------------------------------------------------------------------------

void IcdTarget::SetPowered(bool on)
{
    if (on == powered_) return;
    powered_ = on;
    if (on) {
        core_->Reset(ResetKind::PowerOn);
        resetFlag_ = true;
    }
    UpdateState();
}

void IcdTarget::SetApplicationReset(bool held)
{
    if (held == appReset_) return;
    appReset_ = held;
    if (held && powered_) resetFlag_ = true;
    UpdateState();
}

void IcdTarget::SetModuleReset(bool held)
{
    if (held == moduleReset_) return;
    moduleReset_ = held;
    UpdateState();
}

void IcdTarget::SetVpp(bool on)
{
    if (on == vpp_) return;
    // Programming mode is entered only by raising -MCLR from low to the programming voltage.
    const bool entering = on && powered_ && state_ == State::Reset;
    vpp_ = on;
    if (entering) {
        state_ = State::Programming;
        address_ = 0;
        setup_ = 0;
        cycle_ = Cycle::None;
        return;
    }
    if (!on && state_ == State::Programming) state_ = State::Reset;
    UpdateState();
}

void IcdTarget::UpdateState()
{
    if (state_ == State::Debug && (!powered_ || HeldInReset())) HoldWatchdog(false);
    if (!powered_) {
        state_ = State::Off;
        DisarmBreakpoint();
        return;
    }
    if (state_ == State::Programming && vpp_) return;
    if (HeldInReset()) {
        state_ = State::Reset;
        return;
    }
    if (state_ == State::Running || state_ == State::Debug) return;
    Start();
}

void IcdTarget::Start()
{
    // The supply's own power-on reset has been applied already when the chip comes from Off.
    if (state_ != State::Off) core_->Reset(ResetKind::Mclr);
    state_ = State::Running;
    resumed_ = false;
    ++starts_;
}

void IcdTarget::SetConfigArea(int index, uint16_t word)
{
    WriteConfig(index & 7, word);
}

void IcdTarget::WriteConfig(int index, uint16_t word)
{
    config_[size_t(index)] = word & kBlankWord;
    if (index == kConfigWordIndex) core_->SetConfigWord(config_[size_t(index)]);
}

// ---- Serial programming ------------------------------------------------------------------------

bool IcdTarget::CodeProtected() const
{
    const bool isA = descriptor_.deviceIdMask == 0x3FF0;
    const uint16_t bits = isA ? kCodeProtectA : kCodeProtect;
    return (config_[kConfigWordIndex] & bits) != bits;
}

bool IcdTarget::DataProtected() const
{
    return (config_[kConfigWordIndex] & kDataProtect) == 0;
}

uint16_t IcdTarget::ReadWord() const
{
    if (address_ > kProgramSpace) {
        const int index = address_ - kConfigBase;
        return index < kConfigWords ? config_[size_t(index)] : kBlankWord;
    }
    // Protected code reads as zeros; the configuration memory stays readable.
    return CodeProtected() ? 0 : uint16_t(core_->ProgramWord(address_) & kBlankWord);
}

std::optional<uint16_t> IcdTarget::Icsp(uint8_t command, uint16_t data)
{
    if (state_ != State::Programming) return std::nullopt;
    cycle_ = Cycle::None;  // a cycle not ended by its pulse is lost
    const uint8_t setup = setup_;
    setup_ = 0;
    const uint16_t eepromSize = core_->EepromSize();
    switch (command) {
    case LoadConfiguration:
        address_ = kConfigBase;
        latch_ = data & kBlankWord;
        latchIsEeprom_ = false;
        break;
    case LoadProgramData:
        latch_ = data & kBlankWord;
        latchIsEeprom_ = false;
        break;
    case LoadEepromData:
        latch_ = data & 0xFF;
        latchIsEeprom_ = true;
        break;
    case ReadProgramData: return ReadWord();
    case ReadEepromData:
        if (eepromSize == 0 || DataProtected()) return uint16_t(0);
        return core_->Eeprom(uint16_t(address_ % eepromSize));
    case IncrementAddress:
        address_ = address_ > kProgramSpace ? uint16_t(kConfigBase | ((address_ + 1) & kProgramSpace))
                                            : uint16_t((address_ + 1) & kProgramSpace);
        break;
    case BulkEraseSetup1: setup_ = 1; break;
    case BulkEraseSetup2: setup_ = setup == 1 ? 2 : 0; break;
    case BeginEraseProgramming: cycle_ = setup == 2 ? Cycle::ChipErase : Cycle::EraseWrite; break;
    case BeginProgrammingOnly: cycle_ = Cycle::Write; break;
    default: break;
    }
    return std::nullopt;
}

void IcdTarget::EndCycle()
{
    const Cycle cycle = cycle_;
    cycle_ = Cycle::None;
    if (state_ != State::Programming || cycle == Cycle::None) return;
    const uint16_t eepromSize = core_->EepromSize();
    if (cycle == Cycle::ChipErase) {
        core_->ClearProgram();
        for (uint16_t a = 0; a < eepromSize; ++a) core_->SetEeprom(a, 0xFF);
        for (int i = 0; i <= kDebugVectorIndex; ++i) WriteConfig(i, kBlankWord);
        WriteConfig(kConfigWordIndex, kBlankWord);
        return;
    }
    const bool erase = cycle == Cycle::EraseWrite;
    if (latchIsEeprom_) {
        if (eepromSize && !DataProtected()) core_->SetEeprom(uint16_t(address_ % eepromSize), uint8_t(latch_));
        return;
    }
    if (address_ <= kProgramSpace) {
        if (CodeProtected()) return;
        // Without an erase, programming can only clear bits of the flash word.
        const uint16_t old = core_->ProgramWord(address_) & kBlankWord;
        core_->SetProgramWord(address_, erase ? latch_ : uint16_t(old & latch_));
        return;
    }
    const int index = address_ - kConfigBase;
    if (index <= kDebugVectorIndex || index == kConfigWordIndex)
        WriteConfig(index, erase ? latch_ : uint16_t(config_[size_t(index)] & latch_));
}

// ---- Debug logic -------------------------------------------------------------------------------

bool IcdTarget::DebugLogicEnabled() const
{
    return powered_ && (config_[kConfigWordIndex] & kDebugBit) == 0 &&
           (config_[kDebugVectorIndex] & kGotoMask) == kGoto;
}

bool IcdTarget::EnterDebug()
{
    if (state_ != State::Running || !DebugLogicEnabled() || core_->Sleeping()) return false;
    PicCore& core = *core_;
    const uint8_t intcon = core.ReadRegister(kIntcon);
    savedGie_ = (intcon & kGie) != 0;
    core.WriteRegister(kIntcon, uint8_t(intcon & ~kGie));

    // The chip pushes the address of the instruction it has not run yet; the simulator pushes
    // through a CALL, which stores the address after its own.
    const uint16_t pc = core.Pc();
    ExecuteBeforePc(kCall);
    core.SetPc(uint16_t((pcMask_ & kPageBits) | (config_[kDebugVectorIndex] & kJumpTarget)));

    haltPc_ = pc;
    state_ = State::Debug;
    HoldWatchdog(true);
    DisarmBreakpoint();
    return true;
}

void IcdTarget::ExecuteBeforePc(uint16_t word)
{
    PicCore& core = *core_;
    const uint16_t slot = uint16_t((core.Pc() - 1) & pcMask_);
    const uint16_t saved = core.ProgramWord(slot);
    core.SetProgramWord(slot, word);
    core.SetPc(slot);
    core.Step();
    core.SetProgramWord(slot, saved);
}

void IcdTarget::HoldWatchdog(bool hold)
{
    // The executive never clears the watchdog: the debug logic keeps it from resetting the chip
    // while halted.
    const uint16_t word = config_[kConfigWordIndex];
    core_->SetConfigWord(hold ? uint16_t(word & ~core_->Model().wdteMask) : word);
}

bool IcdTarget::InExecutive() const
{
    const uint16_t pc = core_->Pc();
    return pc >= ExecutiveBase() && pc < ExecutiveBase() + kExecutiveSize;
}

bool IcdTarget::FinishReturn(int maxInstructions)
{
    for (int i = 0; i < maxInstructions && InExecutive(); ++i) core_->Step();
    return !InExecutive();
}

void IcdTarget::LeaveDebug()
{
    if (state_ != State::Debug) return;
    // The watchdog starts a fresh period: a CLRWDT (while it is still held) whose TO and PD bits
    // are taken back.
    const uint8_t status = core_->ReadRegister(kStatus);
    ExecuteBeforePc(kClrwdt);
    core_->WriteRegister(kStatus, status);
    HoldWatchdog(false);
    if (savedGie_) core_->WriteRegister(kIntcon, uint8_t(core_->ReadRegister(kIntcon) | kGie));
    state_ = State::Running;
    resumed_ = true;
}

void IcdTarget::ArmBreakpoint(uint16_t address)
{
    DisarmBreakpoint();
    breakAddress_ = uint16_t(address & pcMask_);
    core_->SetAttributes(breakAddress_, uint8_t(core_->Attributes(breakAddress_) | AddressAttr::Break));
    breakArmed_ = true;
}

void IcdTarget::DisarmBreakpoint()
{
    if (!breakArmed_) return;
    core_->SetAttributes(breakAddress_, uint8_t(core_->Attributes(breakAddress_) & ~AddressAttr::Break));
    breakArmed_ = false;
}

void IcdTarget::StepProgram()
{
    if (state_ != State::Running) return;
    core_->Step();
    resumed_ = false;
}

bool IcdTarget::Advance(uint64_t cycles)
{
    if (cycles == 0 || (state_ != State::Running && state_ != State::Debug)) return false;
    const bool program = state_ == State::Running;
    // A run cut at the breakpoint address by the end of the previous slice has reached it.
    if (program && breakArmed_ && !resumed_ && core_->Pc() == breakAddress_) return true;
    const uint64_t before = core_->Cycles();
    const StopReason stop = core_->Run(cycles);
    if (core_->Cycles() != before) resumed_ = false;
    return program && stop == StopReason::Break && core_->LastBreak().code;
}

}  // namespace zepa::sim
