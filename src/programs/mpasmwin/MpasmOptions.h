#pragma once
// The MPASM command line: a source file and switches in any order. A switch starts with "/" or "-"
// and a letter (any case); "+" or "-" after an output switch turns that output on or off, anything
// else names its file. A "/" word that names an existing file or ends in ".ASM" is the source.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zepa::mpasm {

struct OutputSwitch {
    bool enabled = false;
    std::string path;  // empty: the source's name with the usual extension
};

struct MpasmOptions {
    std::string source;
    std::string processor;     // as gpasm takes it, without "PIC"; empty: the source chooses
    std::string radix;         // "hex", "dec", "oct"; empty: the assembler's default
    std::optional<int> warningLevel;
    std::string hexFormat = "inhx8m";  // MPASM writes INHX8M unless told otherwise
    std::optional<bool> macroExpansion;
    bool caseSensitive = true;
    bool quiet = false;
    bool extendedMode = false;
    int tabSize = 8;           // listing tab stops
    std::vector<std::string> defines;  // "NAME" or "NAME=VALUE"
    OutputSwitch errorFile{true, {}};
    OutputSwitch listFile{true, {}};
    OutputSwitch crossReference{false, {}};
    OutputSwitch objectFile{false, {}};  // relocatable object instead of COD and HEX
    bool help = false;
    std::vector<std::string> problems;   // what was wrong with the command line
};

// fileExists tells a source given by absolute path from a switch.
MpasmOptions ParseMpasmArguments(const std::vector<std::string>& arguments,
                                 const std::function<bool(const std::string&)>& fileExists);

// Text printed for "/?" and "/H".
const char* MpasmUsage();

}  // namespace zepa::mpasm
