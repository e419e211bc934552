/*
 * Assembles a COD debug file in memory as a run of zero-filled blocks of Cod::kBlockSize bytes,
 * with block 0 as the directory. Each Add method appends fresh blocks for one table and writes its
 * records little-endian through Put8, Put16 and Put32. It then stores that table's block number,
 * or its first and last block, at the table's directory offset. Put8 writes through vector::at, so
 * a write past the last block already added throws std::out_of_range rather than growing the file.
 * Tables may be added in any order, and Write dumps the bytes as they stand.
 */
#include "CodBuilder.h"

#include "ImageTestSupport.h"

#include "core/image/CodFormat.h"

namespace zepa::test {

// Block 0 gets fixed tool, date and time values, so two builders for the same processor start from
// identical bytes; the processor name is written as a length-prefixed string.
CodBuilder::CodBuilder(const std::string& processor)
{
    AddBlock();
    PutString(0, Cod::kTool, "hand");
    PutString(0, Cod::kDate, "01Jan24");
    Put16(0, Cod::kTime, 905);
    PutString(0, Cod::kProcessor, processor);
}

// Returns the new block's number. The constructor's call makes the directory block 0, so every
// table block added later is 1 or higher.
int CodBuilder::AddBlock()
{
    bytes_.resize(bytes_.size() + Cod::kBlockSize, 0);
    return BlockCount() - 1;
}

// Offsets count from the block's start and are not checked against the block size, so an offset
// past it lands in the following block; only a write beyond the last block throws.
void CodBuilder::Put8(int block, std::size_t offset, uint8_t value) { bytes_.at(block * Cod::kBlockSize + offset) = value; }

// Low byte first: 905 (0x0389) is stored as 0x89, then 0x03.
void CodBuilder::Put16(int block, std::size_t offset, uint16_t value)
{
    Put8(block, offset, static_cast<uint8_t>(value));
    Put8(block, offset + 1, static_cast<uint8_t>(value >> 8));
}

// Two 16-bit halves, low half first, so 0x12345678 is stored as 78 56 34 12.
void CodBuilder::Put32(int block, std::size_t offset, uint32_t value)
{
    Put16(block, offset, static_cast<uint16_t>(value));
    Put16(block, offset + 2, static_cast<uint16_t>(value >> 16));
}

// One length byte, then the characters, with no terminator. The length is cast to uint8_t, so a
// text of 256 or more characters stores its length modulo 256.
void CodBuilder::PutString(int block, std::size_t offset, const std::string& text)
{
    Put8(block, offset, static_cast<uint8_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
        Put8(block, offset + 1 + i, static_cast<uint8_t>(text[i]));
}

// A directory range is two consecutive 16-bit block numbers, first then last.
void CodBuilder::SetDirectoryRange(std::size_t firstOffset, uint16_t first, uint16_t last)
{
    Put16(0, firstOffset, first);
    Put16(0, firstOffset + 2, last);
}

// Word i goes to byte 2 * i of the new block. The code index holds one 16-bit block number per
// entry, so entry 1's block number sits at kCodeIndex + 2.
int CodBuilder::AddCode(int entry, const std::vector<uint16_t>& words)
{
    const int block = AddBlock();
    for (std::size_t i = 0; i < words.size(); ++i)
        Put16(block, 2 * i, words[i]);
    Put16(0, Cod::kCodeIndex + 2 * entry, static_cast<uint16_t>(block));
    return block;
}

// EEPROM bytes travel as code words under the EEPROM index entry, each byte in the low half: 0x05
// becomes 0xAB05.
int CodBuilder::AddEeprom(const std::vector<uint8_t>& bytes)
{
    std::vector<uint16_t> words;
    for (uint8_t b : bytes)
        words.push_back(static_cast<uint16_t>(0xAB00 | b));  // the high byte is not EEPROM data
    return AddCode(Cod::kEepromIndexEntry, words);
}

void CodBuilder::AddNames(const std::vector<std::string>& names)
{
    const int block = AddBlock();
    for (std::size_t i = 0; i < names.size(); ++i)
        PutString(block, i * Cod::kNameEntry, names[i]);
    SetDirectoryRange(Cod::kNamesFirst, static_cast<uint16_t>(block), static_cast<uint16_t>(block));
}

void CodBuilder::AddLines(const std::vector<LineRecord>& records)
{
    // 0 means no block yet, which is safe because the directory already occupies block 0. An empty
    // list therefore leaves the range at 0..0 and adds no blocks.
    int first = 0;
    int block = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A new block starts at every multiple of kLinesPerBlock, so block ends up as the last
        // block written.
        if (i % Cod::kLinesPerBlock == 0) {
            block = AddBlock();
            if (first == 0)
                first = block;
        }
        // Record i sits at its index within its block times the record size: with 85 records to a
        // block, record 86 is the second record of the second block.
        const std::size_t at = (i % Cod::kLinesPerBlock) * Cod::kLineRecord;
        Put8(block, at + Cod::kLineFile, records[i].file);
        Put8(block, at + Cod::kLineKind, records[i].kind);
        Put16(block, at + Cod::kLineNumber, records[i].line);
        Put16(block, at + Cod::kLineAddress, records[i].address);
    }
    SetDirectoryRange(Cod::kLinesFirst, static_cast<uint16_t>(first), static_cast<uint16_t>(block));
}

void CodBuilder::AddSymbols(const std::vector<Symbol>& symbols)
{
    int first = 0;
    int block = 0;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (i % Cod::kSymbolsPerBlock == 0) {
            block = AddBlock();
            if (first == 0)
                first = block;
        }
        const std::size_t at = (i % Cod::kSymbolsPerBlock) * Cod::kSymbolRecord;
        // Names longer than 12 characters are cut to 12 before the length byte is written; the
        // blocks are packed the same way as in AddLines.
        PutString(block, at, symbols[i].name.substr(0, 12));
        Put8(block, at + Cod::kSymbolType, symbols[i].type);
        Put16(block, at + Cod::kSymbolValue, symbols[i].value);
    }
    SetDirectoryRange(Cod::kSymbolsFirst, static_cast<uint16_t>(first), static_cast<uint16_t>(block));
}

// Scope markers and variables share one numbering, so each takes one symbol-sized slot in the
// order given. A scope slot holds kScopeName and its first and last byte addresses as 32-bit
// values, in place of type and value.
void CodBuilder::AddLocals(const std::vector<LocalRecord>& records)
{
    int first = 0;
    int block = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i % Cod::kSymbolsPerBlock == 0) {
            block = AddBlock();
            if (first == 0)
                first = block;
        }
        const std::size_t at = (i % Cod::kSymbolsPerBlock) * Cod::kSymbolRecord;
        if (records[i].isScope) {
            PutString(block, at, Cod::kScopeName);
            Put32(block, at + Cod::kScopeFirst, records[i].scope.firstByte);
            Put32(block, at + Cod::kScopeLast, records[i].scope.lastByte);
        } else {
            PutString(block, at, records[i].variable.name.substr(0, 12));
            Put8(block, at + Cod::kSymbolType, records[i].variable.type);
            Put16(block, at + Cod::kSymbolValue, records[i].variable.value);
        }
    }
    SetDirectoryRange(Cod::kLocalsFirst, static_cast<uint16_t>(first), static_cast<uint16_t>(block));
}

// All ranges go into a single block as pairs of 16-bit values, and the directory names that block
// as both first and last of the map.
void CodBuilder::AddMemoryMap(const std::vector<std::pair<uint16_t, uint16_t>>& byteRanges)
{
    const int block = AddBlock();
    for (std::size_t i = 0; i < byteRanges.size(); ++i) {
        Put16(block, i * Cod::kMapRange, byteRanges[i].first);
        Put16(block, i * Cod::kMapRange + 2, byteRanges[i].second);
    }
    SetDirectoryRange(Cod::kMapFirst, static_cast<uint16_t>(block), static_cast<uint16_t>(block));
}

void CodBuilder::Write(const std::string& path) const { WriteFile(path, Bytes()); }

}  // namespace zepa::test
