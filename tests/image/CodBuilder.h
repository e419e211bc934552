#pragma once
// Builds COD debug files byte by byte, for the cases no assembler writes: local-variable tables,
// short symbol tables, broken block numbers, truncated files.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zepa::test {

class CodBuilder {
public:
    struct Symbol {
        std::string name;
        uint8_t type = 0;
        uint16_t value = 0;
    };
    struct Scope {  // a "__LOCAL" record: byte addresses of the scope
        uint32_t firstByte = 0;
        uint32_t lastByte = 0;
    };
    struct LineRecord {
        uint8_t file = 0;
        uint8_t kind = 0x80;
        uint16_t line = 0;
        uint16_t address = 0;
    };

    explicit CodBuilder(const std::string& processor = "16f84a");

    int AddBlock();  // a zero-filled block; returns its number
    int BlockCount() const { return static_cast<int>(bytes_.size() / 512); }
    void Put8(int block, std::size_t offset, uint8_t value);
    void Put16(int block, std::size_t offset, uint16_t value);
    void Put32(int block, std::size_t offset, uint32_t value);
    void PutString(int block, std::size_t offset, const std::string& text);  // length byte + characters

    void SetDirectoryRange(std::size_t firstOffset, uint16_t first, uint16_t last);
    // Code block for program words 256 * entry ..; `words` start at the block's first word.
    int AddCode(int entry, const std::vector<uint16_t>& words);
    int AddEeprom(const std::vector<uint8_t>& bytes);
    void AddNames(const std::vector<std::string>& names);
    void AddLines(const std::vector<LineRecord>& records);  // 85 to a block
    void AddSymbols(const std::vector<Symbol>& symbols);    // short table, 32 to a block
    struct LocalRecord {  // either a variable or, with `isScope`, the start of a scope
        bool isScope = false;
        Symbol variable;
        Scope scope;
    };
    void AddLocals(const std::vector<LocalRecord>& records);
    void AddMemoryMap(const std::vector<std::pair<uint16_t, uint16_t>>& byteRanges);

    std::string Bytes() const { return std::string(bytes_.begin(), bytes_.end()); }
    void Write(const std::string& path) const;

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace zepa::test
