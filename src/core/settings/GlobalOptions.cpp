/*
 * Reads, writes and updates the installation's options in the global INI file. Reading fills a
 * local GlobalOptions and swaps out-of-range values for fallbacks through InRange. The result is
 * copied out only at the end. Writing goes through Update, which passes a change function to
 * UpdateIniFile and shows the error text when that reports failure. RememberProject orders the
 * history in memory, and WriteProjectHistory then writes just its ten keys.
 */
#include "core/settings/GlobalOptions.h"

#include "core/platform/IniFile.h"
#include "core/settings/IniUpdate.h"
#include "core/settings/SettingsTexts.h"

#include <algorithm>
#include <functional>

namespace zepa {

namespace {

using namespace settings_texts;

constexpr int32_t kDefaultBase = 632;  // 0x278, LPT1's usual base
constexpr int32_t kMinBase = 256;
constexpr int32_t kMaxBase = 65532;
constexpr int32_t kMaxModeLpt = 5;
constexpr int32_t kMaxSerialNo = 9999;
constexpr int32_t kMaxSrcEdType = 4;
constexpr int32_t kMaxEqpPrim = 6;

// Values are replaced, not clamped: a stored base of 100 reads as 632, not 256.
int32_t InRange(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value < low || value > high ? fallback : value;
}

// Keys run Project0 to Project9, entry 0 the most recent.
std::string HistoryKey(int i) { return "Project" + std::to_string(i); }

// The connection keys of one kind of equipment.
struct Connection {
    const char* modeKey;
    const char* baseKey;
    const char* kitKey;  // nullptr: no programming kit for this equipment
};

constexpr Connection kAlpha{"AlphaModeLPT", "AlphaBaseLPTx", "AlphaPrgKitUse"};
constexpr Connection kBeta{"BetaModeLPT", "BetaBaseLPTx", "BetaPrgKitUse"};
// No kit key here, so reading and writing pass a null kit pointer and skip it.
constexpr Connection kTornik{"TKModeLPT", "TKBaseLPTx", nullptr};

void ReadConnection(const IniFile& ini, const Connection& c, int32_t& mode, int32_t& base, bool* kit)
{
    mode = InRange(ini.ReadInt(kHardwareSetupSection, c.modeKey, 0), 0, kMaxModeLpt, 0);
    base = InRange(ini.ReadInt(kHardwareSetupSection, c.baseKey, kDefaultBase), kMinBase, kMaxBase, kDefaultBase);
    // Any stored value other than 0 or 1 reads as false.
    if (kit) *kit = InRange(ini.ReadInt(kHardwareSetupSection, c.kitKey, 0), 0, 1, 0) == 1;
}

void WriteConnection(IniFile& ini, const Connection& c, int32_t mode, int32_t base, const bool* kit)
{
    ini.WriteHex(kHardwareSetupSection, c.modeKey, static_cast<uint32_t>(mode));
    ini.WriteHex(kHardwareSetupSection, c.baseKey, static_cast<uint32_t>(base));
    if (kit) ini.WriteHex(kHardwareSetupSection, c.kitKey, *kit ? 1u : 0u);
}

void WriteHistory(IniFile& ini, const GlobalOptions& options)
{
    for (int i = 0; i < kProjectHistorySize; ++i) ini.WriteString(kHistorySection, HistoryKey(i), options.ProjectHistory[i]);
}

SimulationChoice ReadSimulation(const IniFile& ini, const char* key)
{
    // A missing key or a value outside Off..Auto reads as Auto.
    const int32_t value = InRange(ini.ReadInt(kSimulationSection, key, static_cast<int32_t>(SimulationChoice::Auto)),
                                  static_cast<int32_t>(SimulationChoice::Off), static_cast<int32_t>(SimulationChoice::Auto),
                                  static_cast<int32_t>(SimulationChoice::Auto));
    return static_cast<SimulationChoice>(value);
}

bool Update(const std::string& path, Ui& ui, const std::function<void(IniFile&)>& change)
{
    // The error is shown here, so each caller only needs the boolean.
    if (UpdateIniFile(path, change)) return true;
    ui.Message(MsgKind::Error, GlobalOptionsWriteErrorText(path));
    return false;
}

}  // namespace

std::string GlobalOptionsPath(const std::string& applicationDirectory)
{
    // No separator is inserted, so the directory must already end with one.
    return applicationDirectory + kGlobalOptionsFileName;
}

std::string GlobalOptionsWriteErrorText(const std::string& path)
{
    return std::string(kGlobalWriteErrorHead) + path + kGlobalWriteErrorTail;
}

void SetGlobalDefaults(GlobalOptions& options, int screenWidth)
{
    // The struct defaults differ from the reading defaults in places: SrcEdType starts at 1 here
    // but reads as 0 when its key is missing or out of range.
    options = GlobalOptions{};
    options.DefaultLayout = BuiltInLayout(screenWidth);
}

bool ReadGlobalOptions(GlobalOptions& options, const std::string& path)
{
    IniFile ini;
    // Returning here leaves `options` untouched; a file without the global section counts as
    // unreadable even if other sections exist.
    if (ini.Load(path) != IniLoadResult::Ok || !ini.HasSection(kGlobalSection)) return false;

    GlobalOptions read;
    ReadConnection(ini, kAlpha, read.AlphaModeLPT, read.AlphaBaseLPTx, &read.AlphaPrgKitUse);
    ReadConnection(ini, kBeta, read.BetaModeLPT, read.BetaBaseLPTx, &read.BetaPrgKitUse);
    ReadConnection(ini, kTornik, read.TKModeLPT, read.TKBaseLPTx, nullptr);
    read.VxUsbSerialNo = InRange(ini.ReadInt(kHardwareSetupSection, "VxUsbSerialNo", 0), 0, kMaxSerialNo, 0);
    read.VxUsbPrgKitUse = InRange(ini.ReadInt(kHardwareSetupSection, "VxUsbPrgKitUse", 0), 0, 1, 0) == 1;

    for (int i = 0; i < kProjectHistorySize; ++i) read.ProjectHistory[i] = ini.ReadString(kHistorySection, HistoryKey(i), "");

    read.SrcEdType = InRange(ini.ReadInt(kVariousSection, "SrcEdType", 0), 0, kMaxSrcEdType, 0);
    // The cast comes before the range test, so a stored -1 becomes 255 and reads as 0.
    const auto eqpPrim = static_cast<uint8_t>(ini.ReadInt(kVariousSection, "EqpPrim", 0));
    read.EqpPrim = eqpPrim > kMaxEqpPrim ? 0 : eqpPrim;

    read.DefaultLayout = ReadWindowLayout(ini, kDefaultLayoutSection, DefaultLayoutReadingDefaults());
    read.SimulateVxAlpha = ReadSimulation(ini, "VxAlpha");
    read.SimulateVxBeta = ReadSimulation(ini, "VxBeta");
    read.SimulateTornik = ReadSimulation(ini, "Tornik");
    options = read;
    return true;
}

bool WriteGlobalOptions(const GlobalOptions& options, const std::string& path, Ui& ui)
{
    return Update(path, ui, [&](IniFile& ini) {
        // The version key is rewritten on every save.
        ini.WriteString(kGlobalSection, "Version", kVersion);
        WriteConnection(ini, kAlpha, options.AlphaModeLPT, options.AlphaBaseLPTx, &options.AlphaPrgKitUse);
        WriteConnection(ini, kBeta, options.BetaModeLPT, options.BetaBaseLPTx, &options.BetaPrgKitUse);
        WriteConnection(ini, kTornik, options.TKModeLPT, options.TKBaseLPTx, nullptr);
        ini.WriteHex(kHardwareSetupSection, "VxUsbSerialNo", static_cast<uint32_t>(options.VxUsbSerialNo));
        ini.WriteHex(kHardwareSetupSection, "VxUsbPrgKitUse", options.VxUsbPrgKitUse ? 1u : 0u);
        WriteHistory(ini, options);
        ini.WriteInt(kVariousSection, "SrcEdType", options.SrcEdType);
        ini.WriteInt(kVariousSection, "EqpPrim", options.EqpPrim);
        WriteWindowLayout(ini, kDefaultLayoutSection, options.DefaultLayout);
    });
}

void RememberProject(GlobalOptions& options, const std::string& projectPath)
{
    auto& history = options.ProjectHistory;
    // An empty path is ignored, and a project already in front leaves the history as it is.
    if (projectPath.empty() || history[0] == projectPath)
        return;
    // Without an entry in front nothing moves: the new project only takes the free place.
    const bool shift = !history[0].empty();
    // remove closes up entries 1..9 over any copy of the path and fill blanks the freed tail. The
    // right rotation then moves every entry back one place and brings the last to the front, where
    // it is overwritten. [A, B, C, empty…] with C gives [C, A, B, empty…]. With ten distinct
    // entries and a new path, entry 9 is lost.
    const auto older = std::remove(history.begin() + 1, history.end(), projectPath);
    std::fill(older, history.end(), std::string());
    if (shift)
        std::rotate(history.begin(), history.end() - 1, history.end());
    history[0] = projectPath;
}

std::vector<std::string> RecentProjects(const GlobalOptions& options)
{
    std::vector<std::string> recent;
    // Empty entries and later duplicates are skipped, keeping the first (most recent) occurrence.
    for (const std::string& entry : options.ProjectHistory)
        if (!entry.empty() && std::find(recent.begin(), recent.end(), entry) == recent.end())
            recent.push_back(entry);
    return recent;
}

bool WriteProjectHistory(GlobalOptions& options, const std::string& projectDirectory, const std::string& projectName,
                         const std::string& path, Ui& ui)
{
    // The history in memory changes even when the write then fails.
    RememberProject(options, projectDirectory + projectName);
    return Update(path, ui, [&](IniFile& ini) { WriteHistory(ini, options); });
}

}  // namespace zepa
