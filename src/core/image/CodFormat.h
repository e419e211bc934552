#pragma once
// Layout of a COD debug file: 512-byte blocks, block 0 the directory, numbers little-endian, strings
// with a length byte in front.

#include <cstddef>
#include <cstdint>

namespace zepa::Cod {

constexpr std::size_t kBlockSize = 512;

// Directory block.
constexpr std::size_t kCodeIndex = 0x000;      // 2 bytes per 256-word code block
constexpr int kEepromAddress = 0x2100;          // word address of the EEPROM data
constexpr int kEepromIndexEntry = kEepromAddress / 256; // its code-block entry
constexpr std::size_t kDate = 0x140;
constexpr std::size_t kDateField = 8;
constexpr std::size_t kTime = 0x148;           // hours * 100 + minutes
constexpr std::size_t kTool = 0x15E;
constexpr std::size_t kToolField = 12;
constexpr std::size_t kSymbolsFirst = 0x1AA;
constexpr std::size_t kSymbolsLast = 0x1AC;
constexpr std::size_t kNamesFirst = 0x1AE;
constexpr std::size_t kNamesLast = 0x1B0;
constexpr std::size_t kLinesFirst = 0x1B2;
constexpr std::size_t kLinesLast = 0x1B4;
constexpr std::size_t kMapFirst = 0x1BB;
constexpr std::size_t kMapLast = 0x1BD;
constexpr std::size_t kLocalsFirst = 0x1BF;
constexpr std::size_t kLocalsLast = 0x1C1;
constexpr std::size_t kProcessor = 0x1C5;
constexpr std::size_t kProcessorField = 9;
// Table of symbols with names of any length, written by tools that leave the 12-character table empty.
constexpr std::size_t kLongSymbolsFirst = 0x1CE;
constexpr std::size_t kLongSymbolsLast = 0x1D0;

// Code block: 256 words.
constexpr int kWordsPerCodeBlock = 256;

// Symbol and local-variable records.
constexpr std::size_t kSymbolRecord = 16;
constexpr std::size_t kSymbolsPerBlock = kBlockSize / kSymbolRecord;
constexpr std::size_t kSymbolNameField = 13;   // length byte + 12 characters
constexpr std::size_t kSymbolType = 13;
constexpr std::size_t kSymbolValue = 14;
constexpr std::size_t kScopeFirst = 8;         // 32-bit byte addresses in a "__LOCAL" record
constexpr std::size_t kScopeLast = 12;
constexpr const char* kScopeName = "__LOCAL";

// Long symbol record: length byte, name, 16-bit type, 32-bit value (most significant byte first).
constexpr std::size_t kLongSymbolTail = 6;

// Source-file names: 8 entries of 64 bytes.
constexpr std::size_t kNameEntry = 64;

// Line-number records: 85 of 6 bytes from the block's start.
constexpr std::size_t kLineRecord = 6;
constexpr std::size_t kLinesPerBlock = kBlockSize / kLineRecord;
constexpr std::size_t kLineFile = 0;
constexpr std::size_t kLineKind = 1;
constexpr std::size_t kLineNumber = 2;
constexpr std::size_t kLineAddress = 4;
constexpr uint8_t kLineFileMask = 0x7F;
constexpr uint8_t kCodeLineKind = 0x80;

// Memory map: 128 ranges of two byte addresses.
constexpr std::size_t kMapRanges = 128;
constexpr std::size_t kMapRange = 4;

// Symbol types the reader acts on.
constexpr int kTypeAddress = 46;
constexpr int kTypeConstant = 47;
// gpasm gives the names of a CBLOCK this type; they are data addresses like EQU constants.
constexpr int kTypeShort = 2;
constexpr int kTypeUnknown = 139;

}  // namespace zepa::Cod
