#include "core/hw/HwVxUsb.h"

#include "core/hw/EquipmentTexts.h"
#include "core/hw/VxPollPlan.h"
#include "core/base/NumberFormat.h"

#include <array>

namespace zepa {

namespace {

namespace B = VxUsbByte;
namespace CR = VxControlRegister;
namespace SR = VxStatusRegister;

constexpr const char* kFound = "\r\n > VXUSB Found: OK \r\n";
constexpr const char* kBetaConnected = "\r\n > VX Beta connected to VXUSB: OK";
constexpr const char* kFpgaUnknownFailure = "Emulator FPGA initialization failed! (unknown reason)";
constexpr const char* kPollTimeout = "ERROR: Timeout during RdDebug.";
constexpr const char* kSerialPrefix = "a601";
constexpr const char* kAnySerial = "a601????";

// Which failure it was, one console line after the "not found" verdict.
constexpr const char* kNoUnit = "No VXUSB unit found: check its USB cable.";
constexpr const char* kSeveralUnits = " VXUSB units found: set the serial number in Options -> Global";
constexpr const char* kNoUnitWithSerial = "No VXUSB unit with the serial number ";
constexpr const char* kCheckSerial = " found: check the serial number in Options -> Global";
constexpr const char* kUnitInUse =
    "The VXUSB unit is in use by another program: close it there, then use Tools -> Initialize Equipment.";
constexpr const char* kNoAnswer = "The VXUSB unit does not answer.";
constexpr const char* kNotAVxUsb = "The unit does not answer as a VXUSB.";
constexpr const char* kBoxSilent =
    "The VX Beta behind the VXUSB does not answer: check that it is connected and switched on.";

// Connection sequence: the pauses around the purges and drains, the resets sent before it.
constexpr uint32_t kOpenSettleMs = 20;
constexpr uint32_t kPurgeSettleMs = 100;
constexpr int kResetBytes = 16;
constexpr int kDrains = 3;

// Answers to the identification: link reset, echo, the unit id and the state of the VX Beta behind it.
constexpr uint8_t kUnitId = 0x10;
constexpr uint8_t kBoxWaiting = 0;    // answers, FPGA not configured
constexpr uint8_t kBoxConfigured = 2; // answers, FPGA running
constexpr uint8_t kBoxAbsent = 1;     // nothing answers the presence probe: unplugged or switched off

// FPGA initialisation answers.
constexpr uint8_t kInitOk = 0;
constexpr uint8_t kInitProgramLow = 1;
constexpr uint8_t kInitProgramHigh = 2;
constexpr int kFpgaInitUnknown = 4;

constexpr uint32_t kFpgaStateShift = 4;
constexpr uint32_t kFpgaStateMask = 0x3;
constexpr uint32_t kFpgaRunning = 2;

constexpr int kOneBit = 1;

}  // namespace

std::string HwVxUsb::SerialPattern(int32_t serialNo)
{
    if (serialNo == 0) return kAnySerial;
    return kSerialPrefix + HexWord(static_cast<uint32_t>(serialNo) & 0xFFFF);
}

// ---- Connection ---------------------------------------------------------------------------------------

std::string HwVxUsb::OpenUnit()
{
    HwFtd2xxEx* library = ports_.UsbLibrary();
    if (!library) return kNoUnit;
    const std::string pattern = SerialPattern(options_.VxUsbSerialNo);
    std::vector<int32_t> matches;
    int index = -1;
    FtMatchSummary summary;
    library->FindDevices(kVendorId, kProductId, pattern, matches, &index, &summary);
    if (summary.matches > 1) return std::to_string(summary.matches) + kSeveralUnits;
    if (index >= 0) return transport_.Open(library->Functions(), index) ? "" : kUnitInUse;
    if (summary.unopened > 0) return kUnitInUse;
    if (summary.sameId > 0) return kNoUnitWithSerial + pattern + kCheckSerial;
    return kNoUnit;
}

std::string HwVxUsb::Identify()
{
    ctx_.clock.Sleep(kOpenSettleMs);
    transport_.Purge(VxUsbTransport::kPurgeBoth);
    ctx_.clock.Sleep(kPurgeSettleMs);

    // Whatever request the unit was in the middle of is ended, and what it still had to say dropped.
    transport_.Clear();
    for (int i = 0; i < kResetBytes; ++i) transport_.Append(B::LinkReset);
    transport_.Append(B::Echo);
    transport_.Send();
    for (int i = 0; i < kDrains; ++i) {
        ctx_.clock.Sleep(kPurgeSettleMs);
        transport_.DrainQueued();
    }
    transport_.Purge(VxUsbTransport::kPurgeBoth);
    ctx_.clock.Sleep(kPurgeSettleMs);
    transport_.SetLatencyTimer(kLatencyMs);

    transport_.Clear();
    for (const uint8_t byte : {B::LinkReset, B::Echo, B::Identify, B::BoxState}) transport_.Append(byte);
    if (!transport_.Send() || !transport_.Receive(4)) return kNoAnswer;
    if (transport_.Reply(0) != 0 || transport_.Reply(1) != 1 || transport_.Reply(2) != kUnitId) return kNotAVxUsb;
    const uint8_t box = transport_.Reply(3);
    if (box == kBoxAbsent) return kBoxSilent;
    return box == kBoxWaiting || box == kBoxConfigured ? "" : kNotAVxUsb;
}

void HwVxUsb::CloseDevice()
{
    if (DeviceOpen()) transport_.Close();
}

std::string HwVxUsb::NotFound(std::string text, const std::string& reason)
{
    // A unit that does not answer as a VXUSB is let go for other programs.
    transport_.Close();
    ctx_.portSelection = PortSelection::None;
    text += eqtexts::kEquipmentNotFound;
    ctx_.demo.SwitchToDemo(text, text);
    // The verdict is the same for every cause; the console says which it was.
    return text + "\r\n" + reason;
}

std::string HwVxUsb::ConnectionCheck()
{
    std::string text = eqtexts::kConnectionCheck;
    // Hardware off here means DEMO was asked for, or the USB library is missing (already reported):
    // no unit is searched for or opened then.
    if (!ctx_.HardwareEnabled()) return text + eqtexts::kConnectionDemo;

    // A unit still open from the previous start-up would not be found by the search.
    transport_.Close();
    cable_ = 0;
    if (const std::string reason = OpenUnit(); !reason.empty()) return NotFound(text, reason);
    ctx_.SetHardwareEnabled(true);
    text += kFound;
    text += eqtexts::kConnectionCheck;

    if (const std::string reason = Identify(); !reason.empty()) return NotFound(text, reason);
    cable_ = kCableVariant;
    transport_.Restart();
    return text + kBetaConnected;
}

// ---- FPGA -------------------------------------------------------------------------------------------

std::optional<int> HwVxUsb::FpgaInit()
{
    if (!ctx_.HardwareEnabled()) return FpgaInitResult::Demo;
    transport_.Clear();
    transport_.Append(B::FpgaInit);
    // No answer is no better than an unknown one.
    const int answer = transport_.Send() && transport_.Receive(1) ? transport_.Reply(0) : -1;
    switch (answer) {
    case kInitOk: return FpgaInitResult::Ok;
    case kInitProgramLow:
        ctx_.portSelection = PortSelection::None;
        ctx_.demo.SwitchToDemo(eqtexts::kFpgaProgLowFailed, "");
        return FpgaInitResult::ProgramLow;
    case kInitProgramHigh:
        ctx_.portSelection = PortSelection::None;
        ctx_.demo.SwitchToDemo(eqtexts::kFpgaProgHighFailed, "");
        return FpgaInitResult::ProgramHigh;
    default:
        ctx_.portSelection = PortSelection::None;
        ctx_.demo.SwitchToDemo(kFpgaUnknownFailure, "");
        return kFpgaInitUnknown;
    }
}

bool HwVxUsb::SendOver(std::size_t block)
{
    if (transport_.Fill() <= block) return true;
    return transport_.Send();
}

void HwVxUsb::ConfigBegin()
{
    transport_.Clear();
    transport_.Append(B::Configure);
}

void HwVxUsb::ConfigByte(uint8_t byte)
{
    transport_.Append(byte);
    SendOver(kConfigBlock);
}

void HwVxUsb::ConfigEnd()
{
    if (transport_.Fill() > 0) transport_.Send();
}

void HwVxUsb::ConfigRecovery()
{
    transport_.Clear();
    transport_.Append(B::FpgaRecovery);
    transport_.Send();
}

bool HwVxUsb::FpgaConfigured()
{
    if (!ctx_.HardwareEnabled()) return true;
    const uint32_t fpga = wire_.StatusRead(SR::Fpga, SR::FpgaWidth);
    // A stale answer says nothing about the FPGA.
    return wire_.LastAnswered() && ((fpga >> kFpgaStateShift) & kFpgaStateMask) == kFpgaRunning;
}

// ---- Run control ------------------------------------------------------------------------------------

bool HwVxUsb::WaitForStepReady()
{
    const uint32_t start = ctx_.clock.TickCount();
    for (;;) {
        const uint32_t board = wire_.StatusRead(SR::Board, SR::BoardWidth);
        if (wire_.LastAnswered() && (board & EmulatorBoard::StepReady)) return true;
        if (!wire_.LinkOk() || ctx_.clock.TickCount() - start >= kStepReadyMs) return false;
        ctx_.clock.Sleep(1);
    }
}

void HwVxUsb::SingleStep()
{
    // The step is given whether or not the emulator said it was ready.
    WaitForStepReady();
    wire_.ControlWrite(CR::Step, 1, kOneBit);
}

bool HwVxUsb::WaitForHalted()
{
    for (int reads = 0; reads < kHaltedReads; ++reads) {
        const uint32_t status = wire_.StatusRead(SR::Equipment, SR::EquipmentWidth);
        if (wire_.LastAnswered() && (status & EmulatorStatus::Halted)) return true;
        if (!wire_.LinkOk()) return false;
    }
    return false;
}

void HwVxUsb::WakeUp()
{
    VxEmulatorDriver::WakeUp();
    ctx_.clock.Sleep(kWakeUpDelayMs);
}

// ---- Memories ---------------------------------------------------------------------------------------

int HwVxUsb::UploadProgram()
{
    // Nothing is read back; a transfer the library refused is still a failed upload.
    const int addressBits = ctx_.processor.hwAddressBits;
    bool sent = true;
    transport_.Clear();
    for (uint32_t a = 0; a <= ctx_.ProgramMask(); ++a) {
        const auto address = static_cast<uint16_t>(a);
        wire_.AppendProgramWrite(address, EmulatorWord(address), addressBits);
        sent = SendOver(kUploadBlock) && sent;
    }
    if (transport_.Fill() > 0) sent = transport_.Send() && sent;
    return sent ? UploadResult::Ok : UploadResult::CodeFailed;
}

int HwVxUsb::Upload()
{
    if (UploadProgram() != UploadResult::Ok) return UploadResult::CodeFailed;
    bool sent = true;
    const uint16_t eepromTop = ctx_.processor.eepromTop;
    if (eepromTop == 0) return UploadResult::Ok;
    for (uint32_t i = 0; i <= eepromTop; ++i) {
        wire_.AppendDataWrite(static_cast<uint16_t>(DataAddress::Eeprom + i), ctx_.image.eeprom[i]);
        sent = SendOver(kUploadBlock) && sent;
    }
    if (transport_.Fill() > 0) sent = transport_.Send() && sent;
    return sent ? UploadResult::Ok : UploadResult::EepromFailed;
}

// ---- Reading the target -----------------------------------------------------------------------------

bool HwVxUsb::ReadDebugState()
{
    const VxPollPlan plan = MakeVxPollPlan(ctx_.processor);
    std::vector<VxDebugRead> reads;
    for (const DebugRange& range : plan.reads)
        for (uint32_t a = range.first; a <= range.last; ++a) {
            const auto address = static_cast<uint16_t>(a);
            reads.push_back({address, VxDebugWidth(address, ctx_.processor)});
        }
    const std::optional<std::vector<uint16_t>> values = wire_.FastRdDebugs(reads);
    if (!values) {
        // Which read went unanswered cannot be told; the link counts as broken for the next poll.
        ctx_.console.Add(kPollTimeout);
        return false;
    }
    for (std::size_t i = 0; i < reads.size(); ++i) ctx_.data.Set(reads[i].address, (*values)[i]);
    for (const uint16_t address : plan.zeroed) ctx_.data.Set(address, 0);
    ReadStatusReadings();
    return wire_.LinkOk();
}

uint32_t HwVxUsb::ReadStopwatch()
{
    // High, low, high, then again: a low word counts when the high words around it agree.
    static constexpr std::array<VxStatusRead, 6> kReads = {{
        {SR::StopwatchHigh, SR::StopwatchWidth},
        {SR::StopwatchLow, SR::StopwatchWidth},
        {SR::StopwatchHigh, SR::StopwatchWidth},
        {SR::StopwatchHigh, SR::StopwatchWidth},
        {SR::StopwatchLow, SR::StopwatchWidth},
        {SR::StopwatchHigh, SR::StopwatchWidth},
    }};
    uint32_t value = ctx_.readings.stopwatch;
    for (int attempt = 0; attempt < kStopwatchAttempts; ++attempt) {
        const std::optional<std::vector<uint16_t>> w = wire_.StatusReads(kReads);
        if (!w) return value;
        const std::vector<uint16_t>& r = *w;
        if (r[3] == r[5]) return (uint32_t(r[3]) << 16) | r[4];
        if (r[0] == r[2]) return (uint32_t(r[0]) << 16) | r[1];
        // The high word moved twice within the request: ask again.
        value = (uint32_t(r[5]) << 16) | r[4];
    }
    return value;
}

std::vector<uint16_t> HwVxUsb::ReadTraceMemory()
{
    const uint32_t pointer = ReadTracePointer();
    std::vector<uint16_t> addresses(kTraceWords);
    for (uint32_t i = 0; i < kTraceWords; ++i) addresses[i] = static_cast<uint16_t>((pointer + i) % kTraceWords);
    std::optional<std::vector<uint16_t>> words = wire_.FastTraceReads(addresses);
    return words ? std::move(*words) : std::vector<uint16_t>{};
}

}  // namespace zepa
