/*
 * Holds the constant equipment table and the processor-group ranges and answers lookups from them:
 * FindEquipmentRow indexes the rows by kind code, HwxGroupOf scans the ranges for a processor
 * index, and HwxFileName combines both to pick a row's file for that group. Nothing here changes
 * at run time; a lookup that misses ends in std::nullopt, HwxGroup::None or "!error!".
 */
#include "core/hw/EquipmentTable.h"

#include <cstddef>

namespace zepa {

namespace {

constexpr const char* kNoHwxFile = "!error!";

// All slots are empty, so kinds using it resolve every processor to "!error!".
constexpr std::array<const char*, kHwxGroups> kNoFiles{};
//                                                    A                   B                   C
constexpr std::array<const char*, kHwxGroups> kAlphaFiles{"Alpha_16F84A.HWX", "Alpha_12C5xx.HWX", "Alpha_16C5x.HWX",
                                                          nullptr, nullptr, nullptr, nullptr, nullptr};
constexpr std::array<const char*, kHwxGroups> kBetaFiles{
    "Beta_A14b-0C.HWX", "Beta_12C5xx.HWX", "Beta_16C5x.HWX", "Beta_A14b-20.HWX",  // A B C D
    "Beta_12F6xx.HWX",  "Beta_16F6xx.HWX", "Beta_10F2xx.HWX", nullptr};           // E F G ICD
constexpr std::array<const char*, kHwxGroups> kXicdFiles{nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, "XICD-TK.HWX"};

// Each step is about a hundredth of the bytes (5302 / 52 ≈ 102, 166980 / 1669 ≈ 100), so the gauge
// moves in about a hundred steps.
constexpr uint32_t kXicdBytes = 5302, kXicdStep = 52;
constexpr uint32_t kAlphaBytes = 69900, kAlphaStep = 692;
constexpr uint32_t kBetaBytes = 166980, kBetaStep = 1669;

// Indexed by the stored code.
constexpr std::array<EquipmentRow, kEquipmentKinds> kRows = {{
    {"DEMO", "DEMO mode (no hardware access)", PortSource::None, KitSource::Off, DriverSlot::VxLpt,
     AdapterAdvice::None, 0, 0, kNoFiles},
    {"XICD-TK", "XICD-TK @ TORNIK", PortSource::Tornik, KitSource::NoRegister, DriverSlot::XicdTk, AdapterAdvice::Xicd,
     kXicdBytes, kXicdStep, kXicdFiles},
    {"VX Alpha", "VX Alpha", PortSource::Alpha, KitSource::Alpha, DriverSlot::VxLpt, AdapterAdvice::VxOnAlpha,
     kAlphaBytes, kAlphaStep, kAlphaFiles},
    {"XICD-VX @ A", "XICD-VX @ VX Alpha", PortSource::Alpha, KitSource::Off, DriverSlot::None,
     AdapterAdvice::VxOnAlpha, kAlphaBytes, kAlphaStep, kNoFiles},
    {"VX Beta", "VX Beta", PortSource::Beta, KitSource::Beta, DriverSlot::VxLpt, AdapterAdvice::VxOnBeta, kBetaBytes,
     kBetaStep, kBetaFiles},
    {"XICD-VX @ B", "XICD-VX @ VX Beta", PortSource::Beta, KitSource::Off, DriverSlot::None,
     AdapterAdvice::VxOnBeta, kBetaBytes, kBetaStep, kNoFiles},
    // The VXUSB applies its own target-connector setting (VxUsbPrgKitUse), the one the global options
    // dialog edits for it.
    {"VXUSB", "VXUSB (VX Beta USB Interface)", PortSource::Usb, KitSource::VxUsb, DriverSlot::VxUsb,
     AdapterAdvice::VxOnBeta, kBetaBytes, kBetaStep, kBetaFiles},
}};

// An inclusive range of processor indexes mapped to one group.
struct GroupRange {
    int first;
    int last;
    HwxGroup group;
};

// The ranges run without gaps from 0 to 255; groups D and None recur, so the table is not ordered
// by group.
constexpr std::array<GroupRange, 14> kGroups = {{
    {0, 2, HwxGroup::A},   {3, 6, HwxGroup::B},   {7, 9, HwxGroup::C},   {10, 14, HwxGroup::D},
    {15, 17, HwxGroup::None}, {18, 19, HwxGroup::D}, {20, 21, HwxGroup::A}, {22, 24, HwxGroup::D},
    {25, 28, HwxGroup::None}, {29, 30, HwxGroup::E}, {31, 41, HwxGroup::Icd}, {42, 43, HwxGroup::F},
    {44, 47, HwxGroup::G},  {48, 255, HwxGroup::None},
}};

}  // namespace

std::optional<EquipmentRow> FindEquipmentRow(EquipmentKind kind)
{
    const auto code = static_cast<std::size_t>(kind);
    // Codes 7 and above have no row.
    if (code >= kRows.size()) return std::nullopt;
    return kRows[code];
}

HwxGroup HwxGroupOf(int processorIndex)
{
    // The first matching range wins; indexes below 0 or above 255 fall through to None.
    for (const GroupRange& range : kGroups)
        if (processorIndex >= range.first && processorIndex <= range.last) return range.group;
    return HwxGroup::None;
}

std::string HwxFileName(EquipmentKind kind, int processorIndex)
{
    const std::optional<EquipmentRow> row = FindEquipmentRow(kind);
    const HwxGroup group = HwxGroupOf(processorIndex);
    // None is refused before indexing, since its value 8 lies past the eight file slots.
    if (!row || group == HwxGroup::None) return kNoHwxFile;
    const char* name = row->hwxFiles[static_cast<std::size_t>(group)];
    // Example: VX Alpha with processor 5 (group B) gets Alpha_12C5xx.HWX; with processor 30 (group
    // E) its slot is null, giving "!error!".
    return name ? name : kNoHwxFile;
}

}  // namespace zepa
