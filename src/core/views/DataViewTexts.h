#pragma once
// Texts of the data memory, EEPROM, SFR and chip windows and of their byte editing, in one place.

namespace zepa::DataViewText {

inline constexpr const char* kDataMemoryCaption = "Data Memory";
inline constexpr const char* kEepromCaption = "EEPROM";
inline constexpr const char* kSfrCaption = "Special Function Regs";
inline constexpr const char* kChipCaptionPrefix = "Chip: PIC";

// Grid headers: "00x" .. "1Fx" down the first column.
inline constexpr const char* kRowHeaderSuffix = "x";

// Status panel of the grids: Adr:0x012 - Data: 0x41 = 65d = 01000001b = "A"
inline constexpr const char* kStatusAddress = "Adr:0x";
inline constexpr const char* kStatusData = " - Data: 0x";
inline constexpr const char* kStatusEquals = " = ";
inline constexpr const char* kStatusDecimal = "d = ";
inline constexpr const char* kStatusBinary = "b = ";
// A data memory cell the processor does not implement (or the equipment never reads) has no value.
inline constexpr const char* kNoValue = "--";
inline constexpr const char* kStatusNoValue = " - not implemented";

// SFR list: the address column.
inline constexpr const char* kSfrAddressPrefix = "0x";

// Titles of the value edit dialog.
inline constexpr const char* kEditDataTitle = "Edit Data Memory Location 0x";
inline constexpr const char* kEditEepromTitle = "Edit EEPROM Location 0x";
inline constexpr const char* kEditSfrTitle = "Edit SFR Register ";
inline constexpr const char* kEditSfrAddress = " - address: 0x";

// Status panel of the chip window.
inline constexpr const char* kChipMclr = "-MClr:";
inline constexpr const char* kChipBrownOut = "  BrwOut:";
inline constexpr const char* kChipResetFlag = "  RstFlg:";
inline constexpr const char* kChipTriggerIn = "  TrgIn:";
inline constexpr const char* kChipUnknown = "?";
// Package marks of the processors that come in DIP and SOT-23.
inline constexpr const char* kChipDip = "dip";
inline constexpr const char* kChipSmd = "smd";

}  // namespace zepa::DataViewText
