#pragma once
// The installation's settings kept in ZEPA.INI in the application directory: equipment connections,
// the project history, the editor choice, the equipment proposed for new projects and the default
// window layout.

#include "core/platform/Ui.h"
#include "core/settings/WindowLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

constexpr const char* kGlobalOptionsFileName = "ZEPA.INI";
constexpr int kProjectHistorySize = 10;

// Whether a kind of equipment on the parallel port is reached on the machine's ports or on the virtual
// ports of the simulated equipment.
enum class SimulationChoice : int32_t {
    Off = 0,   // the machine's parallel ports
    On = 1,    // the simulated equipment's virtual ports
    Auto = 2,  // simulated when the machine has no parallel port
};

struct GlobalOptions {
    int32_t AlphaModeLPT = 0;     // 0 none, 1..4 LPT1..LPT4, 5 user base address
    int32_t AlphaBaseLPTx = 632;  // I/O port number
    bool AlphaPrgKitUse = false;
    int32_t BetaModeLPT = 0;
    int32_t BetaBaseLPTx = 632;
    bool BetaPrgKitUse = false;
    int32_t TKModeLPT = 0;
    int32_t TKBaseLPTx = 632;
    int32_t VxUsbSerialNo = 0;    // 0..9999
    bool VxUsbPrgKitUse = false;
    // Full project paths without extension, entry 0 the most recent.
    std::array<std::string, kProjectHistorySize> ProjectHistory{};
    int32_t SrcEdType = 1;        // 0..4
    uint8_t EqpPrim = 0;          // EquipmentKind code proposed for a new project, 0..6
    WindowLayout DefaultLayout{};
    // Section "Simulation", keys "VxAlpha", "VxBeta" and "Tornik" (a setting of this system's own, outside the
    // classic file): read, never written, so the file the program writes stays as it always was and a
    // user's entry survives every save.
    SimulationChoice SimulateVxAlpha = SimulationChoice::Auto;
    SimulationChoice SimulateVxBeta = SimulationChoice::Auto;
    SimulationChoice SimulateTornik = SimulationChoice::Auto;

    bool operator==(const GlobalOptions&) const = default;
};

// ApplicationDirectory + "ZEPA.INI".
std::string GlobalOptionsPath(const std::string& applicationDirectory);

// Every field to its start-up default; the default layout is the built-in arrangement for the screen
// width. (The caller also resets the project's equipment and copies the layout into the project.)
void SetGlobalDefaults(GlobalOptions& options, int screenWidth);

// False, leaving `options` untouched, when the file cannot be read or lacks the section
// "ZEPA Global Options". Otherwise every key is read (missing ones take their reading default) and
// out-of-range values are replaced silently.
bool ReadGlobalOptions(GlobalOptions& options, const std::string& path);

// Writes every key, keeping whatever else the file holds. On failure shows the error message through
// `ui` and returns false; the values in memory are kept.
bool WriteGlobalOptions(const GlobalOptions& options, const std::string& path, Ui& ui);

// Puts `projectPath` (directory + name) in front of the history. A project that was in front before
// moves to entry 1 instead of being forgotten, the rest follow it, and an older entry of the same
// project is dropped, so the history lists the recent projects, most recent first, each once.
void RememberProject(GlobalOptions& options, const std::string& projectPath);

// The history's entries that name a project, most recent first.
std::vector<std::string> RecentProjects(const GlobalOptions& options);

// RememberProject(projectDirectory + projectName), then writes Project0..Project9 and nothing else.
// Failure as for WriteGlobalOptions.
bool WriteProjectHistory(GlobalOptions& options, const std::string& projectDirectory,
                         const std::string& projectName, const std::string& path, Ui& ui);

// The error shown when the file cannot be written.
std::string GlobalOptionsWriteErrorText(const std::string& path);

}  // namespace zepa
