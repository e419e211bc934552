/*
 * Holds working copies of the event-break settings while the dialog edits them. Change results
 * pass through TakeByte, which rejects anything outside a byte. Accept validates the address,
 * writes each changed field back to the project and has the equipment load the options.
 */
#include "core/debug/EventBreakSettings.h"

#include "core/debug/RunTexts.h"
#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/base/NumberFormat.h"

namespace zepa {

namespace {

constexpr int kByteMax = 0xFF;

// One line with the byte in hex, binary and decimal, after the given head.
std::string ByteLine(const char* head, uint8_t value)
{
    return head + HexByte(value) + runtexts::kLineBinary + BinByte(value) + runtexts::kLineDecimal +
           std::to_string(value);
}

// The value edit dialog answers -1 for an entry it could not read.
bool TakeByte(int result, uint8_t& target, Ui& ui)
{
    // Rejects -1 and anything above 0xFF alike, leaving the target unchanged. Any accepted value
    // answers true, even when it equals the old one.
    if (result < 0 || result > kByteMax) {
        ui.Message(MsgKind::Error, runtexts::kInvalidData, MsgButtons::Ok);
        return false;
    }
    target = static_cast<uint8_t>(result);
    return true;
}

}  // namespace

EventBreakSettings::EventBreakSettings(const ProjectSettings& project)
    : enables_(project.BreakEn), address_(project.FiBrkAdr), value_(project.FiBrkVal), mask_(project.FiBrkMsk)
{
}

void EventBreakSettings::SetEnabled(uint16_t bit, bool on)
{
    // `bit` may hold several bits; all of them are set or cleared together.
    enables_ = static_cast<uint16_t>(on ? enables_ | bit : enables_ & ~bit);
}

std::string EventBreakSettings::AddressText() const { return Hex12(address_); }
std::string EventBreakSettings::ValueLine() const { return ByteLine(runtexts::kValueLine, value_); }
std::string EventBreakSettings::MaskLine() const { return ByteLine(runtexts::kMaskLine, mask_); }

bool EventBreakSettings::ChangeValue(int result, Ui& ui) { return TakeByte(result, value_, ui); }
bool EventBreakSettings::ChangeMask(int result, Ui& ui) { return TakeByte(result, mask_, ui); }

bool EventBreakSettings::Accept(const std::string& addressText, Session& session)
{
    // ParseHex takes the program memory address mask as its limit. A negative answer rejects the
    // text and leaves the working address as it was.
    const int64_t address = ParseHex(addressText, session.Processor().programTop);
    if (address < 0) {
        session.GetUi().Message(MsgKind::Error, runtexts::kInvalidAddress, MsgButtons::Ok);
        return false;
    }
    // Stored before the comparisons below, so the project receives the address just typed.
    address_ = static_cast<uint16_t>(address);

    ConsoleLog& console = session.Console();
    ProjectSettings& project = session.Project();
    HwCtrl& hw = session.Hw();
    // Logged on every accepted OK, even when nothing differs from the project.
    console.Add(runtexts::kChanging);
    // A change to the enables is loaded at once, apart from the break parameters, so one OK can
    // load the options twice.
    if (enables_ != project.BreakEn) {
        console.Add(runtexts::kChangedEnables);
        project.BreakEn = enables_;
        hw.ApplyOptionWrites();
    }
    bool parametersChanged = false;
    if (address_ != project.FiBrkAdr) {
        console.Add(runtexts::kChangedAddress);
        project.FiBrkAdr = address_;
        parametersChanged = true;
    }
    if (value_ != project.FiBrkVal) {
        console.Add(runtexts::kChangedValue);
        project.FiBrkVal = value_;
        parametersChanged = true;
    }
    if (mask_ != project.FiBrkMsk) {
        console.Add(runtexts::kChangedMask);
        project.FiBrkMsk = mask_;
        parametersChanged = true;
    }
    // Address, value and mask are loaded together, once, however many of them changed.
    if (parametersChanged) hw.ApplyOptionWrites();
    return true;
}

}  // namespace zepa
