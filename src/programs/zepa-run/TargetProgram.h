#pragma once
// The program zepa-run runs, read from a COD debug file (words, EEPROM data, labels, break requests)
// or an Intel HEX file (words, configuration word, EEPROM data), for the processor it is built for.

#include "core/device/DeviceParams.h"
#include "core/platform/Ui.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa::run {

struct CodeLabel {
    std::string name;
    uint16_t address = 0;
};

struct TargetProgram {
    ProcessorDescriptor processor;
    std::vector<uint16_t> words;    // program memory from address 0, erased words all ones
    uint16_t configWord = 0xFFFF;   // erased when the file has none
    std::vector<uint8_t> eeprom;    // data EEPROM from address 0, erased bytes 0xFF
    std::vector<CodeLabel> labels;  // only a debug file has them
    std::vector<uint16_t> breaks;   // addresses the program marks for a code break
    bool fromDebugFile = false;
};

struct TargetLoad {
    std::optional<TargetProgram> program;
    std::string error;  // when program is empty
};

// processorName empty: the processor the debug file names (a HEX file needs one). Warnings of the
// debug-file reader (missing sources, another processor) go to ui.
TargetLoad LoadTargetProgram(const std::string& path, const std::string& processorName, Ui& ui);

// The address of a label; a name longer than a debug file keeps (12 characters) matches by its
// first 12. nullopt when there is no such label.
std::optional<uint16_t> FindLabel(const TargetProgram& program, const std::string& name);

}  // namespace zepa::run
