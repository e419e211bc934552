#pragma once
// The in-circuit debugger's own code ("ICD code"): an Intel HEX file per processor in the application's
// Hardware directory, merged into the top of program memory for the in-circuit debugger kinds.

#include "core/device/DeviceParams.h"
#include "core/image/ProgramImage.h"
#include "core/platform/Ui.h"
#include "core/base/ConsoleLog.h"

#include <cstdint>
#include <string>

namespace zepa {

// Error codes of a failed load; the in-circuit debugger keeps them in its status byte.
enum class HexLoadError : uint8_t {
    None = 0,
    BadDigit = 1,     // a field that should be hexadecimal is not
    NotEmpty = 2,     // a record's first word lands on program memory that already holds code
    OddByteCount = 3, // a data record whose byte count is not a whole number of words
};

struct HexLoadResult {
    bool loaded = false;
    HexLoadError error = HexLoadError::None;  // None also when the file is missing
    int line = 0;                             // 1-based line of the error, 0 when none
};

// Merges the data records of an Intel HEX file into program memory (little-endian words at byte
// address / 2). The first error stops the load; the words stored until then stay. Progress goes to the
// console; a missing file is also reported as an error message.
HexLoadResult LoadIcdHex(const std::string& path, uint16_t blankWord, ProgramImage& image, ConsoleLog& console,
                         Ui& ui);

// The ICD code file of a processor: applicationDirectory + "Hardware/ICD" + table name + ".HEX".
std::string IcdCodePath(const std::string& applicationDirectory, int processorIndex);

// Warns when the user's program reaches into the ICD area, then loads the processor's ICD code file.
// A failed load is reported as a warning and never stops debugging.
HexLoadResult MergeIcdCode(const ProcessorDescriptor& processor, const std::string& applicationDirectory,
                           ProgramImage& image, ConsoleLog& console, Ui& ui);

}  // namespace zepa
