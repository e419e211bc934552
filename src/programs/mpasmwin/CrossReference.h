#pragma once
// The cross-reference file (.XRF): every symbol of the assembly with its value, the source line that
// defines it and the lines that use it. Symbols and values come from the listing's symbol table; the
// lines come from scanning the source files the assembler read.

#include <string>
#include <vector>

namespace zepa::mpasm {

struct ListedSymbol {
    std::string name;
    std::string value;  // as the listing shows it: 8 hex digits, a #define's text, empty for a macro
};

// The symbol table at the end of an assembler listing, in its order.
std::vector<ListedSymbol> ReadListingSymbols(const std::string& listing);

// The prerequisites of a make-style dependency file ("target : a b \" ...), in order.
std::vector<std::string> ReadDependencyFiles(const std::string& dependencies);

struct SourceText {
    std::string name;  // as shown in the listing (the file name without directory)
    std::string text;
};

std::string CrossReferenceListing(const std::string& sourceName, const std::vector<ListedSymbol>& symbols,
                                  const std::vector<SourceText>& sources, bool caseSensitive);

}  // namespace zepa::mpasm
