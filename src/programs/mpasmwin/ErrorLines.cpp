/*
 * Reads and writes lines in the assembler's error-file form and picks processor names out of
 * source lines. ParseDiagnostic classifies a line by its case-insensitive prefix and splits out
 * the number, place and text; CountDiagnostics tallies the kinds over many lines using it.
 * FrontEndError builds a line of the same shape. DeclaredProcessor and NormalProcessorName bring
 * processor names to one form so they can be compared.
 */
#include "ErrorLines.h"

#include <cctype>
#include <regex>

namespace zepa::mpasm {

namespace {

// Only text is folded to upper case, so prefix must already be upper case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Diagnostic ParseDiagnostic(const std::string& line)
{
    Diagnostic d;
    if (StartsWithNoCase(line, "ERROR["))
        d.kind = DiagnosticKind::Error;
    else if (StartsWithNoCase(line, "WARNING["))
        d.kind = DiagnosticKind::Warning;
    else if (StartsWithNoCase(line, "MESSAGE["))
        d.kind = DiagnosticKind::Message;
    else
        return d;
    // The matched prefix guarantees a '['.
    const auto open = line.find('[');
    const auto close = line.find(']', open);
    if (close == std::string::npos)
        return d;
    try {
        // "Error[113]" gives 113; a bracket whose text does not begin with a number gives -1.
        d.number = std::stoi(line.substr(open + 1, close - open - 1));
    } catch (...) {
        d.number = -1;
    }
    // "FILE LINE : text"; the file may hold blanks, the line number is the last word before " : ".
    const auto colon = line.find(" : ", close);
    if (colon == std::string::npos) {
        d.text = Trim(line.substr(close + 1));
        return d;
    }
    d.text = line.substr(colon + 3);
    const std::string place = Trim(line.substr(close + 1, colon - close - 1));
    const auto blank = place.find_last_of(' ');
    if (blank != std::string::npos) {
        const std::string number = place.substr(blank + 1);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
            d.file = Trim(place.substr(0, blank));
            d.line = std::stoi(number);
        }
    }
    return d;
}

DiagnosticCounts CountDiagnostics(const std::vector<std::string>& lines)
{
    DiagnosticCounts counts;
    for (const std::string& line : lines) {
        switch (ParseDiagnostic(line).kind) {
        case DiagnosticKind::Error: ++counts.errors; break;
        case DiagnosticKind::Warning: ++counts.warnings; break;
        case DiagnosticKind::Message: ++counts.messages; break;
        case DiagnosticKind::Other: break;
        }
    }
    return counts;
}

std::string FrontEndError(int number, const std::string& text)
{
    // Pads to three digits: 5 gives "Error[005]   : text". The line names no place, so
    // ParseDiagnostic finds an empty place and leaves file empty.
    std::string digits = std::to_string(number);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    return "Error[" + digits + "]   : " + text;
}

std::string NormalProcessorName(const std::string& name)
{
    // "PIC16F84A" and "p16f84a" both give "16F84A"; a leading P is dropped only before a digit.
    std::string upper = Upper(Trim(name));
    if (upper.rfind("PIC", 0) == 0)
        upper.erase(0, 3);
    else if (upper.size() > 1 && upper[0] == 'P' && std::isdigit(static_cast<unsigned char>(upper[1])))
        upper.erase(0, 1);
    return upper;
}

std::optional<std::string> DeclaredProcessor(const std::string& sourceLine)
{
    // Drops everything from the first ';' and folds to upper case, so directives match in any
    // case.
    std::string line = Upper(sourceLine.substr(0, sourceLine.find(';')));
    static const std::regex processorDirective(R"((^|\s)PROCESSOR\s+([A-Z0-9]+))");
    // Finds P= anywhere among the LIST options: "list r=dec, p=16f877a" yields "16F877A" in group
    // 3; the P must follow the start, a blank or a comma.
    static const std::regex listOption(R"((^|\s)LIST\s+(.*?[\s,])?P\s*=\s*([A-Z0-9]+))");
    std::smatch match;
    if (std::regex_search(line, match, processorDirective))
        return NormalProcessorName(match[2].str());
    if (std::regex_search(line, match, listOption))
        return NormalProcessorName(match[3].str());
    return std::nullopt;
}

}  // namespace zepa::mpasm
