#pragma once
// Runs the built zepa-run program on programs assembled with gpasm and takes its output apart.

#include "PicTestTools.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zepa::run::test {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> OutLines() const;
};

// zepa-run with these arguments, started in workDir (a temporary directory when empty).
ProgramRun RunZepa(const std::vector<std::string>& args, const std::string& workDir = "");

// A program body for gpasm -p<gpasmProcessor> with the include file and configuration word in front.
sim::test::Assembled AssembleBody(const std::string& gpasmProcessor, const std::string& config,
                                  const std::string& body);

std::string CodPath(const sim::test::Assembled& program);
std::string HexPath(const sim::test::Assembled& program);

struct State {
    uint16_t pc = 0;
    uint8_t w = 0;
    uint8_t status = 0;
    uint64_t cycles = 0;
};
// The state line of an output; nullopt when no line has its exact form.
std::optional<State> FindState(const std::string& out);

// Register dump lines ("0x%03x:" and 16 values) by address; a malformed line fails the test.
std::map<uint16_t, uint8_t> ParseDump(const std::string& out);
// "eeprom 0x%02x:" lines by address.
std::map<uint16_t, uint8_t> ParseEeprom(const std::string& out);

bool ToolsPresent();

}  // namespace zepa::run::test
