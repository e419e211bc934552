/*
 * Routes every single-byte read, write and frame batch to one active port: a port claimed through
 * ppdev first, else the driver handle in driver mode, else the direct backend. InitHardwareAccess
 * runs the start-up in a fixed order: give the port back when none is requested, try ppdev, open
 * or update the driver when ppdev is not used, ask the backend whether it may touch the base, then
 * run the read-back test. Each failure goes through DemoSwitch and leaves hardwareEnabled_ false.
 * ppdev_, driver_ and driverVersion_ outlive a single start-up, so a later call can reuse them.
 */
#include "core/hw/HwLptAccess.h"

#include "core/hw/HwLptTexts.h"
#include "core/hw/PelmioDriver.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace zepa {

namespace {

// Patterns for the two top data bits of the read-back test; the low six bits keep what the port held.
constexpr std::array<uint8_t, 4> kReadBackPatterns = {0x00, 0x40, 0x80, 0xC0};
// For example, an original value of 0x25 keeps 0x25 in the low bits, so the test writes 0x25,
// 0x65, 0xA5 and 0xE5.
constexpr uint8_t kKeptBits = 0x3F;

// The first %s takes the device and the second %s the detail. A format with only one %s, such as
// kPlatformPpdev, leaves the detail unused. snprintf cuts any text longer than 511 characters.
std::string DeviceText(const char* format, const std::string& device, const char* detail = "")
{
    char text[512];
    std::snprintf(text, sizeof text, format, device.c_str(), detail);
    return text;
}

// %03X takes the base and %u the holding process. For example, base 0x378 with holder 1234 gives
// "at 0x378 ... by process 1234". kPortNotServed and kPortInUseUnknown use the base only.
std::string PortText(const char* format, uint16_t base, uint32_t holder = 0)
{
    char text[512];
    std::snprintf(text, sizeof text, format, base, holder);
    return text;
}

// What to tell the user when the port backend refused the port.
std::string RefusalText(const PortRefusal& refusal, uint16_t base)
{
    switch (refusal.reason) {
    case PortRefusal::Reason::InUse:
        // A holder of 0 means the backend could not name the process, so the text without a
        // process number is chosen.
        return refusal.holder ? PortText(hwtexts::kPortInUse, base, refusal.holder)
                              : PortText(hwtexts::kPortInUseUnknown, base);
    case PortRefusal::Reason::NotServed: return PortText(hwtexts::kPortNotServed, base);
    case PortRefusal::Reason::Unknown: break;
    }
    // An Unknown reason, or any value the switch does not name, falls back to the general refusal
    // text.
    return hwtexts::kDirectAccessRefused;
}

}  // namespace

HwLptAccess::HwLptAccess(ConsoleLog& console, Ui& ui, Clock& clock, PortAccessBackends backends)
    : console_(console), ui_(ui), clock_(clock), backends_(std::move(backends))
{
}

uint16_t HwLptAccess::LptBase(int n) const
{
    // The table is indexed by n itself, so entry 0 is never read here. Any n outside 1 to
    // kLptPortCount gives 0 without touching the table.
    return n >= 1 && n <= kLptPortCount ? lptBases_[static_cast<std::size_t>(n)] : 0;
}

PortIo* HwLptAccess::ActivePort()
{
    // ppdev_ is only claimed in driver mode, and while it is held it takes the place of the driver
    // handle. In direct mode the result is backends_.direct, which may be nullptr.
    if (ppdev_) return ppdev_.get();
    return DriverMode() ? driver_.get() : backends_.direct;
}

uint8_t HwLptAccess::PortRead(uint16_t address)
{
    PortIo* port = ActivePort();
    return port ? port->Read(address) : 0;
}

void HwLptAccess::PortWrite(uint16_t address, uint8_t value)
{
    if (PortIo* port = ActivePort()) port->Write(address, value);
}

FrameBatchResult HwLptAccess::FrameBatch(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply)
{
    PortIo* port = ActivePort();
    if (!port) {
        // The reply is emptied so that a caller never reads bytes left over from an earlier batch.
        reply.clear();
        return FrameBatchResult::Refused;
    }
    return port->FrameBatch(request.data(), request.size(), reply);
}

bool HwLptAccess::OpenDriver()
{
    // A handle whose service has ended is dropped first, so the next line opens a fresh one.
    // Without a driver backend, an existing handle is kept as it is.
    if (driver_ && backends_.driver && !backends_.driver->HandleValid(*driver_)) driver_.reset();
    if (!driver_ && backends_.driver) driver_ = backends_.driver->Open();
    return driver_ != nullptr;
}

uint16_t HwLptAccess::QueryDriverVersion() { return driver_ ? driver_->DriverVersion() : 0; }

bool HwLptAccess::IsAdministrator() { return backends_.installer && backends_.installer->IsAdministrator(); }

bool HwLptAccess::ReinstallDriver(DemoSwitch& demo)
{
    DriverInstaller* installer = backends_.installer;
    if (!installer || !installer->RemoveDriver()) {
        demo.SwitchToDemo(hwtexts::kRemoveFailed, hwtexts::kRemoveFailed);
        return false;
    }
    console_.Add(hwtexts::kRemovedOk);
    if (!installer->InstallDriver(backends_.applicationDirectory)) {
        // For example, error 5 gives the install-failure text, "5", then the closing "Switching to
        // DEMO mode" line.
        const std::string text =
            hwtexts::kInstallFailed + std::to_string(installer->LastError()) + hwtexts::kInstallFailedEnd;
        demo.SwitchToDemo(text, text);
        return false;
    }
    console_.Add(hwtexts::kInstalledOk);
    if (!OpenDriver()) {
        demo.SwitchToDemo(hwtexts::kReopenFailed, hwtexts::kReopenFailed);
        return false;
    }
    console_.Add(hwtexts::kDriverOpened);
    // The version is stored so that later checks see the newly installed driver.
    driverVersion_ = QueryDriverVersion();
    return true;
}

bool HwLptAccess::ReadBackTest(uint16_t base)
{
    // The port's own value is read first and written back at the end, even after a mismatch. Every
    // pattern is still tried after one has failed.
    const uint8_t original = PortRead(base);
    bool mismatch = false;
    for (const uint8_t pattern : kReadBackPatterns) {
        const uint8_t written = static_cast<uint8_t>((original & kKeptBits) | pattern);
        PortWrite(base, written);
        clock_.Sleep(kReadBackDelayMs);
        if (PortRead(base) != written) mismatch = true;
    }
    PortWrite(base, original);
    return !mismatch;
}

HwLptAccess::PpdevStep HwLptAccess::OpenPpdev(DemoSwitch& demo)
{
    // selectedPortBase_ is cut to 16 bits. OpenPpdev and the later access check use the same
    // value.
    const auto base = static_cast<uint16_t>(selectedPortBase_);
    // A port claimed at an earlier start-up is kept while it is the one asked for.
    if (ppdev_ && ppdev_->Base() == base) {
        console_.Add(std::string(hwtexts::kPlatform) + DeviceText(hwtexts::kPlatformPpdev, ppdevDevice_));
        return PpdevStep::Claimed;
    }
    // Any other claimed port is released before the new attempt, so changing the port never keeps
    // the old one claimed.
    ppdev_.reset();
    ppdevDevice_.clear();
    // In direct mode, or with no ppdev backend, the caller goes on with the driver or the direct
    // port.
    if (!DriverMode() || !backends_.ppdev) return PpdevStep::NotUsed;

    PpdevOpenResult opened = backends_.ppdev->Open(base);
    using Status = PpdevOpenResult::Status;
    switch (opened.status) {
    // The kernel has no device for this base, so the driver path is used without a console line.
    case Status::NotKnown: return PpdevStep::NotUsed;
    case Status::Opened:
        ppdev_ = std::move(opened.port);
        ppdevDevice_ = opened.device;
        console_.Add(std::string(hwtexts::kPlatform) + DeviceText(hwtexts::kPlatformPpdev, ppdevDevice_));
        return PpdevStep::Claimed;
    case Status::NoDevice:
        // The port service may still reach it.
        console_.Add(DeviceText(hwtexts::kPpdevMissing, opened.device));
        return PpdevStep::NotUsed;
    case Status::Denied: {
        const std::string text = DeviceText(hwtexts::kPpdevDenied, opened.device);
        demo.SwitchToDemo(text, text);
        return PpdevStep::Demo;
    }
    case Status::Failed: {
        // The strerror text of the reported error fills the detail placeholder.
        const std::string text = DeviceText(hwtexts::kPpdevFailed, opened.device, std::strerror(opened.error));
        demo.SwitchToDemo(text, text);
        return PpdevStep::Demo;
    }
    }
    // This line is reached only for a status value outside the enumeration.
    return PpdevStep::NotUsed;
}

int HwLptAccess::InitHardwareAccess(DemoSwitch& demo)
{
    // Cleared first, so every early return leaves hardware access disabled.
    hardwareEnabled_ = false;
    if (selectedPortBase_ == 0) {
        // A port claimed for an earlier project is given back to other programs.
        ppdev_.reset();
        ppdevDevice_.clear();
        console_.Add(hwtexts::kNotRequested);
        return 1;
    }
    const PpdevStep ppdev = OpenPpdev(demo);
    if (ppdev == PpdevStep::Demo) return 1;
    // The platform line is written only when ppdev was not claimed, because OpenPpdev logs its own
    // line.
    if (ppdev == PpdevStep::NotUsed)
        console_.Add(std::string(hwtexts::kPlatform) +
                     (DriverMode() ? hwtexts::kPlatformDriver : hwtexts::kPlatformDirect));

    if (DriverMode() && ppdev == PpdevStep::NotUsed) {
        bool reinstall = false;
        if (!OpenDriver()) {
            // A running service that turns this program away needs no (re)installation: that would
            // only stop it under the programs it serves.
            const DriverRefusal refusal = backends_.driver ? backends_.driver->LastRefusal() : DriverRefusal::None;
            if (refusal != DriverRefusal::None) {
                const char* text =
                    refusal == DriverRefusal::NotPermitted ? hwtexts::kServiceNotPermitted : hwtexts::kServiceBusy;
                demo.SwitchToDemo(text, text);
                return 1;
            }
            if (!IsAdministrator()) {
                demo.SwitchToDemo(hwtexts::kNotAdministrator, hwtexts::kNotAdministrator);
                return 1;
            }
            // A failed open with no refusal, by an administrator, leads to removing and installing
            // the driver.
            reinstall = true;
        } else {
            driverVersion_ = QueryDriverVersion();
            if (driverVersion_ >= pelmio::kMinimumVersion) {
                console_.Add(hwtexts::kDriverOpened);
            } else {
                console_.Add(hwtexts::kOldDriver);
                ui_.Message(MsgKind::Information, hwtexts::kOldDriver, MsgButtons::Ok);
                // CloseDriver also drops ppdev_, but none is held on this path.
                CloseDriver();
                reinstall = true;
            }
        }
        if (reinstall && !ReinstallDriver(demo)) return 1;
    }

    // The port base may have been given by hand: a port this process may not touch ends here instead of
    // faulting on the first access.
    const auto base = static_cast<uint16_t>(selectedPortBase_);
    PortIo* port = ActivePort();
    // With no active port, or one that may not touch the base, the backend's refusal gives the
    // dialog text. When there is no port at all, the general refusal text is used.
    if (!port || !port->CanAccess(base)) {
        const std::string text = port ? RefusalText(port->LastRefusal(), base) : hwtexts::kDirectAccessRefused;
        demo.SwitchToDemo(text, text);
        return 1;
    }
    PortRead(base);

    if (!ReadBackTest(base)) {
        // Other programs get the port back while this one works without it.
        ppdev_.reset();
        ppdevDevice_.clear();
        demo.SwitchToDemo(hwtexts::kAccessFailed, "");
        // This is the only result of -1. The DEMO dialog text is empty here.
        return -1;
    }
    hardwareEnabled_ = true;
    return 0;
}

}  // namespace zepa
