#pragma once
// Test helpers: assemble PIC source with gpasm, load it into the simulator, and run the same
// program in gpsim's command-line mode to compare the results.

#include "sim/pic/PicCore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zepa::sim::test {

struct Assembled {
    bool ok = false;
    std::string log;                        // assembler output when it failed
    std::string dir;                        // temporary directory with prog.asm/.hex/.cod/.lst
    std::map<uint32_t, uint16_t> words;     // word address -> word (configuration and EEPROM too)
    std::map<std::string, uint32_t> symbols;  // labels and constants from the listing
    std::shared_ptr<void> cleanup;          // removes dir with the last copy

    uint32_t Symbol(const std::string& name) const;
    uint16_t Address(const std::string& label) const { return static_cast<uint16_t>(Symbol(label)); }
};

// gpasmProcessor as gpasm's -p option takes it ("16f84a", "12c508a").
Assembled Assemble(const std::string& source, const std::string& gpasmProcessor);

// A program body with the processor's include file and configuration word in front of it.
std::string WithHeader(const std::string& gpasmProcessor, const std::string& config, const std::string& body);

// Assembles body (with header) and loads it into a new simulator; asserts both worked.
struct Loaded {
    std::unique_ptr<PicCore> core;
    Assembled program;
};
Loaded Build(const std::string& processor, const std::string& gpasmProcessor, const std::string& config,
             const std::string& body);

// A simulator for a processor of the table, by name ("16F84A").
std::unique_ptr<PicCore> MakeCore(const std::string& processor);

// Loads words, configuration word and EEPROM data, then resets at power-on.
void Load(PicCore& core, const Assembled& program);

// Runs to the label "done" (or until maxCycles); true when it got there.
bool RunToDone(PicCore& core, const Assembled& program, uint64_t maxCycles = 1000000);

struct GpsimResult {
    bool ok = false;
    std::string log;
    uint64_t cycles = 0;
    uint8_t w = 0;
    uint8_t status = 0;
    uint16_t pc = 0;
    std::map<uint16_t, uint8_t> ram;        // every register gpsim shows (unimplemented ones left out)
    std::vector<uint8_t> eeprom;
};

// Runs the assembled program in gpsim until the address of stopLabel or maxCycles.
GpsimResult RunGpsim(const Assembled& program, const std::string& stopLabel, uint64_t maxCycles = 2000000,
                     const std::string& extraCommands = "");

bool ToolAvailable(const std::string& tool);

}  // namespace zepa::sim::test
