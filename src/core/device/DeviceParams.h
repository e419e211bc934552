#pragma once
// The processor table: the fixed list of supported PIC processors and, for one of them, the device
// model the rest of the system works from (memory sizes, word mask, stack depth, feature flags,
// emulator codes, in-circuit debugger checks, register names).

#include "core/device/EquipmentKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zepa {

// Bits of ProcessorEntry::support.
namespace EquipmentSupport {
constexpr uint8_t VxAlpha = 0x01;
constexpr uint8_t VxBeta = 0x02;
constexpr uint8_t XicdTk = 0x04;
constexpr uint8_t VxUsb = 0x08;
}  // namespace EquipmentSupport

constexpr int kProcessorSlots = 64;  // room in the list; rows 48..63 are empty
constexpr int kProcessorRows = 48;   // 0 is the placeholder "---"
constexpr int kDefaultProcessor = 2; // PIC16F84A, used when a processor cannot be used

struct ProcessorEntry {
    std::string name;      // without the "PIC" prefix; empty ends the list
    uint8_t support = 0;   // EquipmentSupport bits
};

struct RegisterName {
    std::string name;      // at most 15 characters
    uint16_t address = 0;  // 0x80 selects bank 1, 0x100 bank 2; pseudo-addresses 0x200.. for extras
};

struct ProcessorDescriptor {
    int index = 0;                    // ProcessorIndex this descriptor was selected for
    uint8_t coreFamily = 0;           // 1, 4, 5: 14-bit cores; 2, 3: 12-bit cores; 0: no parameters
    int32_t pinCount = 18;
    uint16_t programTop = 0;
    uint16_t eepromTop = 0;
    uint16_t hwAddressBits = 0;
    uint16_t wordMask = 0;
    uint16_t complementMask = 0;
    int32_t stackDepth = 8;
    uint16_t hwMapCode = 0;
    uint16_t hwPeripheralCode = 0;
    bool hasComparator = false;
    bool hasAdc = false;
    bool hasBrownOut = false;
    bool mcLrCanBeIo = false;
    bool isTiny6Pin = false;
    bool oscGp4Gp5 = false;
    bool oscRa4Ra5 = false;
    bool oscRa6Ra7 = false;
    int32_t icdAreaStart = -1;
    uint16_t deviceIdWordIndex = 6;
    uint16_t deviceId = 0x3FFF;
    uint16_t deviceIdMask = 0;
    uint16_t unprotectedConfigBits = 0x3330;

    std::vector<RegisterName> sfrNames;        // SfrNameTable, at most 129 entries
    std::vector<RegisterName> extraRegisters;  // ExtraRegisterTable, at most 161 entries

    bool Is14Bit() const { return wordMask == 0x3FFF; }
    bool Is12Bit() const { return wordMask == 0x0FFF; }
};

// The list, index 0..63 (0 = "---", 48..63 empty). Constant.
const std::array<ProcessorEntry, kProcessorSlots>& ProcessorList();

// "PIC" + name, for display. Empty for an empty row.
std::string ProcessorDisplayName(int index);

// Index of a processor by name, with or without the "PIC" prefix, case-insensitive; -1 when unknown.
int FindProcessor(std::string_view name);

// The device model for a ProcessorIndex: reset values, then the row's values, then the name tables.
// Never fails; an index without parameters (or out of range) leaves the reset values.
ProcessorDescriptor SelectProcessor(int index);

struct PartChoice {
    std::string displayName;  // "PIC" + name
    int index = 0;
};

// Processors offered for new projects and HEX import with this equipment, in table order.
std::vector<PartChoice> PartsForEquipment(EquipmentKind kind);

// One-character page and bank indications of the status bar, from the cached STATUS, FSR and PCLATH.
char PageDigit(const ProcessorDescriptor& d, uint8_t status, uint8_t fsr, uint8_t pclath);
char BankDigit(const ProcessorDescriptor& d, uint8_t status, uint8_t fsr, uint8_t pclath);

// In-circuit debugger checks over the 8-word configuration-memory image (0x2000..0x2007).
bool IcdDeviceCheck(const ProcessorDescriptor& d, const std::array<uint16_t, 8>& config);
bool IcdProtectionCheck(const ProcessorDescriptor& d, const std::array<uint16_t, 8>& config);

}  // namespace zepa
