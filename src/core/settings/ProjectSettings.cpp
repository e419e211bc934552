/*
 * Reads and writes a project's settings file, an INI file with Project, Hardware, Software, Files,
 * Watches and layout sections. Reading loads each section with per-key defaults, replaces
 * out-of-range values with defaults, then derives MemoryBankSelector from the equipment, which is
 * not stored. Writing first stamps a new Signature and captures the layout. It then uses
 * UpdateIniFile to erase the sections it owns and write them anew, so other sections of the file
 * survive. Shared tables such as kFlags and kPositions keep keys read and written in one order,
 * and watch definitions pass through FormatWatchDef and ParseWatchDef.
 */
#include "core/settings/ProjectSettings.h"

#include "core/platform/IniFile.h"
#include "core/settings/IniUpdate.h"
#include "core/settings/SettingsTexts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdio>

namespace zepa {

namespace {

using namespace settings_texts;

// A stored Frequency outside 20000..20000000 is read as 3276800.
constexpr int32_t kMinFrequency = 20000;
constexpr int32_t kMaxFrequency = 20000000;
constexpr int32_t kDefaultFrequency = 3276800;
// A RefreshRate above 40 is read as 2.
constexpr uint8_t kMaxRefreshRate = 40;
constexpr uint8_t kDefaultRefreshRate = 2;
// Equipment codes above this are read as 0.
constexpr uint8_t kMaxEquipmentCode = 6;
// ProjectSignature keeps bits 10..25 of the tick count.
constexpr int kSignatureShift = 10;

// Watch definition: four fields of 8 hex digits, each followed by a comma, then the name.
constexpr std::size_t kWatchFieldDigits = 8;
// Four fields of 8 digits plus a comma each, so the name starts at offset 36. A definition needs
// at least one name character, which makes 37 the minimum length.
constexpr std::size_t kWatchNameStart = 4 * (kWatchFieldDigits + 1);
constexpr std::size_t kWatchDefMinLength = kWatchNameStart + 1;

// The key is the prefix plus the value in upper-case hex, padded to digits. E.g.
// BldLngLinesKey(10) gives "BldLngLines00A", and WatchDefKey(1, 3) packs 0x103 into
// "WatchDef0103".
std::string HexSuffixKey(const char* prefix, int value, int digits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, static_cast<unsigned>(value));
    return buffer;
}

std::string BldLngLinesKey(int i) { return HexSuffixKey("BldLngLines", i, 3); }
std::string MonNameKey(int i) { return HexSuffixKey("MonName", i, 1); }
std::string WatchPosKey(int i) { return HexSuffixKey("WatchPos", i, 2); }
std::string WatchDefKey(int group, int entry) { return HexSuffixKey("WatchDef", group << 8 | entry, 4); }
std::string SrcFileNameKey(int i) { return HexSuffixKey("SrcFileName", i, 2); }
std::string SrcFileTimeKey(int i) { return HexSuffixKey("SrcFileTime", i, 2); }
std::string DefaultMonName(int i) { return kMonNameDefaultPrefix + std::to_string(i); }

// Parses upper- or lower-case hex digits; any other character gives std::nullopt. Callers pass at
// most 8 digits, so the shifted value fits in 32 bits.
std::optional<uint32_t> HexField(std::string_view digits)
{
    uint32_t value = 0;
    for (char c : digits) {
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else return std::nullopt;
        value = value << 4 | d;
    }
    return value;
}

// The flags of the Software section, in stored order, with their reading defaults.
struct FlagKey {
    const char* key;
    bool ProjectSettings::*field;
    // The value taken when the key is absent.
    bool fallback;
};
// Reading and writing both iterate this table, so a flag added here is stored and loaded under the
// same key.
constexpr FlagKey kFlags[] = {
    {"FlgRun", &ProjectSettings::FlgRun, false},
    {"FlgReset", &ProjectSettings::FlgReset, false},
    {"FlgTrace", &ProjectSettings::FlgTrace, true},
    {"ScrnCntrSrc", &ProjectSettings::ScrnCntrSrc, true},
    {"ShowCodeBrkWin", &ProjectSettings::ShowCodeBrkWin, true},
    {"ShowSrcInPrgMem", &ProjectSettings::ShowSrcInPrgMem, true},
    {"ShowUndefSrcCode", &ProjectSettings::ShowUndefSrcCode, true},
    {"RunBuildAuto", &ProjectSettings::RunBuildAuto, true},
    {"CheckCodTime", &ProjectSettings::CheckCodTime, true},
    {"ExecStartUpCode", &ProjectSettings::ExecStartUpCode, true},
    {"ShowSrcCodeGutter", &ProjectSettings::ShowSrcCodeGutter, false},
    {"ShowHeaderInfo", &ProjectSettings::ShowHeaderInfo, true},
};

// Values beyond a field's width are taken modulo the width.
uint16_t Read16(const IniFile& ini, const char* section, const char* key, uint16_t fallback)
{
    // E.g. an INI value of 70000 becomes 4464 here, and Read8 turns 300 into 44.
    return static_cast<uint16_t>(ini.ReadInt(section, key, fallback));
}
uint8_t Read8(const IniFile& ini, const char* section, const char* key, uint8_t fallback)
{
    return static_cast<uint8_t>(ini.ReadInt(section, key, fallback));
}

void ReadHardware(const IniFile& ini, ProjectSettings& s)
{
    const char* h = kHardwareSection;
    const uint8_t equipment = Read8(ini, h, "Equipment", 0);
    // Codes 0..6 become EquipmentKind values and higher ones fall back to 0. Read8 wraps first, so
    // 262 reads as 6.
    s.Equipment = static_cast<EquipmentKind>(equipment > kMaxEquipmentCode ? 0 : equipment);
    s.ProcType = Read8(ini, h, "ProcType", 2);
    s.Signature = Read16(ini, h, "Signature", 0);
    s.SetUpProc = Read16(ini, h, "SetUpProc", 0);
    s.SetUpEquip = Read16(ini, h, "SetUpEquip", 0);
    s.SetUpXicd = Read16(ini, h, "SetUpXicd", 0xE061);
    s.WDGTime = Read8(ini, h, "WDGTime", 6);
    s.TrigOut = Read16(ini, h, "TrigOut", 0);
    s.BreakEn = Read16(ini, h, "BreakEn", 0);
    s.FiBrkAdr = Read16(ini, h, "FiBrkAdr", 0);
    s.FiBrkVal = Read8(ini, h, "FiBrkVal", 0);
    s.FiBrkMsk = Read8(ini, h, "FiBrkMsk", 255);
    // Read as a full int so that an out-of-range value is seen before it is replaced by the
    // default.
    const int32_t frequency = ini.ReadInt(h, "Frequency", kDefaultFrequency);
    s.Frequency = frequency < kMinFrequency || frequency > kMaxFrequency ? kDefaultFrequency : frequency;
    s.PackageSMD = ini.ReadBool(h, "PackageSMD", false);
}

void WriteHardware(IniFile& ini, const ProjectSettings& s)
{
    const char* h = kHardwareSection;
    // Equipment is stored as its numeric code, which reading passes through the 0..6 check.
    ini.WriteHex(h, "Equipment", static_cast<uint32_t>(s.Equipment));
    ini.WriteHex(h, "ProcType", s.ProcType);
    ini.WriteHex(h, "Signature", s.Signature);
    ini.WriteHex(h, "SetUpProc", s.SetUpProc);
    ini.WriteHex(h, "SetUpEquip", s.SetUpEquip);
    ini.WriteHex(h, "SetUpXicd", s.SetUpXicd);
    ini.WriteHex(h, "WDGTime", s.WDGTime);
    ini.WriteHex(h, "TrigOut", s.TrigOut);
    ini.WriteHex(h, "BreakEn", s.BreakEn);
    ini.WriteHex(h, "FiBrkAdr", s.FiBrkAdr);
    ini.WriteHex(h, "FiBrkVal", s.FiBrkVal);
    ini.WriteHex(h, "FiBrkMsk", s.FiBrkMsk);
    ini.WriteInt(h, "Frequency", s.Frequency);
    ini.WriteBool(h, "PackageSMD", s.PackageSMD);
}

// The debug positions of the Software section, in stored order.
constexpr struct {
    const char* key;
    uint16_t ProjectSettings::*field;
    uint16_t fallback;
} kPositions[] = {
    {"BrkCurPos", &ProjectSettings::BrkCurPos, 0},       {"BrkBlkBeg", &ProjectSettings::BrkBlkBeg, 0xFFFF},
    {"BrkBlkEnd", &ProjectSettings::BrkBlkEnd, 0xFFF0},  {"BrkBegLine", &ProjectSettings::BrkBegLine, 0},
    {"TrcCurPos", &ProjectSettings::TrcCurPos, 0},       {"TrcBlkBeg", &ProjectSettings::TrcBlkBeg, 0xFFFF},
    {"TrcBlkEnd", &ProjectSettings::TrcBlkEnd, 0xFFF0},  {"TrcBegLine", &ProjectSettings::TrcBegLine, 0},
    {"LastEdSymbol", &ProjectSettings::LastEdSymbol, 0}, {"EECurPos", &ProjectSettings::EECurPos, 0},
    {"EDLastAdr", &ProjectSettings::EDLastAdr, 32},
};

void ReadSoftware(const IniFile& ini, ProjectSettings& s)
{
    const char* w = kSoftwareSection;
    // Each position comes from kPositions with its own fallback, e.g. 0xFFFF for BrkBlkBeg.
    for (const auto& p : kPositions) s.*p.field = Read16(ini, w, p.key, p.fallback);
    const uint8_t rate = Read8(ini, w, "RefreshRate", kDefaultRefreshRate);
    s.RefreshRate = rate > kMaxRefreshRate ? kDefaultRefreshRate : rate;

    // The fallback is the member's value in a fresh ProjectSettings, so the reading default and
    // the constructed default cannot differ.
    s.BuildOptMpAsm = ini.ReadString(w, "BuildOptMpAsm", ProjectSettings{}.BuildOptMpAsm);
    s.BldLngToolUse = ini.ReadBool(w, "BldLngToolUse", false);
    s.BldLngToolSuite = ini.ReadInt(w, "BldLngToolSuite", 0);
    s.BldLngExecutable = ini.ReadString(w, "BldLngExecutable", "");
    s.BldLngCmdLine = ini.ReadString(w, "BldLngCmdLine", "");
    s.BldLngCtrlFile = ini.ReadString(w, "BldLngCtrlFile", "");
    s.BldLngCtrlFileUse = ini.ReadBool(w, "BldLngCtrlFileUse", false);
    // Only 64 lines exist; anything below -1 means "none" as -1 does.
    s.BldLngLineNum = std::clamp(ini.ReadInt(w, "BldLngLineNum", -1), -1, kBldLngLinesMax - 1);
    for (int i = 0; i < kBldLngLinesMax; ++i)
        s.BldLngLines[i] = i <= s.BldLngLineNum ? ini.ReadString(w, BldLngLinesKey(i), "") : std::string();

    for (const FlagKey& f : kFlags) s.*f.field = ini.ReadBool(w, f.key, f.fallback);
    // A missing name falls back to the default prefix followed by its index.
    for (int i = 0; i < kMonitoredNames; ++i) s.MonName[i] = ini.ReadString(w, MonNameKey(i), DefaultMonName(i));
}

void WriteSoftware(IniFile& ini, const ProjectSettings& s)
{
    const char* w = kSoftwareSection;
    for (const auto& p : kPositions) ini.WriteHex(w, p.key, s.*p.field);
    ini.WriteHex(w, "RefreshRate", s.RefreshRate);
    ini.WriteString(w, "BuildOptMpAsm", s.BuildOptMpAsm);
    ini.WriteBool(w, "BldLngToolUse", s.BldLngToolUse);
    ini.WriteInt(w, "BldLngToolSuite", s.BldLngToolSuite);
    ini.WriteString(w, "BldLngExecutable", s.BldLngExecutable);
    ini.WriteString(w, "BldLngCmdLine", s.BldLngCmdLine);
    ini.WriteString(w, "BldLngCtrlFile", s.BldLngCtrlFile);
    ini.WriteBool(w, "BldLngCtrlFileUse", s.BldLngCtrlFileUse);
    ini.WriteInt(w, "BldLngLineNum", s.BldLngLineNum);
    // Limits the loop to the array even if BldLngLineNum was set above it after reading.
    const int last = std::min(s.BldLngLineNum, kBldLngLinesMax - 1);
    for (int i = 0; i <= last; ++i) ini.WriteString(w, BldLngLinesKey(i), s.BldLngLines[i]);
    for (const FlagKey& f : kFlags) ini.WriteBool(w, f.key, s.*f.field);
    for (int i = 0; i < kMonitoredNames; ++i) ini.WriteString(w, MonNameKey(i), s.MonName[i]);
}

void WriteFiles(IniFile& ini, const DebugFileRecord& files)
{
    // Only empty-named slots are skipped, so slot numbers in the file can have gaps.
    ini.WriteHex(kFilesSection, "TimeCOD", static_cast<uint32_t>(files.TimeCOD));
    for (int i = 0; i < kDebugSourceFiles; ++i) {
        const SourceFileStamp& source = files.Sources[i];
        if (source.Name.empty()) continue;
        // Names longer than kSourceFileNameMax are cut to that length.
        ini.WriteString(kFilesSection, SrcFileNameKey(i), source.Name.substr(0, kSourceFileNameMax));
        ini.WriteHex(kFilesSection, SrcFileTimeKey(i), static_cast<uint32_t>(source.Time));
    }
}

void ReadWatches(const IniFile& ini, ProjectSettings& s)
{
    // The selections index the watch table; values outside it select the first group / slot.
    const int32_t group = ini.ReadInt(kWatchesSection, "WatchGroup", 0);
    s.WatchGroup = group < 0 || group >= kWatchGroups ? 0 : group;
    for (int i = 0; i < kWatchGroups; ++i) {
        const int32_t pos = ini.ReadInt(kWatchesSection, WatchPosKey(i), 0);
        s.WatchPos[i] = pos < 0 || pos >= kWatchesPerGroup ? 0 : pos;
    }
    for (int g = 0; g < kWatchGroups; ++g) {
        for (int e = 0; e < kWatchesPerGroup; ++e) {
            std::optional<WatchEntry> entry;
            // A missing key, a malformed definition and one that parses to an empty entry all
            // leave the slot as a default WatchEntry.
            if (const auto text = ini.Find(kWatchesSection, WatchDefKey(g, e))) entry = ParseWatchDef(*text);
            s.Watches[g][e] = entry && !entry->IsEmpty() ? *entry : WatchEntry{};
        }
    }
}

void WriteWatches(IniFile& ini, const ProjectSettings& s)
{
    ini.WriteInt(kWatchesSection, "WatchGroup", s.WatchGroup);
    for (int i = 0; i < kWatchGroups; ++i) ini.WriteInt(kWatchesSection, WatchPosKey(i), s.WatchPos[i]);
    // Empty entries are not written. Because the section is erased before writing, their old keys
    // vanish and read back as empty.
    for (int g = 0; g < kWatchGroups; ++g)
        for (int e = 0; e < kWatchesPerGroup; ++e)
            if (!s.Watches[g][e].IsEmpty()) ini.WriteString(kWatchesSection, WatchDefKey(g, e), FormatWatchDef(s.Watches[g][e]));
}

// The layout as it is saved: InFront off, every open window in normal state, no size for the
// windows that have none.
WindowLayout CapturedLayout(const WindowLayout& current)
{
    WindowLayout layout = current;
    layout.InFront = 0;
    for (int w = 0; w < kLayoutWindowCount; ++w) {
        WindowPlacement& p = layout.Windows[w];
        if (p.State != kWindowClosed) p.State = 1;
        if (!LayoutHasSize(static_cast<LayoutWindow>(w))) p.Width = p.Height = 0;
    }
    return layout;
}

}  // namespace

uint8_t MemoryBankSelectorFor(EquipmentKind kind)
{
    // VX Beta and VXUSB get 11, every other kind 10. The value is recomputed from Equipment on
    // each read and default, never stored.
    return kind == EquipmentKind::VxBeta || kind == EquipmentKind::VxUsb ? 11 : 10;
}

uint16_t ProjectSignature(uint32_t tickCount, EquipmentKind kind)
{
    // XICD-TK projects always get 0. Other kinds get the tick count shifted right by 10 and cut to
    // 16 bits; e.g. 0x00123400 gives 0x048D.
    return kind == EquipmentKind::XicdTk ? 0 : static_cast<uint16_t>(tickCount >> kSignatureShift);
}

std::string ProjectFileWriteErrorText(const std::string& pathWithoutExtension)
{
    return std::string(kProjectWriteErrorHead) + pathWithoutExtension + kProjectWriteErrorTail;
}

std::string FormatWatchDef(const WatchEntry& entry)
{
    char fields[48];
    // Each field is printed as 8 upper-case hex digits and a comma, 36 characters before the name,
    // which fits the 48-byte buffer.
    std::snprintf(fields, sizeof fields, "%08X,%08X,%08X,%08X,", entry.Descriptor, entry.Parameter, entry.Mask,
                  entry.Address);
    // The name is cut to kWatchNameMax characters.
    return fields + entry.Name.substr(0, kWatchNameMax);
}

std::optional<WatchEntry> ParseWatchDef(std::string_view text)
{
    if (text.size() < kWatchDefMinLength) return std::nullopt;
    uint32_t values[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t start = i * (kWatchFieldDigits + 1);
        // The comma after each field's 8 digits is checked before the digits themselves are
        // parsed.
        if (text[start + kWatchFieldDigits] != ',') return std::nullopt;
        const auto value = HexField(text.substr(start, kWatchFieldDigits));
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    // The name is everything from offset 36, cut to kWatchNameMax. E.g.
    // "0000000A,00000000,000000FF,00000020,Count" yields the values 10, 0, 255 and 32 and the name
    // Count.
    return WatchEntry{values[0], values[1], values[2], values[3],
                      std::string(text.substr(kWatchNameStart, kWatchNameMax))};
}

void SetProjectDefaults(ProjectSettings& settings, const WindowLayout& globalDefaultLayout)
{
    // Resets every field first, so the lines below only set the defaults that depend on an index,
    // the global layout or the equipment.
    settings = ProjectSettings{};
    for (int i = 0; i < kMonitoredNames; ++i) settings.MonName[i] = DefaultMonName(i);
    settings.Layout = globalDefaultLayout;
    settings.MemoryBankSelector = MemoryBankSelectorFor(settings.Equipment);
}

std::string ProjectFileOnDisk(const std::string& pathWithoutExtension)
{
    const std::string usual = pathWithoutExtension + kProjectFileExtension;
    std::error_code error;
    // The exact name is used when it exists; an error from exists counts as not existing.
    if (std::filesystem::exists(usual, error)) return usual;
    const std::filesystem::path wanted(usual);
    const std::string wantedName = wanted.filename().string();
    const std::filesystem::path directory = wanted.has_parent_path() ? wanted.parent_path() : ".";
    std::filesystem::directory_iterator it(directory, error);
    // Otherwise the directory is scanned for a name of the same length whose stem matches exactly
    // and whose last four characters match ignoring case. The first match is used.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() == wantedName.size() &&
            name.compare(0, name.size() - 4, wantedName, 0, wantedName.size() - 4) == 0 &&
            std::equal(name.end() - 4, name.end(), wantedName.end() - 4, [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
            return (directory / name).string();
    }
    // No match, or a directory that cannot be read, gives the usual name; a read then reports it
    // as missing and a write creates it.
    return usual;
}

ProjectFileResult ReadProjectFile(ProjectSettings& settings, const std::string& pathWithoutExtension)
{
    IniFile ini;
    switch (ini.Load(ProjectFileOnDisk(pathWithoutExtension))) {
    case IniLoadResult::Ok: break;
    case IniLoadResult::Missing: return ProjectFileResult::Missing;
    // A file that cannot be read or is too large counts as bad, as does one without a Project
    // section.
    case IniLoadResult::Unreadable:
    case IniLoadResult::TooLarge: return ProjectFileResult::Bad;
    }
    if (!ini.HasSection(kProjectSection)) return ProjectFileResult::Bad;

    const int32_t type = ini.ReadInt(kProjectSection, "ProjectType", 0);
    // Only types 0 and 1 exist; other values read as 0.
    settings.ProjectType = type < 0 || type > 1 ? 0 : type;
    ReadHardware(ini, settings);
    ReadSoftware(ini, settings);
    ReadWatches(ini, settings);
    settings.Layout = ReadWindowLayout(ini, kProjectLayoutSection, ProjectLayoutReadingDefaults());
    // Derived only after ReadHardware has set Equipment.
    settings.MemoryBankSelector = MemoryBankSelectorFor(settings.Equipment);
    return ProjectFileResult::Read;
}

bool WriteProjectFile(ProjectSettings& settings, const std::string& pathWithoutExtension,
                      const WindowLayout& currentLayout, const DebugFileRecord& files, Clock& clock, Ui& ui)
{
    // An empty path means there is no file to write, and this counts as success.
    if (pathWithoutExtension.empty()) return true;
    // Signature and Layout are updated in settings even when the save then fails.
    settings.Signature = ProjectSignature(clock.TickCount(), settings.Equipment);
    settings.Layout = CapturedLayout(currentLayout);

    // Resolves to an existing file whose extension differs in case, so no second file is created
    // beside it.
    const std::string path = ProjectFileOnDisk(pathWithoutExtension);
    const bool saved = UpdateIniFile(path, [&](IniFile& ini) {
        // The owned sections are erased before writing, so keys no longer produced, such as
        // emptied watches or dropped source files, do not linger. Other sections stay.
        for (const char* section : {kProjectSection, kHardwareSection, kSoftwareSection, kFilesSection,
                                    kWatchesSection, kProjectLayoutSection})
            ini.EraseSection(section);
        ini.WriteString(kProjectSection, "Version", kVersion);
        // The resolved path is stored as the Project key.
        ini.WriteString(kProjectSection, "Project", path);
        ini.WriteInt(kProjectSection, "ProjectType", settings.ProjectType);
        WriteHardware(ini, settings);
        WriteSoftware(ini, settings);
        WriteFiles(ini, files);
        WriteWatches(ini, settings);
        WriteWindowLayout(ini, kProjectLayoutSection, settings.Layout);
    });
    if (saved) return true;
    // On failure, the error message names the path without its extension.
    ui.Message(MsgKind::Error, ProjectFileWriteErrorText(pathWithoutExtension));
    return false;
}

}  // namespace zepa
