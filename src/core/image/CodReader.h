#pragma once
// The steps of ReadDebugInfo, in the order they run. Internal to the image library.

#include "core/image/CodBlockReader.h"
#include "core/image/DebugInfoReader.h"

#include <array>
#include <cstdint>
#include <string>

namespace zepa {

class CodReader {
public:
    CodReader(const DebugReadContext& context, DebugReadTarget& target);
    CodResult Run();

private:
    struct BlockRange {
        uint16_t first = 0;
        uint16_t last = 0;
        // Both set and in order; a table naming the directory block is taken as absent.
        bool Usable() const { return first != 0 && last != 0 && first <= last; }
    };

    // Bits of markers_: break and trace requests the program marks with special labels.
    enum Marker : uint8_t {
        BreakHere = 0x01,
        BreakOn = 0x02,
        BreakOff = 0x04,
        TraceOn = 0x08,
        TraceOff = 0x10,
    };

    CodResult ReadDirectory();
    CodResult ReadProgram();
    void ResetSymbols();
    CodResult ReadSymbols();
    CodResult ReadLongSymbols();
    void TakeSymbol(const std::string& name, int type, uint32_t value);
    void SetBreakAndTraceFlags();
    CodResult ReadLocalVariables();
    CodResult ReadMemoryMap();
    CodResult ReadSourceNames();
    void WarnAboutSources();
    void ReadSourceTexts();
    CodResult ReadLineNumbers();
    void BuildLineToAddress();
    void Warn(const std::string& text);

    const DebugReadContext& context_;
    DebugReadTarget& target_;
    std::string path_;
    CodBlockReader blocks_;

    std::array<uint16_t, Cod::kEepromIndexEntry + 1> codeIndex_{};
    BlockRange symbols_, names_, lines_, map_, locals_, longSymbols_;
    std::array<uint8_t, kProgramWords> markers_{};
    int programTop_ = 0;  // last program address, within the image
};

// Helpers shared by the reader's parts.
std::string UpperCase(std::string text);
std::string TrimRight(std::string text);

}  // namespace zepa
