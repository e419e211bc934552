#pragma once
// The whole DisAssembler run: command file → log file, HEX file → ASM file.

#include <ostream>
#include <string>
#include <vector>

namespace zepa {

constexpr int kDisAsmSuccess = 0;
constexpr int kDisAsmError = 1;

// args are the program's parameters (without the program name). The usage text and the errors before
// the log exists go to console; everything else goes to the log file. Returns the exit code.
int RunDisAssembler(const std::vector<std::string>& args, std::ostream& console);

}  // namespace zepa
