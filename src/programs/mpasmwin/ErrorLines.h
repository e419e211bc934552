#pragma once
// Lines of an assembler error file: "Error[113]   FILE 12 : text", "Warning[...]", "Message[...]".

#include <optional>
#include <string>
#include <vector>

namespace zepa::mpasm {

enum class DiagnosticKind { Error, Warning, Message, Other };

struct Diagnostic {
    DiagnosticKind kind = DiagnosticKind::Other;
    int number = -1;
    std::string file;  // empty when the line names no place
    int line = 0;
    std::string text;
};

Diagnostic ParseDiagnostic(const std::string& line);

struct DiagnosticCounts {
    int errors = 0, warnings = 0, messages = 0;
};
DiagnosticCounts CountDiagnostics(const std::vector<std::string>& lines);

// A line this front end adds in the same form, for failures of its own.
std::string FrontEndError(int number, const std::string& text);

// The processor a LIST "P=" or PROCESSOR directive on this source line names, without "PIC"/"P"
// prefix and in upper case; std::nullopt when the line names none.
std::optional<std::string> DeclaredProcessor(const std::string& sourceLine);
// A processor name in the same form, for comparing.
std::string NormalProcessorName(const std::string& name);

}  // namespace zepa::mpasm
