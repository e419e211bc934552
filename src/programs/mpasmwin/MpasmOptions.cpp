/*
 * Turns an MPASM-style command line into MpasmOptions: each word is either a switch, led by '/' or
 * '-', or the single source file. Problems are collected as text in problems instead of stopping
 * the parse, so every bad word is reported. A switch is chosen by its first letter in any case,
 * with the rest of the word as its argument; on/off switches share OnOff, and output-file switches
 * share SetOutput. MpasmUsage supplies the help text.
 */
#include "MpasmOptions.h"

#include <cctype>

namespace zepa::mpasm {

namespace {

// Largest tab size /T accepts.
constexpr int kTabSizeMax = 99;

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "", "+" on; "-" off; anything else: on with that value.
std::optional<bool> OnOff(const std::string& rest)
{
    if (rest.empty() || rest == "+")
        return true;
    if (rest == "-")
        return false;
    return std::nullopt;
}

// /L- turns the output off, /L+ turns it on with the default name, and /Lout.lst turns it on with
// that path; + and - also clear an earlier path.
void SetOutput(OutputSwitch& output, const std::string& rest)
{
    if (const auto on = OnOff(rest)) {
        output.enabled = *on;
        output.path.clear();
    } else {
        output.enabled = true;
        output.path = rest;
    }
}

bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Strips a leading "PIC" in any case but keeps the rest as written: /Ppic16F84A gives "16F84A"; a
// lone leading P is kept.
std::string ProcessorName(const std::string& text)
{
    const std::string upper = Upper(text);
    return upper.rfind("PIC", 0) == 0 ? text.substr(3) : text;
}

// An absolute path and a switch both start with "/": an existing file or an ".ASM" name is a source.
bool IsSourcePath(const std::string& word, const std::function<bool(const std::string&)>& fileExists)
{
    // "/work/prog.asm" is a source by its extension even when missing; "/L" stays a switch unless
    // a file of that name exists.
    const std::string upper = Upper(word);
    return fileExists(word) || (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".ASM") == 0);
}

void ParseSwitch(MpasmOptions& o, const std::string& word)
{
    // The caller has checked that word has at least two characters.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
    const std::string rest = word.substr(2);
    const std::string upperRest = Upper(rest);
    const auto invalid = [&] { o.problems.push_back("Invalid command line switch: " + word); };
    switch (letter) {
    case '?':
    case 'H': o.help = true; break;
    case 'A':
        // A bare /A means inhx8m; the chosen format is stored in lower case.
        if (upperRest.empty() || upperRest == "INHX8M" || upperRest == "INHX8S" || upperRest == "INHX32")
            o.hexFormat = upperRest.empty() ? "inhx8m" : Lower(rest);
        else
            invalid();
        break;
    case 'C':
        if (const auto on = OnOff(rest)) o.caseSensitive = *on; else invalid();
        break;
    case 'D':
        if (rest.empty()) invalid(); else o.defines.push_back(rest);
        break;
    case 'E': SetOutput(o.errorFile, rest); break;
    case 'L': SetOutput(o.listFile, rest); break;
    case 'X': SetOutput(o.crossReference, rest); break;
    case 'O': SetOutput(o.objectFile, rest); break;
    case 'M':
        if (const auto on = OnOff(rest)) o.macroExpansion = *on; else invalid();
        break;
    case 'P': o.processor = ProcessorName(rest); break;
    case 'Q':
        if (const auto on = OnOff(rest)) o.quiet = *on; else invalid();
        break;
    case 'R':
        if (upperRest == "HEX" || upperRest == "DEC" || upperRest == "OCT") o.radix = Lower(rest); else invalid();
        break;
    case 'S':
        // Accepted and then ignored.
        if (!OnOff(rest)) invalid();  // the status window: there is none to show
        break;
    case 'T':
        // At most two digits keeps stoi from overflowing; the accepted range is 1 to 99, so /T0
        // and /T100 are rejected.
        if (AllDigits(rest) && rest.size() <= 2 && std::stoi(rest) >= 1 && std::stoi(rest) <= kTabSizeMax)
            o.tabSize = std::stoi(rest);
        else
            invalid();
        break;
    case 'W':
        // Only /W0, /W1 and /W2 are accepted.
        if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '2') o.warningLevel = rest[0] - '0'; else invalid();
        break;
    case 'Y':
        if (const auto on = OnOff(rest)) o.extendedMode = *on; else invalid();
        break;
    default: o.problems.push_back("Unknown command line switch: " + word); break;
    }
}

}  // namespace

MpasmOptions ParseMpasmArguments(const std::vector<std::string>& arguments,
                                 const std::function<bool(const std::string&)>& fileExists)
{
    MpasmOptions options;
    for (const std::string& word : arguments) {
        if (word.empty())
            continue;
        // A lone "/" or "-" is too short to be a switch and is taken as a source name.
        const bool looksLikeSwitch = (word[0] == '/' || word[0] == '-') && word.size() >= 2;
        // Words led by '-' are always switches; words led by '/' that name an existing file or end
        // in .ASM are sources.
        if (looksLikeSwitch && !(word[0] == '/' && IsSourcePath(word, fileExists))) {
            ParseSwitch(options, word);
        } else if (options.source.empty()) {
            options.source = word;
        } else {
            options.problems.push_back("More than one source file: " + word);
        }
    }
    // /? or /H alone needs no source.
    if (options.source.empty() && !options.help)
        options.problems.push_back("No source file given.");
    return options;
}

const char* MpasmUsage()
{
    return "Usage: MPASMWIN [switches] source.ASM\n"
           "  /A<fmt>    hex file format INHX8M (default), INHX8S, INHX32\n"
           "  /C+ /C-    case sensitive symbols (default on)\n"
           "  /D<n>[=v]  define symbol n, with value v\n"
           "  /E[+|-|f]  error file (default on)\n"
           "  /L[+|-|f]  listing file (default on)\n"
           "  /M+ /M-    macro expansion in the listing\n"
           "  /O[+|-|f]  relocatable object file instead of COD and HEX\n"
           "  /P<proc>   processor, e.g. /P16F84A\n"
           "  /Q         quiet: no summary\n"
           "  /R<radix>  default radix HEX, DEC or OCT\n"
           "  /T<n>      listing tab size (default 8)\n"
           "  /W<n>      0 all messages, 1 warnings and errors, 2 errors only\n"
           "  /X[+|-|f]  cross-reference file (default off)\n"
           "Outputs are named after the source with the extensions .COD .HEX .LST .ERR .XRF.\n"
           "The assembler behind it is gpasm (or the program named by ZEPA_GPASM); one that has not\n"
           "finished after 60 s (or ZEPA_ASM_TIMEOUT seconds, 0 for never) is ended.\n";
}

}  // namespace zepa::mpasm
