// Bringing the TORNIK and the XICD-TK module up, run control of the in-circuit chip, register writes,
// the poll's reading of the chip and the test command.

#include "core/hw/HwXicdTk.h"

#include "core/hw/EquipmentTexts.h"
#include "core/hw/TornikCodes.h"
#include "core/hw/XicdTkTexts.h"

#include <vector>

namespace zepa {

namespace {

constexpr uint8_t kByteMask = 0xFF;
constexpr int kHighByteShift = 8;

}  // namespace

HwXicdTk::HwXicdTk(EquipmentContext& context) : ctx_(context), link_(context) {}

// ---- Bringing the equipment up ------------------------------------------------------------------

std::string HwXicdTk::ConnectionCheck()
{
    std::string text = eqtexts::kConnectionCheck;
    if (!ctx_.HardwareEnabled()) return text + eqtexts::kConnectionDemo;

    // A new start: nothing known of the chip, every problem reported afresh.
    statusKnown_ = false;
    stale_ = true;
    moduleMissingReported_ = false;
    link_.ClearError();

    link_.DataRegister();
    link_.LinkReset();
    std::string verdict = eqtexts::kConnectionOk;
    for (std::size_t i = 0; i < kTornikIdentification.size(); ++i) {
        const std::optional<uint8_t> reply = link_.Exchange(i == 0 ? TkCommand::Identify : TkCommand::Collect);
        if (!reply) {
            verdict = link_.ErrorText();
            break;
        }
        if (*reply != kTornikIdentification[i]) {
            verdict = std::string(xicdtexts::kCannotCommunicate) + xicdtexts::kCannotCommunicateNth[i];
            break;
        }
    }
    Verdict(verdict);
    text += xicdtexts::kLineBreak + verdict;
    if (verdict == eqtexts::kConnectionOk) return text;

    link_.LinkReset();
    ctx_.portSelection = PortSelection::None;
    text += xicdtexts::kLineBreak + std::string(eqtexts::kEquipmentNotFound);
    ctx_.demo.SwitchToDemo(text, text);
    return text;
}

std::optional<int> HwXicdTk::FpgaInit()
{
    if (!ctx_.HardwareEnabled()) return FpgaInitResult::Demo;
    const std::optional<uint8_t> reply = link_.Read(TkCommand::FpgaInit);
    if (!reply) return FpgaInitResult::ProgramLow;
    if ((*reply & TkFpga::InitMask) == TkFpga::InitReady) return FpgaInitResult::Ok;
    ctx_.portSelection = PortSelection::None;
    ctx_.demo.SwitchToDemo(xicdtexts::kFpgaInitFailedConsole, xicdtexts::kFpgaInitFailedDialog);
    return FpgaInitResult::ProgramHigh;
}

std::string HwXicdTk::FpgaInitText(int result) const
{
    switch (result) {
    case FpgaInitResult::ProgramLow: return xicdtexts::kFpgaInitCommunication;
    case FpgaInitResult::ProgramHigh: return xicdtexts::kFpgaNotInitialized;
    default: return EquipmentDriver::FpgaInitText(result);
    }
}

// A stream whose link broke is not sent on: each further byte would wait out the busy line again.
void HwXicdTk::ConfigBegin() { configStreamFailed_ = !link_.Exchange(TkCommand::FpgaConfigure); }

void HwXicdTk::ConfigByte(uint8_t byte)
{
    if (!configStreamFailed_) configStreamFailed_ = !link_.Exchange(byte);
}

void HwXicdTk::ConfigEnd()
{
    if (configStreamFailed_) return;
    // The end byte, then a pulse that starts the module logic of the new design.
    if (!link_.Exchange(TkCommand::ConfigureEnd) || !link_.Line(TkLine::RestartOn)) return;
    ctx_.clock.Sleep(kRestartPulseMs);
    link_.Line(TkLine::RestartOff);
}

void HwXicdTk::ConfigRecovery() { link_.LinkReset(); }

bool HwXicdTk::FpgaConfigured()
{
    if (!ctx_.HardwareEnabled()) return true;
    const std::optional<uint8_t> fpga = link_.Read(TkCommand::FpgaStatus);
    if (!fpga) {
        Verdict(link_.ErrorText());
        return false;
    }
    if (!(*fpga & TkFpga::Configured)) {
        Verdict(xicdtexts::kFpgaConfigurationFailed);
        return false;
    }
    const std::optional<uint8_t> first = link_.Exchange(TkCommand::Identify);
    if (first && *first != kTornikIdentification[0]) {
        Verdict(xicdtexts::kVerificationFailed1);
        return false;
    }
    const std::optional<uint8_t> second = first ? link_.Exchange(TkCommand::Collect) : std::nullopt;
    if (second && *second != kTornikIdentification[1]) {
        Verdict(xicdtexts::kVerificationFailed2);
        return false;
    }
    // The module loops line 3 back to its input 0: present when the input follows both levels.
    std::optional<uint8_t> looped, released;
    if (second && link_.Line(TkLine::LoopbackOn)) looped = link_.Read(TkCommand::ReadInputs);
    if (looped && link_.Line(TkLine::LoopbackOff)) released = link_.Read(TkCommand::ReadInputs);
    if (!released) {
        Verdict(link_.ErrorText());
        return false;
    }
    if (!(*looped & TkLine::LoopbackInput) || (*released & TkLine::LoopbackInput)) {
        Verdict(xicdtexts::kModuleMissing);
        // Start-up asks several times; the user hears of it once.
        if (!moduleMissingReported_) {
            ctx_.console.Add(xicdtexts::kModuleMissing);
            ctx_.ui.Message(MsgKind::Error, xicdtexts::kModuleMissing, MsgButtons::Ok);
            moduleMissingReported_ = true;
        }
        return false;
    }
    if (!link_.Line(TkLine::Connect)) {
        Verdict(link_.ErrorText());
        return false;
    }
    Verdict(xicdtexts::kHwInitialized);
    return true;
}

// ---- Run control ------------------------------------------------------------------------------------

bool HwXicdTk::MayAccess(uint8_t status)
{
    return !(status & TkStatus::Running) && (status & TkStatus::Power) && (status & TkStatus::McLrHigh);
}

std::optional<uint8_t> HwXicdTk::ReadStatus()
{
    const std::optional<uint8_t> status = link_.Status();
    if (status) {
        status_ = *status;
        statusKnown_ = true;
    }
    return status;
}

bool HwXicdTk::WriteHaltAddress(bool step)
{
    const auto function = static_cast<uint8_t>((link_.FunctionRegister() & TkFunction::KeptBits) |
                                               ((haltAddress_ >> kHighByteShift) & TkFunction::AddressHighMask) |
                                               (step ? TkFunction::SingleStep : 0));
    return link_.Write(TkCommand::Function, function) &&
           link_.Write(TkCommand::DataLatch, static_cast<uint8_t>(haltAddress_ & kByteMask));
}

void HwXicdTk::Reset()
{
    const std::optional<uint8_t> status = ReadStatus();
    if (!status) return;
    stale_ = true;
    if (MayAccess(*status) && !WriteHaltAddress(false)) return;
    if (!link_.Line(TkLine::HoldResetOn) || !link_.Line(TkLine::HoldResetOff)) return;
    // A chip that waits at its reset vector shows PC 0 at once (the start-up code step reads it).
    const std::optional<uint8_t> after = ReadStatus();
    if (after && (*after & TkStatus::InDebug)) Capture(false);
}

bool HwXicdTk::Go(bool step)
{
    const std::optional<uint8_t> status = ReadStatus();
    if (!status || !MayAccess(*status)) return false;
    stale_ = true;
    return WriteHaltAddress(step) && link_.Write(TkCommand::Control, TkControl::Go);
}

void HwXicdTk::Run() { Go(false); }

void HwXicdTk::SingleStep()
{
    if (!Go(true)) return;
    // Step loops read the PC after every step: the image gets it now, not at the next poll.
    for (int reads = 0; reads < kStepWaitReads; ++reads) {
        const std::optional<uint8_t> status = ReadStatus();
        if (!status) return;
        if (*status & TkStatus::InDebug) {
            Capture(false);
            return;
        }
    }
}

void HwXicdTk::Halt()
{
    const bool wasRunning = ctx_.running;
    const bool requested = link_.Line(TkLine::HaltRequest) && link_.Write(TkCommand::Control, TkControl::Stop);
    ctx_.running = false;
    stale_ = true;
    RemoveTemporaryBreak();
    if (!requested || !wasRunning) return;
    // The chip stops at its next instruction and shows where at once. One that does not stop (a
    // sleeping chip halts only when it wakes) goes on running: the user is told why, and the next poll
    // shows it running again.
    for (int reads = 0; reads < kStepWaitReads; ++reads) {
        const std::optional<uint8_t> status = ReadStatus();
        if (!status) return;
        if (*status & TkStatus::InDebug) {
            Capture(false);
            return;
        }
        if (!(*status & TkStatus::Running)) return;
    }
    ctx_.console.Add(xicdtexts::kHaltNotTaken);
}

void HwXicdTk::ClearBreak()
{
    haltAddress_ = ctx_.ProgramMask();
    temporaryBreak_ = false;
}

void HwXicdTk::ClearResetFlag()
{
    if (link_.Line(TkLine::ClearResetFlagOn)) link_.Line(TkLine::ClearResetFlagOff);
}

uint16_t HwXicdTk::SetTemporaryBreak(uint16_t address)
{
    haltAddress_ = address & ctx_.ProgramMask();
    temporaryBreak_ = true;
    return address;
}

void HwXicdTk::RemoveTemporaryBreak()
{
    if (temporaryBreak_) ClearBreak();
}

// ---- Memories -----------------------------------------------------------------------------------------

void HwXicdTk::WriteW(uint8_t value) { WriteDataRegister(DataAddress::W, value); }

void HwXicdTk::WriteDataRegister(uint16_t address, uint8_t value)
{
    const std::optional<uint8_t> status = ReadStatus();
    if (!status) return;
    if (!MayAccess(*status)) {
        if ((*status & TkStatus::Running) || ctx_.running) ctx_.console.Add(xicdtexts::kCannotModifyRunning);
        return;
    }
    stale_ = true;
    const auto control =
        static_cast<uint8_t>(TkControl::WriteCell | ((address >> kHighByteShift) & TkControl::CellHighMask));
    if (link_.Line(TkLine::HaltRequest) && link_.Write(TkCommand::DataLatch, value) &&
        link_.Write(TkCommand::DataLatch, static_cast<uint8_t>(address & kByteMask)) &&
        link_.Write(TkCommand::Control, control) && ReadStatus())
        link_.Line(TkLine::HaltRequest);
}

uint16_t HwXicdTk::ReadPc() { return ctx_.data.Pc(); }

std::size_t HwXicdTk::EepromSize() const
{
    return ctx_.processor.eepromTop ? static_cast<std::size_t>(ctx_.processor.eepromTop) + 1 : 0;
}

bool HwXicdTk::Capture(bool whole)
{
    if (!link_.Write(TkCommand::Control, TkControl::Capture)) return false;
    const std::size_t count = whole ? TkCapture::Eeprom + EepromSize() : TkCapture::W;
    std::vector<uint8_t> state;
    state.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<uint8_t> byte = link_.Read(TkCommand::ReadBuffer);
        if (!byte) return false;
        state.push_back(*byte);
    }
    if (whole) {
        for (std::size_t a = 0; a < TkCapture::RegisterCount; ++a) ctx_.data.Set(a, state[TkCapture::Registers + a]);
        ctx_.data.Set(DataAddress::W, state[TkCapture::W]);
        for (std::size_t n = 0; n < EepromSize(); ++n) ctx_.data.Set(DataAddress::Eeprom + n, state[TkCapture::Eeprom + n]);
        stale_ = false;
        capturedStatus_ = status_;
    }
    // The PC cell holds the whole program counter, not PCL.
    ctx_.data.SetPc(static_cast<uint16_t>(((state[TkCapture::PcHigh] << kHighByteShift) | state[TkCapture::PcLow]) &
                                          ctx_.ProgramMask()));
    return true;
}

bool HwXicdTk::ReadDebugState()
{
    const std::optional<uint8_t> status = ReadStatus();
    if (!status) return false;
    const bool running = (*status & TkStatus::Running) != 0;
    ctx_.running = running;
    // Stopped: a run-to-address stop is over, whether the chip reached it or not.
    if (!running) RemoveTemporaryBreak();
    if (!MayAccess(*status)) return true;
    // A halted chip does not change on its own: read it again only when something happened.
    if (!stale_ && *status == capturedStatus_) return true;
    return Capture(true);
}

std::optional<IcdFlags> HwXicdTk::DebuggerFlags() const
{
    IcdFlags flags;
    if (statusKnown_) {
        flags.running = (status_ & TkStatus::Running) != 0;
        flags.mcLrHigh = (status_ & TkStatus::McLrHigh) != 0;
        flags.powered = (status_ & TkStatus::Power) != 0;
    }
    return flags;
}

// ---- Tools --------------------------------------------------------------------------------------------

std::optional<uint8_t> HwXicdTk::TestCommand(uint8_t command, uint8_t argument, bool singleByte)
{
    if (!ctx_.HardwareEnabled() || !link_.Line(TkLine::HaltRequest)) return std::nullopt;
    std::optional<uint8_t> reply = link_.Exchange(command);
    if (reply && !singleByte) reply = link_.Exchange(argument);
    if (reply) testReply_ = *reply;
    stale_ = true;
    return reply;
}

}  // namespace zepa
