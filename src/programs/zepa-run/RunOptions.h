#pragma once
// zepa-run's command line. Options are rows of one table, so another way of running (a project
// instead of a program file, for example) is one more row and one more field.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa::run {

// How far the program runs after the reset.
enum class RunKind { None, Steps, Cycles, Until };

struct PinSetting {
    std::string pin;  // as given, e.g. "RB0"; checked against the processor once it is known
    bool level = false;
};

struct AnalogSetting {
    int channel = 0;   // ANn; checked against the processor once it is known
    double volts = 0;
};

struct RunOptions {
    bool help = false;
    std::string processor;        // empty: the one the debug file names
    std::string file;
    RunKind run = RunKind::None;
    uint64_t count = 0;           // steps or cycles
    std::string until;            // label or address
    std::optional<uint64_t> cycleLimit;  // --cycles given together with --until
    bool dump = false;
    bool eeprom = false;
    bool trace = false;
    std::vector<PinSetting> pins;
    std::vector<std::string> breaks;  // labels or addresses
    std::optional<uint32_t> clockHz;
    std::optional<std::string> uartIn;  // TEXT, or @FILE for a file's bytes
    bool uartOut = false;
    std::vector<AnalogSetting> analog;

    // A project session instead of a program file: the project, its commands in order, DEMO, the answer
    // to every question and where ZEPA.INI, Asm/ and Hardware/ are (empty: the program's directory).
    std::string project;
    std::vector<std::string> commands;
    bool demo = false;
    bool answerYes = true;
    std::string appDir;
    // The project's own language tool runs only when the command line says it may; a build tool still
    // running after buildTimeoutSeconds is ended.
    bool trust = false;
    std::optional<uint32_t> buildTimeoutSeconds;
};

struct ParsedOptions {
    RunOptions options;
    std::string error;  // empty when the command line is usable
    bool Ok() const { return error.empty(); }
};

ParsedOptions ParseRunOptions(const std::vector<std::string>& args);

// "0x1F" / "0X1F" hex, otherwise decimal digits only; nullopt for anything else or overflow.
std::optional<uint64_t> ParseNumber(const std::string& text);

}  // namespace zepa::run
