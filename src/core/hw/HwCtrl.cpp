/*
 * HwCtrl hands each dispatched debugger operation to Driver(), which is the driver named by the
 * current equipment row while hardware is enabled and the DEMO driver otherwise, so callers never
 * pick a driver themselves. The constructor wires the session bindings into one EquipmentContext
 * that every driver shares, and fills the slot table that the row indexes. Run and Halt keep the
 * session's running flag in step with what was sent. SetTraceCapture remembers its last choice so
 * that SettingsSync can replay the option registers, run state, trace capture and clock in a fixed
 * order.
 */
#include "core/hw/HwCtrl.h"

#include "core/hw/EquipmentTexts.h"

namespace zepa {

namespace {

// Data-memory addresses from which Snapshot reads STATUS, FSR and PCLATH out of the context's data
// image.
constexpr uint16_t kStatusRegister = 0x03;
constexpr uint16_t kFsrRegister = 0x04;
constexpr uint16_t kPclathRegister = 0x0A;

}  // namespace

// ctx_ is built from b_'s references, so b_ must stay declared before ctx_, and the drivers after
// ctx_. Passing *this makes HwCtrl the DemoSwitch that lets the drivers fall back to DEMO. row_
// starts on the Demo row until InitEquipment picks the project's kind.
HwCtrl::HwCtrl(EquipmentBindings bindings)
    : b_(std::move(bindings)),
      ctx_(b_.console, b_.ui, b_.clock, b_.project, b_.processor, b_.image, b_.running, *this),
      row_(*FindEquipmentRow(EquipmentKind::Demo)),
      demo_(ctx_),
      vxLpt_(ctx_),
      vxUsb_(ctx_, b_.ports, b_.options),
      xicdTk_(ctx_)
{
    // KindDriver indexes this table by row_.driver, so any slot the equipment table can name must
    // be filled here or the lookup dereferences a null pointer.
    drivers_[static_cast<std::size_t>(DriverSlot::VxLpt)] = &vxLpt_;
    drivers_[static_cast<std::size_t>(DriverSlot::VxUsb)] = &vxUsb_;
    drivers_[static_cast<std::size_t>(DriverSlot::XicdTk)] = &xicdTk_;
    drivers_[static_cast<std::size_t>(DriverSlot::None)] = &none_;
}

// The check runs on every call, so a switch to DEMO takes effect on the next operation without any
// rebinding.
EquipmentDriver& HwCtrl::Driver() const { return ctx_.HardwareEnabled() ? KindDriver() : *demoDriver_; }

// The port access is null until the first InitEquipment chooses one, hence the check. An empty
// text skips its output, which lets callers that have already logged the failure pass "" for the
// console.
void HwCtrl::SwitchToDemo(const std::string& consoleText, const std::string& dialogText)
{
    if (ctx_.lpt) {
        ctx_.lpt->SetSelectedPortBase(0);
        ctx_.lpt->SetHardwareEnabled(false);
    }
    demoForced_ = true;
    if (!consoleText.empty()) b_.console.Add(consoleText);
    if (!dialogText.empty()) b_.ui.Message(MsgKind::Warning, dialogText, MsgButtons::Ok);
}

// ---- State ----------------------------------------------------------------------------------------

bool HwCtrl::BreakPending() const
{
    // Readings come from the last poll; they count only while hardware is on, so stale bits left
    // from before a DEMO switch never report a break.
    return ctx_.HardwareEnabled() && (ctx_.readings.status & EmulatorStatus::Break) != 0;
}

TargetState HwCtrl::State() const
{
    TargetState state;
    state.hardwareEnabled = ctx_.HardwareEnabled();
    state.status = ctx_.readings.status;
    state.running = b_.running;
    // KindDriver rather than Driver, so the in-circuit debugger's flags are still asked for while
    // hardware is off; without them icd stays false and the flags stay at their defaults.
    if (const std::optional<IcdFlags> flags = KindDriver().DebuggerFlags()) {
        state.icd = true;
        state.icdFlags = *flags;
    }
    return state;
}

TargetSnapshot HwCtrl::Snapshot() const
{
    const TargetState state = State();
    const EmulatorReadings& r = ctx_.readings;
    TargetSnapshot s;
    s.hardwareEnabled = state.hardwareEnabled;
    s.running = state.running;
    s.equipmentStatus = static_cast<uint8_t>(r.status);
    s.fromIcd = state.icd;
    s.icdRunning = state.icdFlags.running;
    s.icdMclrHigh = state.icdFlags.mcLrHigh;
    s.icdPowered = state.icdFlags.powered;
    s.pc = ctx_.data.Pc();
    s.w = static_cast<uint8_t>(ctx_.data.Get(DataAddress::W));
    s.status = static_cast<uint8_t>(ctx_.data.Get(kStatusRegister));
    s.fsr = static_cast<uint8_t>(ctx_.data.Get(kFsrRegister));
    s.pclath = static_cast<uint8_t>(ctx_.data.Get(kPclathRegister));
    s.frequency = b_.project.Frequency;
    s.traceOverflow = (r.status & EmulatorStatus::TraceOverflow) != 0;
    s.cycles = r.stopwatch;
    s.cycleOverflow = (r.status & EmulatorStatus::StopwatchOverflow) != 0;
    return s;
}

// ---- Dispatched operations --------------------------------------------------------------------------

void HwCtrl::Reset() { Driver().Reset(); }

// The flag is set after the driver call, so the driver still sees the previous run state while it
// acts.
void HwCtrl::Run()
{
    Driver().Run();
    b_.running = true;
}

void HwCtrl::Halt()
{
    Driver().Halt();
    b_.running = false;
}

void HwCtrl::SingleStep()
{
    // Ignored while the target runs, on hardware and DEMO alike.
    if (b_.running) return;
    Driver().SingleStep();
}

bool HwCtrl::PollHalted() { return Driver().PollHalted(); }

void HwCtrl::SetTraceCapture(bool on)
{
    // Stored even when the driver is DEMO, so SettingsSync sends the same choice once hardware is
    // back.
    traceCaptureOn_ = on;
    Driver().SetTraceCapture(on);
}

void HwCtrl::ClearBreak() { Driver().ClearBreak(); }
void HwCtrl::ClearStopwatch() { Driver().ClearStopwatch(); }
void HwCtrl::ClearResetFlag() { Driver().ClearResetFlag(); }
void HwCtrl::ClearTraceOverflow() { Driver().ClearTraceOverflow(); }
void HwCtrl::WakeUp() { Driver().WakeUp(); }
void HwCtrl::SetClock() { Driver().SetClock(); }
void HwCtrl::WriteW(uint8_t value) { Driver().WriteW(value); }
void HwCtrl::WritePrescaler(uint8_t value) { Driver().WritePrescaler(value); }
void HwCtrl::WriteConfigRegister27(uint8_t value) { Driver().WriteConfigRegister27(value); }
bool HwCtrl::ReadProgrammingDataLine() { return Driver().ReadProgrammingDataLine(); }
void HwCtrl::WriteDataRegister(uint16_t address, uint8_t value) { Driver().WriteDataRegister(address, value); }
void HwCtrl::WritePc(uint16_t pc) { Driver().WritePc(pc); }
uint16_t HwCtrl::ReadPc() { return Driver().ReadPc(); }
uint16_t HwCtrl::SetTemporaryBreak(uint16_t address) { return Driver().SetTemporaryBreak(address); }
void HwCtrl::RemoveTemporaryBreak() { Driver().RemoveTemporaryBreak(); }
bool HwCtrl::TemporaryBreakPending() const { return Driver().TemporaryBreakPending(); }

void HwCtrl::ToggleBreakRequest(uint16_t address)
{
    // Masking folds the address into program memory: with programTop 0x3FF, address 0x0405 becomes
    // 0x005 before its attribute bit is flipped and its word rewritten.
    address &= b_.processor.programTop;
    b_.image.addressAttributes[address] ^= AddressAttribute::Break;
    RewriteProgramWord(address);
}

void HwCtrl::ToggleTraceRequest(uint16_t address)
{
    address &= b_.processor.programTop;
    b_.image.addressAttributes[address] ^= AddressAttribute::Trace;
    RewriteProgramWord(address);
}

void HwCtrl::RewriteProgramWord(uint16_t address) { Driver().RewriteProgramWord(address); }

int HwCtrl::Upload() { return Driver().Upload(); }
int HwCtrl::UploadProgram() { return Driver().UploadProgram(); }

int HwCtrl::UploadWithReport()
{
    const int result = Upload();
    // Ok and Declined return silently. CodeFailed gets the code text, and every other failure gets
    // the EEPROM text.
    if (result == UploadResult::Ok || result == UploadResult::Declined) return result;
    const char* detail = result == UploadResult::CodeFailed ? eqtexts::kUploadCodeFailed : eqtexts::kUploadEepromFailed;
    b_.ui.Message(MsgKind::Error, std::string(eqtexts::kUploadFailed) + detail, MsgButtons::Ok);
    return result;
}

void HwCtrl::WriteSignature(uint16_t signature) { Driver().WriteSignature(signature); }
uint16_t HwCtrl::ReadSignature() { return Driver().ReadSignature(); }
void HwCtrl::ApplyRegisters28And29() { Driver().ApplyRegisters28And29(); }
void HwCtrl::ApplyOptionWrites() { Driver().ApplyOptionWrites(); }

void HwCtrl::SettingsSync()
{
    // Option registers go first. Run or Halt then resends the current state without changing the
    // flag, since Run sets it true and Halt sets it false.
    ApplyRegisters28And29();
    ApplyOptionWrites();
    if (b_.running)
        Run();
    else
        Halt();
    SetTraceCapture(traceCaptureOn_);
    SetClock();
}

uint32_t HwCtrl::ReadStopwatch() { return Driver().ReadStopwatch(); }
uint16_t HwCtrl::ReadTracePointer() { return Driver().ReadTracePointer(); }
std::vector<uint16_t> HwCtrl::ReadTraceMemory() { return Driver().ReadTraceMemory(); }

}  // namespace zepa
