// Bringing the equipment up: port selection and access, connection check, FPGA configuration,
// signature comparison and program download, the start-up confirmation.

#include "core/hw/HwCtrl.h"

#include "core/device/ProcessorIndexes.h"
#include "core/hw/EquipmentTexts.h"
#include "core/base/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace zepa {

namespace {

// LPT1 to LPT4 selections, whose base SelectPort takes from the port access; StartPortAccess
// treats kLptFirst up to UserBase as the parallel-port range.
constexpr int kLptFirst = 1;
constexpr int kLptLast = 4;
constexpr int kProgressTotal = 100;
// Like 0, a signature InitEquipment never accepts as proof that the program is loaded.
constexpr uint16_t kNoSignature = 0xFFFF;
// Value written to configuration register 27 when the kind's programming-kit option is on;
// otherwise 0 is written.
constexpr uint8_t kKitInUse = 0x20;
// Byte that ends the identification text at the start of an HWX file.
constexpr uint8_t kHwxIdEnd = 0x7F;
// The identification texts are one line; a file whose end marker does not come within this many bytes
// is not an HWX file (or is damaged), and its bytes are no use as a configuration.
constexpr std::size_t kHwxIdLimit = 256;

struct PortSettings {
    int selection = PortSelection::None;
    int32_t userBase = 0;
};

// A selection outside the switch falls to the default, which gives selection None and base 0, as
// PortSource::None does; USB has no base.
PortSettings PortSettingsFor(PortSource source, const GlobalOptions& o)
{
    switch (source) {
    case PortSource::None: return {};
    case PortSource::Alpha: return {o.AlphaModeLPT, o.AlphaBaseLPTx};
    case PortSource::Beta: return {o.BetaModeLPT, o.BetaBaseLPTx};
    case PortSource::Tornik: return {o.TKModeLPT, o.TKBaseLPTx};
    case PortSource::Usb: return {PortSelection::Usb, 0};
    }
    return {};
}

// Off and NoRegister give false; ApplyProgrammingKit returns early for NoRegister, so only Off
// actually writes 0.
bool KitFlag(KitSource source, const GlobalOptions& o)
{
    switch (source) {
    case KitSource::Alpha: return o.AlphaPrgKitUse;
    case KitSource::Beta: return o.BetaPrgKitUse;
    case KitSource::VxUsb: return o.VxUsbPrgKitUse;
    case KitSource::Off:
    case KitSource::NoRegister: break;
    }
    return false;
}

}  // namespace

// Needs ctx_.lpt, which InitEquipment sets first. Selections other than LPT1–4 and UserBase, such
// as None and USB, leave base 0.
void HwCtrl::SelectPort()
{
    const PortSettings port = PortSettingsFor(row_.port, b_.options);
    ctx_.portSelection = port.selection;
    uint32_t base = 0;
    if (port.selection >= kLptFirst && port.selection <= kLptLast)
        base = ctx_.lpt->LptBase(port.selection);
    else if (port.selection == PortSelection::UserBase)
        base = static_cast<uint32_t>(port.userBase);
    ctx_.lpt->SetSelectedPortBase(base);
}

void HwCtrl::LogPortSelection()
{
    const int selection = ctx_.portSelection;
    std::string line = eqtexts::kPortSelection;
    // A selection outside None..Usb is logged as fatal and clears programLoaded_, which makes
    // InitEquipment download the program whatever the signature says.
    if (selection >= PortSelection::None && selection <= PortSelection::Usb) {
        line += eqtexts::kPortNames[selection];
    } else {
        line += eqtexts::kPortFatal;
        programLoaded_ = false;
    }
    if (selection != PortSelection::Usb) line += eqtexts::kPortBase + HexWord(ctx_.lpt->SelectedPortBase());
    b_.console.Add(line);
}

void HwCtrl::StartPortAccess(bool demoRequested)
{
    const int selection = ctx_.portSelection;
    if (demoRequested) {
        b_.ui.Message(MsgKind::Information, eqtexts::kDemoRequested, MsgButtons::Ok);
        return;
    }
    if (selection >= kLptFirst && selection <= PortSelection::UserBase) {
        // 0 means access granted and 1 means the port access itself runs DEMO; any other value
        // switches to DEMO. The console text is already logged, so only the dialog gets it.
        switch (ctx_.lpt->InitHardwareAccess(*this)) {
        case 0: b_.console.Add(eqtexts::kLptOk); break;
        case 1: b_.console.Add(eqtexts::kLptDemo); break;
        default:
            b_.console.Add(eqtexts::kLptError);
            SwitchToDemo("", eqtexts::kLptError);
            break;
        }
    } else if (selection == PortSelection::Usb) {
        // USB needs no port access: a bound library alone turns hardware on. Selection None starts
        // no access at all.
        if (b_.ports.UsbLibraryBound()) {
            b_.console.Add(eqtexts::kUsbOk);
            ctx_.SetHardwareEnabled(true);
        } else {
            b_.console.Add(eqtexts::kUsbError);
            SwitchToDemo("", eqtexts::kUsbError);
        }
    }
}

void HwCtrl::InitEquipment(const EquipmentStart& start)
{
    kind_ = b_.project.Equipment;
    // An unknown kind falls back to the Demo row.
    row_ = FindEquipmentRow(kind_).value_or(*FindEquipmentRow(EquipmentKind::Demo));
    demoForced_ = false;
    programLoaded_ = true;
    // A new start-up forgets what the previous equipment reported.
    ctx_.readings = EmulatorReadings{};
    // The previous kind's port access is turned off before the new one is chosen, so it cannot
    // stay enabled behind the switch.
    if (ctx_.lpt) ctx_.lpt->SetHardwareEnabled(false);
    ctx_.lpt = &b_.ports.PortAccessFor(kind_);
    ctx_.lpt->SetHardwareEnabled(false);

    b_.console.Add("");
    // Order matters: the log reads the selection and base that SelectPort just set, and the
    // connection check and FPGA bring-up need port access to have started.
    SelectPort();
    LogPortSelection();
    StartPortAccess(start.demoRequested);
    b_.console.Add(KindDriver().ConnectionCheck());
    if (!start.demoRequested) BringUpFpga();

    // Read through Driver(), so after any DEMO switch above it comes from DEMO. With a project
    // signature of 0x1234, a read of 0x1234 skips the download, while 0xFFFF forces it even when
    // the project's signature is 0xFFFF too.
    const uint16_t signature = ReadSignature();
    const bool loaded = programLoaded_ && !start.imageIncomplete && signature != 0 && signature != kNoSignature &&
                        signature == b_.project.Signature;
    if (!loaded) DownloadProgram();

    ApplyRegisters28And29();
    ApplyProgrammingKit();
}

void HwCtrl::BringUpFpga()
{
    // A requested reconfiguration runs once and is consumed; if it fails, the configured check
    // below tries once more before falling back to DEMO.
    if (reconfigure_) ConfigureFpga();
    reconfigure_ = false;
    if (!KindDriver().FpgaConfigured()) ConfigureFpga();
    // ConfigureFpga does nothing while hardware is off, so only an enabled but unconfigured unit
    // is switched to DEMO here.
    if (ctx_.HardwareEnabled() && !KindDriver().FpgaConfigured())
        SwitchToDemo(eqtexts::kStartupFailed, eqtexts::kStartupFailed);
}

void HwCtrl::DownloadProgram()
{
    // The target is halted and resynchronised before upload, then reset with its break cleared;
    // the upload result is shown but does not stop the later steps.
    Halt();
    SettingsSync();
    UploadWithReport();
    Reset();
    ClearBreak();
    if (startUpCodeStep_) startUpCodeStep_();
    HardwareConfirmation();
}

void HwCtrl::ApplyProgrammingKit()
{
    if (row_.kit == KitSource::NoRegister) return;
    WriteConfigRegister27(KitFlag(row_.kit, b_.options) ? kKitInUse : 0);
}

// Only while hardware is on; any failure along the way switches to DEMO and returns before the
// progress gauge starts.
void HwCtrl::ConfigureFpga()
{
    if (!ctx_.HardwareEnabled()) return;
    EquipmentDriver& driver = KindDriver();

    const std::string path = b_.applicationDirectory + eqtexts::kHardwareDirectory +
                             HwxFileName(kind_, b_.processor.index);
    b_.console.Add(eqtexts::kFpgaConfigFile + path);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const std::string text = eqtexts::kFileNotFound + path + eqtexts::kFileNotFoundEnd;
        SwitchToDemo(text, text);
        return;
    }

    // The identification first: a damaged file is refused before the equipment's FPGA is cleared.
    std::string id;
    std::istreambuf_iterator<char> in(file), end;
    // Reads up to the marker or 256 bytes, whichever comes first: an identification of exactly 256
    // bytes followed by the marker stops on the marker check and is accepted, while 256 bytes
    // without it fail below.
    for (; in != end && static_cast<uint8_t>(*in) != kHwxIdEnd && id.size() < kHwxIdLimit; ++in) id += *in;
    if (in == end || static_cast<uint8_t>(*in) != kHwxIdEnd) {
        // What came instead of an identification is likely binary: shown as one line of text.
        for (char& c : id)
            if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
        b_.console.Add(eqtexts::kFpgaId);
        b_.console.Add(id);
        const std::string text = eqtexts::kHwxDamaged + path + eqtexts::kFileNotFoundEnd;
        SwitchToDemo(text, text);
        return;
    }
    // Skips the marker, so the configuration bytes start right after it.
    ++in;

    // A driver with no init step returns nothing; results up to Demo are only logged, and larger
    // ones switch to DEMO with the init text in the dialog.
    if (const std::optional<int> result = driver.FpgaInit()) {
        const std::string text = eqtexts::kFpgaInit + driver.FpgaInitText(*result);
        if (*result <= FpgaInitResult::Demo)
            b_.console.Add(text);
        else
            SwitchToDemo(eqtexts::kFpgaInitError, text);
    }
    // FpgaInit may have switched to DEMO.
    if (!ctx_.HardwareEnabled()) return;

    b_.console.Add(eqtexts::kFpgaConfiguration);
    b_.ui.SetBusy(true);
    b_.ui.ProgressBegin(row_.shortName + std::string(eqtexts::kFpgaCaption), kProgressTotal);

    b_.console.Add(eqtexts::kFpgaId);
    b_.console.Add(id);

    // A file cut short sends what it has; the equipment then does not report configured.
    driver.ConfigBegin();
    int gauge = 0;
    // At most configBytes bytes are sent, fewer if the file ends first; one gauge step is made
    // every progressStep bytes.
    for (uint32_t sent = 0; sent < row_.configBytes && in != end; ++in) {
        driver.ConfigByte(static_cast<uint8_t>(*in));
        if (++sent % row_.progressStep == 0) {  // progressStep is never 0 for equipment with an FPGA
            // The VX Alpha's step gives 101 of them: the gauge stays full for the last.
            gauge = std::min(gauge + 1, kProgressTotal);
            b_.ui.ProgressStep(gauge);
            b_.ui.ProcessPendingEvents();
        }
    }
    driver.ConfigEnd();
    file.close();

    // Recovery runs only when the unit does not report configured after the last byte.
    if (!driver.FpgaConfigured()) driver.ConfigRecovery();
    b_.ui.SetBusy(false);
    b_.ui.ProgressEnd();
    b_.console.Add(eqtexts::kFpgaDone);
}

std::string HwCtrl::AdapterAdviceText() const
{
    // The in-circuit debugger's advice is returned alone, without the closing text that the other
    // kinds get.
    if (row_.advice == AdapterAdvice::Xicd) return eqtexts::kAdviceXicd;
    std::string advice = eqtexts::kAdviceDefault;
    switch (b_.processor.index) {
    case Proc::PIC12C508A:
    case Proc::PIC12C509A:
        // For 508A and 509A the text depends on the row's advice, VxOnAlpha versus any other;
        // processors not listed keep the default.
        advice = row_.advice == AdapterAdvice::VxOnAlpha ? eqtexts::kAdviceAlpha5xx : eqtexts::kAdviceBeta5xx;
        break;
    case Proc::PIC12F629:
    case Proc::PIC12F675: advice = eqtexts::kAdvice12F6xx; break;
    case Proc::PIC16F630:
    case Proc::PIC16F676: advice = eqtexts::kAdvice16F6xx; break;
    case Proc::PIC10F200:
    case Proc::PIC10F202:
    case Proc::PIC10F204:
    case Proc::PIC10F206: advice = eqtexts::kAdvice10F20x; break;
    default: break;
    }
    return advice + eqtexts::kAdviceZorvex;
}

void HwCtrl::HardwareConfirmation()
{
    if (!b_.project.ShowHeaderInfo || !ctx_.HardwareEnabled()) return;
    const std::string text = eqtexts::kConfirmHead + AdapterAdviceText() + eqtexts::kConfirmTail;
    // Any answer other than Ok, including Cancel, switches to DEMO.
    if (b_.ui.Message(MsgKind::Confirmation, text, MsgButtons::OkCancel) != MsgAnswer::Ok)
        SwitchToDemo(eqtexts::kDisablingHardware, eqtexts::kDisablingHardware);
}

}  // namespace zepa
