#pragma once
// The text of a source line and of a program address as the source code, program memory, trace and
// stack windows show them.

#include "core/device/DeviceParams.h"
#include "core/image/DebugInfo.h"
#include "core/image/ProgramImage.h"

#include <cstdint>
#include <string>

namespace zepa {

constexpr std::size_t kSourceRecordWidth = 79;  // a source line is cut or padded to this
constexpr int kSourcePoolLimit = 65500;         // line numbers from here on are not shown

// Line `lineIndex` (0-based) of source file `file`: the line cut or padded to 79 characters and one
// blank; "ERROR: Line number too high!" beyond the line pool. A line the file does not have is blank.
std::string SourceLineText(const DebugInfo& info, int file, int lineIndex);

// The source line of a LineMap entry (which must not be kNoLine).
std::string SourceLineText(const DebugInfo& info, uint32_t lineMapEntry);

// The line of one program address: its source line (78 characters) or, without one, the disassembly
// marked as code without a source reference or as an unused location.
std::string AddressLineText(const DebugInfo& info, const ProgramImage& image, const ProcessorDescriptor& processor,
                            int address);

// Number of lines read from a file; 0 for an empty or missing file and for a file number out of range.
int SourceLineCount(const DebugInfo& info, int file);

// LineMap entry of an address; kNoLine outside program memory.
uint32_t LineMapAt(const DebugInfo& info, int address);

}  // namespace zepa
