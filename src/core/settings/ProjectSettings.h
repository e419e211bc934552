#pragma once
// Everything a project keeps in its project file (directory + name + ".ZPP"): project type, equipment
// and processor, equipment options, debugging positions, build options, environment flags, monitored
// value names, watches and the project's window layout.
//
// Loading and saving touch only the file. What belongs to the running session — selecting the
// processor, the equipment names, clearing the program image, handing the new signature to the
// equipment, capturing live window positions, the source-file list of the debug information — is
// done by the caller around these calls.

#include "core/device/EquipmentKind.h"
#include "core/platform/Clock.h"
#include "core/platform/Ui.h"
#include "core/settings/WindowLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zepa {

constexpr const char* kProjectFileExtension = ".ZPP";
constexpr int kWatchGroups = 10;
constexpr int kWatchesPerGroup = 32;
constexpr int kWatchNameMax = 32;
constexpr int kMonitoredNames = 8;
constexpr int kBldLngLinesMax = 64;
constexpr int kDebugSourceFiles = 8;
constexpr int kSourceFileNameMax = 63;

// One watch slot: descriptor (0 = empty slot), parameter, mask, address and name.
struct WatchEntry {
    uint32_t Descriptor = 0;
    uint32_t Parameter = 0;
    uint32_t Mask = 0;
    uint32_t Address = 0;
    std::string Name = "?";

    bool IsEmpty() const { return Descriptor == 0; }
    bool operator==(const WatchEntry&) const = default;
};

using WatchGroupTable = std::array<WatchEntry, kWatchesPerGroup>;

struct ProjectSettings {
    int32_t ProjectType = 0;  // 0 ASM project, 1 COD project
    EquipmentKind Equipment = EquipmentKind::Demo;
    uint8_t ProcType = 2;     // processor table index; 0 = not yet known
    uint16_t Signature = 0;
    uint16_t SetUpProc = 0;
    uint16_t SetUpEquip = 0;
    uint16_t SetUpXicd = 0xE061;
    uint8_t WDGTime = 6;
    uint16_t TrigOut = 0;
    uint16_t BreakEn = 0;
    uint16_t FiBrkAdr = 0;
    uint8_t FiBrkVal = 0;
    uint8_t FiBrkMsk = 255;
    int32_t Frequency = 3276800;  // Hz, 20000..20000000
    bool PackageSMD = false;

    uint16_t BrkCurPos = 0;
    uint16_t BrkBlkBeg = 0xFFFF;
    uint16_t BrkBlkEnd = 0xFFF0;
    uint16_t BrkBegLine = 0;
    uint16_t TrcCurPos = 0;
    uint16_t TrcBlkBeg = 0xFFFF;
    uint16_t TrcBlkEnd = 0xFFF0;
    uint16_t TrcBegLine = 0;
    uint16_t LastEdSymbol = 0;
    uint16_t EECurPos = 0;
    uint16_t EDLastAdr = 32;
    uint8_t RefreshRate = 2;  // 0..40

    std::string BuildOptMpAsm = " /X+ /C- /P /Q";
    bool BldLngToolUse = false;
    int32_t BldLngToolSuite = 0;
    std::string BldLngExecutable;
    std::string BldLngCmdLine;
    std::string BldLngCtrlFile;
    bool BldLngCtrlFileUse = false;
    int32_t BldLngLineNum = -1;  // index of the last control-file line, -1 = none, at most 63
    std::array<std::string, kBldLngLinesMax> BldLngLines{};

    bool FlgRun = false;
    bool FlgReset = false;
    bool FlgTrace = true;
    bool ScrnCntrSrc = true;
    bool ShowCodeBrkWin = true;
    bool ShowSrcInPrgMem = true;
    bool ShowUndefSrcCode = true;
    bool RunBuildAuto = true;
    bool CheckCodTime = true;
    bool ExecStartUpCode = true;
    bool ShowSrcCodeGutter = false;
    bool ShowHeaderInfo = true;

    std::array<std::string, kMonitoredNames> MonName{};

    int32_t WatchGroup = 0;                       // selected group, 0..9
    std::array<int32_t, kWatchGroups> WatchPos{};  // selected slot per group, 0..31
    std::array<WatchGroupTable, kWatchGroups> Watches{};

    WindowLayout Layout{};

    // Emulator memory-bank selector, derived from Equipment when the project is loaded or reset.
    uint8_t MemoryBankSelector = 10;

    bool operator==(const ProjectSettings&) const = default;
};

// 11 for VX Beta and VXUSB, else 10.
uint8_t MemoryBankSelectorFor(EquipmentKind kind);

// Every field to its reading default; the layout becomes a copy of the global default layout.
void SetProjectDefaults(ProjectSettings& settings, const WindowLayout& globalDefaultLayout);

enum class ProjectFileResult {
    Read = 0,
    Missing = 1,  // no project file
    Bad = 2,      // no "ZEPA Project" section, or the file could not be read
};

// The project file of a path without extension: directory + name + ".ZPP", or the file of the same name
// whose extension differs only in case (".zpp" written by hand or by another system) when only that exists.
std::string ProjectFileOnDisk(const std::string& pathWithoutExtension);

// Reads the project file (path given without extension, see ProjectFileOnDisk). Missing keys take their defaults,
// range checks are applied and the memory-bank selector is derived. On Missing/Bad nothing is changed.
ProjectFileResult ReadProjectFile(ProjectSettings& settings, const std::string& pathWithoutExtension);

// The source-file record of the last debug information, stored in the "Files" section.
struct SourceFileStamp {
    std::string Name;  // empty = no entry
    int32_t Time = 0;  // packed DOS time, -1 when the file was missing
};
struct DebugFileRecord {
    int32_t TimeCOD = -1;
    std::array<SourceFileStamp, kDebugSourceFiles> Sources{};
};

// Saves the project. Before writing, Signature gets a new stamp from the clock (0 for XICD-TK) and
// Layout becomes `currentLayout` with InFront 0 and every open window's State 1; the caller hands the
// new Signature to the equipment. Other sections a user added are kept. An empty path writes nothing
// and returns true (settings unchanged). On failure the error is shown through `ui` and false returned.
bool WriteProjectFile(ProjectSettings& settings, const std::string& pathWithoutExtension,
                      const WindowLayout& currentLayout, const DebugFileRecord& files, Clock& clock, Ui& ui);

// The signature stamp for the tick count: milliseconds / 1024 truncated to 16 bits, 0 for XICD-TK.
uint16_t ProjectSignature(uint32_t tickCount, EquipmentKind kind);

// The error shown when the project file cannot be written.
std::string ProjectFileWriteErrorText(const std::string& pathWithoutExtension);

// Watch definition value "DDDDDDDD,PPPPPPPP,MMMMMMMM,AAAAAAAA,name" and its reading; std::nullopt when
// the text is not a valid definition.
std::string FormatWatchDef(const WatchEntry& entry);
std::optional<WatchEntry> ParseWatchDef(std::string_view text);

}  // namespace zepa
