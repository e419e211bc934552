/*
 * Maps the result of reading the debug file to the console text for a failed read; Read and
 * UnknownProcessor get an empty string.
 */
#include "core/debug/BuildTexts.h"

namespace zepa::build_texts {

std::string CodResultText(CodResult result)
{
    // Every enumerator is listed and there is no default, so a new CodResult falls through to the
    // empty string.
    switch (result) {
    case CodResult::FileMissing: return "Warning: COD file not found!\r\n => Going to assemble source file(s).";
    case CodResult::BlockUnreadable: return "Error2: Error in BlockRead (size <> 512)!";
    case CodResult::NameTableNotOneBlock: return "Error3: Too many source files specified!";
    case CodResult::LineTableReversed: return "Error6: Error during assignment location in code mem to src file line!";
    case CodResult::FileTooShort: return "Error8: Invalid COD file (size < 512 B).";
    case CodResult::Read:
    case CodResult::UnknownProcessor: break;
    }
    return {};
}

}  // namespace zepa::build_texts
