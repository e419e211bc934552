/*
 * Holds a working copy of GlobalOptions for the global options dialog and edits it through
 * per-page accessors: the port mode and base of the Alpha and Beta pages, each page's
 * training-board flag, the VXUSB serial number, the editor flag and the equipment for new
 * projects. Typed text goes through ParseLptBaseText or ParseSerialText, both built on
 * ParseDigits, before anything is stored. ApplyGlobalOptionsEdit then walks kFields, copies each
 * differing field into the live options and logs its key. It asks for re-initialisation when a
 * changed field belongs to the project's equipment.
 */
#include "core/settings/GlobalOptionsEdit.h"

#include "core/settings/OptionsDialogTexts.h"

#include <cstdint>
#include <cstdio>

namespace zepa {

namespace {

using namespace options_texts;

// Bounds of a typed LPTx base: 0x100..0xFFFC and a multiple of kBaseAlignment. So 0x378 (888)
// passes and 0x37A (890, remainder 2) is refused.
constexpr int32_t kMinBase = 0x100;
constexpr int32_t kMaxBase = 0xFFFC;
constexpr int32_t kBaseAlignment = 4;
constexpr int32_t kMaxSerial = 9999;
// More digits than any valid entry has; longer texts are refused before they could overflow.
constexpr std::size_t kMaxDigits = 8;

// Which equipment's settings a field belongs to: a change re-initialises that equipment when in use.
enum class Owner { None, Alpha, Beta, VxUsb };

// One row of kFields. MakeField generates differs and copy for each member, so comparing and
// copying always act on the member whose key is logged.
struct Field {
    const char* key;  // the INI key, also the console line of a change
    Owner owner;
    bool (*differs)(const GlobalOptions&, const GlobalOptions&);
    void (*copy)(GlobalOptions&, const GlobalOptions&);
};

// Member is a pointer to a GlobalOptions data member. The two lambdas capture nothing, so they
// convert to the plain function pointers Field holds and the table can be constexpr.
template <auto Member>
constexpr Field MakeField(const char* key, Owner owner)
{
    return {key, owner, [](const GlobalOptions& a, const GlobalOptions& b) { return a.*Member != b.*Member; },
            [](GlobalOptions& to, const GlobalOptions& from) { to.*Member = from.*Member; }};
}

// The edited fields in the order they are compared and logged.
constexpr std::array<Field, 10> kFields = {{
    MakeField<&GlobalOptions::EqpPrim>("EqpPrim", Owner::None),
    MakeField<&GlobalOptions::AlphaModeLPT>("AlphaModeLPT", Owner::Alpha),
    MakeField<&GlobalOptions::AlphaBaseLPTx>("AlphaBaseLPTx", Owner::Alpha),
    MakeField<&GlobalOptions::AlphaPrgKitUse>("AlphaPrgKitUse", Owner::Alpha),
    MakeField<&GlobalOptions::BetaModeLPT>("BetaModeLPT", Owner::Beta),
    MakeField<&GlobalOptions::BetaBaseLPTx>("BetaBaseLPTx", Owner::Beta),
    MakeField<&GlobalOptions::BetaPrgKitUse>("BetaPrgKitUse", Owner::Beta),
    MakeField<&GlobalOptions::VxUsbSerialNo>("VxUsbSerialNo", Owner::VxUsb),
    MakeField<&GlobalOptions::VxUsbPrgKitUse>("VxUsb", Owner::VxUsb),
    MakeField<&GlobalOptions::SrcEdType>("SrcEdType", Owner::None),
}};

// Maps the project's equipment to the Owner of its settings. Any kind other than the three VX
// kinds maps to None, so no field change re-initialises it.
Owner OwnerOf(EquipmentKind kind)
{
    switch (kind) {
    case EquipmentKind::VxAlpha: return Owner::Alpha;
    case EquipmentKind::VxBeta: return Owner::Beta;
    case EquipmentKind::VxUsb: return Owner::VxUsb;
    default: return Owner::None;
    }
}

// Strips blanks and tabs at both ends. A text of only blanks gives an empty string, which
// ParseDigits then refuses.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The digits of `text` in base 10 or 16; std::nullopt for anything else, an empty or an overlong text.
std::optional<int32_t> ParseDigits(const std::string& text, int base)
{
    const std::string digits = Trimmed(text);
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    // Accumulates in 64 bits. Eight hex digits reach at most 0xFFFFFFFF, which is above INT32_MAX;
    // that case is refused below rather than wrapping.
    int64_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        // Any other character, including a sign, a 0x prefix or an inner blank, rejects the whole
        // text.
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
    }
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Only the low 16 bits are printed, so four digits plus the terminator always fit the 8-byte
// buffer; e.g. 0x378 gives "0378".
std::string HexWord(uint32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

}  // namespace

const std::array<EquipmentKind, 5>& NewProjectEquipmentKinds()
{
    static constexpr std::array<EquipmentKind, 5> kinds = {EquipmentKind::Demo, EquipmentKind::VxAlpha,
                                                           EquipmentKind::VxBeta, EquipmentKind::XicdTk,
                                                           EquipmentKind::VxUsb};
    return kinds;
}

std::optional<int32_t> ParseLptBaseText(const std::string& text)
{
    const std::optional<int32_t> value = ParseDigits(text, 16);
    if (!value || *value < kMinBase || *value > kMaxBase || *value % kBaseAlignment != 0) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseSerialText(const std::string& text)
{
    const std::optional<int32_t> value = ParseDigits(text, 10);
    if (!value || *value > kMaxSerial) return std::nullopt;
    return value;
}

GlobalOptionsEdit::GlobalOptionsEdit(const GlobalOptions& current, const LptBaseList& alphaBases,
                                     const LptBaseList& betaBases)
    : working_(current), alphaBases_(alphaBases), betaBases_(betaBases)
{
}

// Any page other than Alpha yields the Beta field. Callers reach it only after Bases has ruled out
// the VXUSB page.
int32_t& GlobalOptionsEdit::Mode(EquipmentPage page)
{
    return page == EquipmentPage::Alpha ? working_.AlphaModeLPT : working_.BetaModeLPT;
}

int32_t& GlobalOptionsEdit::Base(EquipmentPage page)
{
    return page == EquipmentPage::Alpha ? working_.AlphaBaseLPTx : working_.BetaBaseLPTx;
}

// The VXUSB page falls through to its own connector flag.
bool& GlobalOptionsEdit::Kit(EquipmentPage page)
{
    switch (page) {
    case EquipmentPage::Alpha: return working_.AlphaPrgKitUse;
    case EquipmentPage::Beta: return working_.BetaPrgKitUse;
    case EquipmentPage::VxUsb: break;
    }
    return working_.VxUsbPrgKitUse;
}

// Returns the port bases of a page, or null for the VXUSB page, which has no port. The port
// methods use the null answer to ignore that page.
const LptBaseList* GlobalOptionsEdit::Bases(EquipmentPage page) const
{
    switch (page) {
    case EquipmentPage::Alpha: return &alphaBases_;
    case EquipmentPage::Beta: return &betaBases_;
    case EquipmentPage::VxUsb: break;
    }
    return nullptr;
}

int GlobalOptionsEdit::PortMode(EquipmentPage page) const
{
    if (!Bases(page)) return kModeDemo;
    return page == EquipmentPage::Alpha ? working_.AlphaModeLPT : working_.BetaModeLPT;
}

void GlobalOptionsEdit::SelectPort(EquipmentPage page, int mode)
{
    // Modes outside 0..5, the indexes of the port list, are ignored, as is every call for the
    // VXUSB page.
    if (!Bases(page) || mode < kModeDemo || mode > kModeLptx) return;
    Mode(page) = mode;
}

std::string GlobalOptionsEdit::BaseText(EquipmentPage page) const
{
    const LptBaseList* bases = Bases(page);
    if (!bases) return {};
    const int mode = PortMode(page);
    uint32_t base = 0;
    // LPTx shows the typed base, and LPT1..LPT4 (modes 1..4) show the base found for that port at
    // index mode - 1. DEMO keeps 0. E.g. mode 2 reads (*bases)[1].
    if (mode == kModeLptx)
        base = static_cast<uint32_t>(page == EquipmentPage::Alpha ? working_.AlphaBaseLPTx : working_.BetaBaseLPTx);
    else if (mode > kModeDemo && mode < kModeLptx)
        base = (*bases)[static_cast<std::size_t>(mode - 1)];
    std::string text = HexWord(base);
    // A zero base, whether from DEMO or from a port that was not found, gets the no-hardware
    // warning appended.
    if (base == 0) text += kNoHardwareAccess;
    return text;
}

bool GlobalOptionsEdit::BaseEditable(EquipmentPage page) const
{
    return Bases(page) && PortMode(page) == kModeLptx;
}

std::optional<std::string> GlobalOptionsEdit::LeaveBase(EquipmentPage page, const std::string& text)
{
    // Returns no error, so leaving a read-only base edit neither stores nor complains.
    if (!BaseEditable(page)) return std::nullopt;
    const std::optional<int32_t> base = ParseLptBaseText(text);
    if (!base) return std::string(kBaseError);
    Base(page) = *base;
    return std::nullopt;
}

bool GlobalOptionsEdit::TrainingBoard(EquipmentPage page) const
{
    switch (page) {
    case EquipmentPage::Alpha: return working_.AlphaPrgKitUse;
    case EquipmentPage::Beta: return working_.BetaPrgKitUse;
    case EquipmentPage::VxUsb: break;
    }
    return working_.VxUsbPrgKitUse;
}

void GlobalOptionsEdit::SetTrainingBoard(EquipmentPage page, bool trainingBoard)
{
    Kit(page) = trainingBoard;
}

std::string GlobalOptionsEdit::SerialText() const
{
    char text[16];
    // Zero-padded to four digits: 42 shows as "0042".
    std::snprintf(text, sizeof text, "%04d", static_cast<int>(working_.VxUsbSerialNo));
    return text;
}

std::optional<std::string> GlobalOptionsEdit::LeaveSerial(const std::string& text)
{
    const std::optional<int32_t> serial = ParseSerialText(text);
    if (!serial) return std::string(kSerialError);
    working_.VxUsbSerialNo = *serial;
    return std::nullopt;
}

int GlobalOptionsEdit::EquipmentEntry() const
{
    const auto& kinds = NewProjectEquipmentKinds();
    // EqpPrim holds the kind's numeric value, and its position in NewProjectEquipmentKinds is the
    // list entry; e.g. a stored VxBeta gives entry 2.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (static_cast<uint8_t>(kinds[i]) == working_.EqpPrim) return static_cast<int>(i);
    return -1;
}

void GlobalOptionsEdit::SelectEquipmentEntry(int entry)
{
    const auto& kinds = NewProjectEquipmentKinds();
    // Entries outside the list, including -1 for no selection, leave EqpPrim unchanged.
    if (entry < 0 || entry >= static_cast<int>(kinds.size())) return;
    working_.EqpPrim = static_cast<uint8_t>(kinds[static_cast<std::size_t>(entry)]);
}

GlobalOptionsApplied ApplyGlobalOptionsEdit(GlobalOptions& options, const GlobalOptions& working,
                                            EquipmentKind projectEquipment)
{
    GlobalOptionsApplied applied;
    // The heading is always the first console line, even when nothing differs.
    applied.consoleLines.emplace_back(kGlobalChanging);
    const Owner inUse = OwnerOf(projectEquipment);
    for (const Field& field : kFields) {
        if (!field.differs(options, working)) continue;
        applied.consoleLines.emplace_back(field.key);
        field.copy(options, working);
        applied.changed = true;
        // Only a changed field owned by the equipment in use asks for re-initialisation. With a VX
        // Alpha project, a changed BetaBaseLPTx sets changed but not reinitialise; EqpPrim and
        // SrcEdType never set it.
        if (field.owner != Owner::None && field.owner == inUse) applied.reinitialise = true;
    }
    // When no field differs, the log ends with the nothing-to-change line instead.
    if (!applied.changed) applied.consoleLines.emplace_back(kNothingToChange);
    return applied;
}

}  // namespace zepa
