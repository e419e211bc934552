#pragma once
// Reads the project's COD debug file (directory + name + ".COD") into the program image and DebugInfo:
// program words and EEPROM data, labels and break/trace markers, data symbols, local variables (also
// listed into name + ".SYL"), used addresses, source files with their text and the two line maps.

#include "core/device/DeviceParams.h"
#include "core/device/EquipmentKind.h"
#include "core/image/DebugInfo.h"
#include "core/image/IcdCode.h"
#include "core/image/ProgramImage.h"
#include "core/platform/Ui.h"
#include "core/base/ConsoleLog.h"

#include <cstdint>
#include <string>

namespace zepa {

enum class CodResult : int {
    Read = 0,
    FileMissing = 1,
    BlockUnreadable = 2,       // a block could not be read in full, or the file ended early
    NameTableNotOneBlock = 3,  // the source-file-name table does not span exactly one block
    LineTableReversed = 6,     // the line-number table's last block precedes its first
    UnknownProcessor = 7,
    FileTooShort = 8,          // shorter than the directory block
};

struct DebugReadContext {
    std::string applicationDirectory;  // with trailing "/"; the ICD code lies in its "Hardware/"
    std::string projectDirectory;      // with trailing "/"
    std::string projectName;
    EquipmentKind equipment = EquipmentKind::Demo;
    bool checkCodTime = true;          // warn about sources newer than the debug file
};

// The parts of the session the reader fills.
struct DebugReadTarget {
    uint8_t& procType;               // the project's processor; 0 takes the debug file's
    ProcessorDescriptor& processor;  // selected for procType
    ProgramImage& image;
    DebugInfo& info;
    ConsoleLog& console;
    Ui& ui;
    // Where the in-circuit debugger keeps the error code of the ICD code load; may be null.
    uint8_t* icdStatus = nullptr;
    // With procType set: a debug file naming a processor the table lacks is read for procType
    // (info.codProcType stays 0, info.codProcessorName tells what it named).
    bool acceptUnknownProcessor = false;
};

// The debug file read: directory + name + ".COD", or with ".cod" when only that one exists (as
// assemblers on case-sensitive file systems write it).
std::string CodFilePath(const std::string& projectDirectory, const std::string& projectName);

// Every error returns at once; what was stored until then stays.
CodResult ReadDebugInfo(const DebugReadContext& context, DebugReadTarget& target);

}  // namespace zepa
