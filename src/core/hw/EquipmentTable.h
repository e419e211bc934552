#pragma once
// What the equipment layer knows about each kind of debugging equipment, in one table indexed by the
// stored EquipmentKind code: its names, where its port settings come from, which driver serves it, the
// FPGA configuration files per processor group with their size, and the adapter advice of the start-up
// confirmation. Everything that differs between kinds is read from here, not decided by code.

#include "core/device/EquipmentKind.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

// Which GlobalOptions keys carry the connection of a kind.
enum class PortSource : uint8_t {
    None,    // DEMO: no port
    Alpha,   // AlphaModeLPT, AlphaBaseLPTx
    Beta,    // BetaModeLPT, BetaBaseLPTx
    Tornik,  // TKModeLPT, TKBaseLPTx
    Usb,     // port selection 6
};

// Which programming-kit flag a kind writes into its configuration register 27 after start-up.
enum class KitSource : uint8_t {
    Off,        // the kit is never used: 0 is written
    Alpha,      // AlphaPrgKitUse
    Beta,       // BetaPrgKitUse
    VxUsb,      // VxUsbPrgKitUse
    NoRegister, // the equipment has no such register
};

// The drivers of the equipment layer; each kind names one.
enum class DriverSlot : uint8_t {
    VxLpt,    // VX Alpha / VX Beta on the parallel port (also DEMO: inert without hardware)
    VxUsb,    // VXUSB
    XicdTk,   // XICD-TK in the TORNIK programmer
    None,     // XICD-VX: names only, every operation is a no-op
    Count,
};

// What the start-up confirmation asks the user to have plugged in.
enum class AdapterAdvice : uint8_t { None, Xicd, VxOnAlpha, VxOnBeta };

// Processor groups that choose the FPGA configuration file.
enum class HwxGroup : uint8_t { A, B, C, D, E, F, G, Icd, None };
constexpr std::size_t kHwxGroups = 8;  // A..G and Icd

struct EquipmentRow {
    const char* shortName = "";
    const char* longName = "";
    PortSource port = PortSource::None;
    KitSource kit = KitSource::Off;
    DriverSlot driver = DriverSlot::None;
    AdapterAdvice advice = AdapterAdvice::None;
    uint32_t configBytes = 0;    // configuration bytes of its HWX files
    uint32_t progressStep = 0;   // bytes per step of the configuration gauge
    std::array<const char*, kHwxGroups> hwxFiles{};  // per group; nullptr: no file for that group
};

inline constexpr int kEquipmentKinds = 7;

// The row of a kind; std::nullopt for a code without a kind.
std::optional<EquipmentRow> FindEquipmentRow(EquipmentKind kind);

// The group of a ProcessorIndex.
HwxGroup HwxGroupOf(int processorIndex);

// The HWX file name for a kind and processor, "!error!" when the kind has none for that processor.
std::string HwxFileName(EquipmentKind kind, int processorIndex);

}  // namespace zepa
