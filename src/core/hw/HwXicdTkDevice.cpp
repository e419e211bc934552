// The chip side of the in-circuit debugger: the start-up device check (power, device ID, debug set-up,
// program and EEPROM verification with reprogramming on request) and the in-circuit programming
// operations the programming dialog runs.

#include "core/hw/HwXicdTk.h"

#include "core/hw/TornikCodes.h"
#include "core/hw/XicdTkTexts.h"

#include <algorithm>

namespace zepa {

namespace {

constexpr int kGaugeEnd = 100;

}  // namespace

template <typename Operation>
IcdOpResult HwXicdTk::WithProgrammer(Operation operation)
{
    if (!ctx_.HardwareEnabled()) return IcdOpResult::NoHardware;
    stale_ = true;
    if (view_) {
        IcdProgrammer programmer(link_, *view_);
        return operation(programmer);
    }
    UiProgrammingView view(ctx_.ui);
    IcdProgrammer programmer(link_, view);
    return operation(programmer);
}

IcdOpResult HwXicdTk::ReadDeviceId(IcdConfigArea& config)
{
    return Reported(WithProgrammer([&](IcdProgrammer& p) { return p.ReadConfiguration(config); }));
}

IcdOpResult HwXicdTk::ReadDevice(IcdDeviceImage& device)
{
    const std::size_t words = static_cast<std::size_t>(ctx_.processor.programTop) + 1;
    return Reported(WithProgrammer([&](IcdProgrammer& p) { return p.ReadDevice(words, EepromSize(), device); }));
}

IcdDeviceImage HwXicdTk::DeviceImage() const
{
    IcdDeviceImage image;
    const std::size_t words = static_cast<std::size_t>(ctx_.processor.programTop) + 1;
    image.program.reserve(words);
    for (std::size_t a = 0; a < words && a < ctx_.image.words.size(); ++a)
        image.program.push_back(static_cast<uint16_t>(ctx_.image.words[a] & IcdConfig::BlankWord));
    const std::size_t bytes = std::min(EepromSize(), ctx_.image.eeprom.size());
    image.eeprom.assign(ctx_.image.eeprom.begin(), ctx_.image.eeprom.begin() + static_cast<std::ptrdiff_t>(bytes));
    image.config = IcdConfigurationWords(ctx_.project.SetUpXicd);
    return image;
}

IcdOpResult HwXicdTk::ProgramDevice()
{
    if (!ctx_.HardwareEnabled()) {
        // Without hardware the dialog only shows what programming looks like.
        UiProgrammingView uiView(ctx_.ui);
        IcdProgrammingView& view = view_ ? *view_ : uiView;
        view.ShowAction(xicdtexts::kProgrammingDemo);
        ctx_.console.Add(xicdtexts::kProgrammingDemo);
        for (int gauge = 0; gauge <= kGaugeEnd; ++gauge) {
            view.ShowGauge(gauge);
            ctx_.clock.Sleep(kDemoStepMs);
        }
        ctx_.clock.Sleep(kDemoEndMs);
        return IcdOpResult::NoHardware;
    }
    const IcdDeviceImage image = DeviceImage();
    return Reported(WithProgrammer([&](IcdProgrammer& p) { return p.ProgramDevice(image); }));
}

IcdOpResult HwXicdTk::Reported(IcdOpResult result)
{
    const char* text = nullptr;
    switch (result) {
    case IcdOpResult::Ok:
    case IcdOpResult::NoHardware:
    case IcdOpResult::Cancelled: return result;
    case IcdOpResult::LinkFailed: text = xicdtexts::kTransmissionFailed; break;
    case IcdOpResult::Overcurrent: text = xicdtexts::kOvercurrent; break;
    case IcdOpResult::PowerOff: text = xicdtexts::kPowerOff; break;
    }
    ctx_.console.Add(text);
    ctx_.ui.Message(MsgKind::Error, text, MsgButtons::Ok);
    return result;
}

// ---- Start-up device check ----------------------------------------------------------------------------

void HwXicdTk::DisableHardware(const std::string& text) { ctx_.demo.SwitchToDemo(text, text); }

bool HwXicdTk::Ask(const std::string& question)
{
    return ctx_.ui.Message(MsgKind::Confirmation, question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

int HwXicdTk::Refuse()
{
    // The user's own choice: the chip is left as it is, and no upload error is reported on top.
    ctx_.console.Add(xicdtexts::kReprogrammingDeclined);
    DisableHardware(std::string(xicdtexts::kNotConfigured) + xicdtexts::kDisabledTail);
    return UploadResult::Declined;
}

bool HwXicdTk::PowerPresent()
{
    std::optional<uint8_t> status = ReadStatus();
    if (status && !(*status & TkStatus::Power)) {
        // The user may switch the board on now.
        ctx_.ui.Message(MsgKind::Warning, xicdtexts::kPowerOffConfirm, MsgButtons::Ok);
        status = ReadStatus();
        if (status && !(*status & TkStatus::Power)) {
            DisableHardware(std::string(xicdtexts::kPowerOff) + xicdtexts::kParagraph + xicdtexts::kDisabledTail);
            return false;
        }
    }
    if (!status) {
        Reported(IcdOpResult::LinkFailed);
        DisableHardware(xicdtexts::kDisabledTail);
        return false;
    }
    return true;
}

int HwXicdTk::Upload()
{
    if (!ctx_.HardwareEnabled()) return UploadResult::Ok;
    // Without its debug code a chip programmed for debugging takes the debug vector into nothing and
    // never halts: the chip is left alone and the session stays off-line with the reason.
    if (!ctx_.image.icdCodeProblem.empty()) {
        DisableHardware(ctx_.image.icdCodeProblem + xicdtexts::kParagraph + xicdtexts::kDisabledTail);
        return UploadResult::Ok;
    }
    if (!PowerPresent()) return UploadResult::Ok;

    ctx_.console.Add(xicdtexts::kCheckingDeviceId);
    IcdConfigArea config{};
    if (ReadDeviceId(config) != IcdOpResult::Ok) {
        DisableHardware(xicdtexts::kDisabledTail);
        return UploadResult::Ok;
    }
    if (!IcdDeviceCheck(ctx_.processor, config)) {
        DisableHardware(xicdtexts::kWrongDeviceId + ProcessorDisplayName(ctx_.processor.index) +
                        xicdtexts::kWrongDeviceIdEnd + xicdtexts::kParagraph + xicdtexts::kDisabledTail);
        return UploadResult::Ok;
    }

    ctx_.console.Add(xicdtexts::kCheckingConfiguration);
    // Besides the debug set-up the chip takes the project's target options (oscillator, watchdog,
    // power-up timer, brown-out) from its configuration word: a changed option is programmed too.
    const IcdDeviceImage wanted = DeviceImage();
    const bool targetOptions = config[IcdConfig::ConfigurationWord] == wanted.config[IcdConfig::ConfigurationWord];
    if (!IcdProtectionCheck(ctx_.processor, config) || !targetOptions) {
        if (!Ask(xicdtexts::kNotConfiguredAsk)) return Refuse();
        if (ProgramDevice() != IcdOpResult::Ok) {
            DisableHardware(xicdtexts::kDisabledTail);
            return UploadResult::Ok;
        }
    }

    for (;;) {
        IcdDeviceImage chip;
        if (ReadDevice(chip) != IcdOpResult::Ok) {
            DisableHardware(xicdtexts::kDisabledTail);
            return UploadResult::Ok;
        }
        std::string difference;
        if (chip.program != wanted.program) {
            difference = xicdtexts::kProgramVerifyFailed;
        } else {
            ctx_.console.Add(xicdtexts::kProgramVerifiedOk);
            if (chip.eeprom != wanted.eeprom) difference = xicdtexts::kEepromDifference;
        }
        if (difference.empty()) break;
        ctx_.console.Add(difference);
        if (!Ask(difference + xicdtexts::kParagraph + xicdtexts::kReprogram)) return Refuse();
        if (ProgramDevice() != IcdOpResult::Ok) {
            DisableHardware(xicdtexts::kDisabledTail);
            return UploadResult::Ok;
        }
    }
    ctx_.console.Add(xicdtexts::kEepromVerifiedOk);
    ctx_.console.Add(xicdtexts::kConfiguredForIcd);
    return UploadResult::Ok;
}

}  // namespace zepa
