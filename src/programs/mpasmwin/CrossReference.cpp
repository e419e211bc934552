/*
 * Builds the cross-reference text from an assembler listing and the source files the assembler
 * read. ReadListingSymbols takes names and values from the listing's symbol table, and
 * ReadDependencyFiles lists the files from a make-style dependency file. CrossReferenceListing
 * scans each source line by line: Tokenize splits a line into identifier tokens, skipping strings,
 * numbers, radix literals and comments. A DefinitionFinder, one per file and carrying CBLOCK state
 * from line to line, decides which tokens define a name. The first defining token of a listed
 * symbol becomes its definition and the others become references; the table is then printed in
 * listing order, with long reference columns wrapped.
 */
#include "CrossReference.h"

#include <cctype>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace zepa::mpasm {

namespace {

// Widths of the output columns, and the width at which AppendWrapped breaks reference lists; Pad
// always adds at least one blank, so an overlong name stays separated from the next column.
constexpr std::size_t kNameColumn = 32;
constexpr std::size_t kValueColumn = 12;
constexpr std::size_t kDefinedColumn = 24;
constexpr std::size_t kLineWidth = 120;

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\f");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\f");
    return text.substr(first, last - first + 1);
}

// Drops one trailing '\r' per line so CRLF sources read like LF ones; a last line with no newline
// is still kept, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// '?' may appear inside a name but cannot start one.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '?'; }

struct Token {
    std::string text;
    std::size_t column = 0;
    bool directive = false;  // written after "#"
    // DefinitionFinder uses this: a ':' or '=' after the first token marks a label or an
    // assignment.
    char next = 0;           // the next non-blank character after the token
    // Counts the commas before the token, so "a, b, c" gives segments 0, 1 and 2; commas inside
    // quotes are stepped over by skipQuoted and do not count.
    int segment = 0;         // comma-separated part of the line
};

std::vector<Token> Tokenize(const std::string& line)
{
    std::vector<Token> tokens;
    int segment = 0;
    std::size_t i = 0;
    // Leaves i past the closing quote, and a backslash skips the character after it, so \" does
    // not end the string; an unterminated string simply runs to the end of the line.
    const auto skipQuoted = [&](char quote) {
        for (++i; i < line.size() && line[i] != quote; ++i)
            if (line[i] == '\\')
                ++i;
        ++i;
    };
    while (i < line.size()) {
        const char c = line[i];
        // A ';' outside quotes starts a comment, so the rest of the line yields no tokens.
        if (c == ';')
            break;
        if (c == '"' || c == '\'') {
            skipQuoted(c);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A digit-led run such as 0x1F or 10h is consumed whole, so its letters are never
            // taken as names.
            while (i < line.size() && IsIdentChar(line[i]))
                ++i;
        } else if (IsIdentStart(c)) {
            const std::size_t start = i;
            while (i < line.size() && IsIdentChar(line[i]))
                ++i;
            // b'1010', H'FF', A'c': a radix letter, not a name.
            if (i - start == 1 && i < line.size() && line[i] == '\'')
                continue;
            Token token;
            token.text = line.substr(start, i - start);
            token.column = start;
            // Preprocessor words such as #define and #ifdef; CrossReferenceListing never counts
            // these as symbol uses.
            token.directive = start > 0 && line[start - 1] == '#';
            token.segment = segment;
            std::size_t k = i;
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t'))
                ++k;
            token.next = k < line.size() ? line[k] : 0;
            tokens.push_back(std::move(token));
        } else {
            // Any other character, including '#' and operators, is stepped over.
            if (c == ',')
                ++segment;
            ++i;
        }
    }
    return tokens;
}

bool Is(const Token& token, const char* keyword) { return Upper(token.text) == keyword; }

// Which tokens of a line define a name; tracks CBLOCK ... ENDC across lines.
class DefinitionFinder {
public:
    // Rules in order: a directive line marks only the name after #define; inside CBLOCK the first
    // token of each comma segment is a name until ENDC; CBLOCK, CONSTANT or VARIABLE may be the
    // first or second token, so a label can precede it; otherwise the first token defines when it
    // starts in column 0, is followed by ':' or '=', or the second token is EQU, SET or MACRO.
    // Example: "  count equ 5" starts in column 2, but EQU makes count a definition.
    std::vector<bool> Definitions(const std::vector<Token>& tokens)
    {
        std::vector<bool> defines(tokens.size(), false);
        if (tokens.empty())
            return defines;
        const Token& first = tokens[0];
        if (first.directive) {
            if (Is(first, "DEFINE") && tokens.size() > 1)
                defines[1] = true;
            return defines;
        }
        // In "a, b:2, c" the tokens a, b and c are marked; the 2 is a number and yields no token.
        if (inCblock_) {
            if (Is(first, "ENDC")) {
                inCblock_ = false;
                return defines;
            }
            MarkFirstOfEachSegment(tokens, 0, defines);
            return defines;
        }
        for (std::size_t i = 0; i < tokens.size() && i < 2; ++i) {
            if (Is(tokens[i], "CBLOCK")) {
                // The CBLOCK line itself defines nothing; any address expression after it is left
                // as references.
                inCblock_ = true;
                return defines;
            }
            if (Is(tokens[i], "CONSTANT") || Is(tokens[i], "VARIABLE")) {
                MarkFirstOfEachSegment(tokens, i + 1, defines);
                return defines;
            }
        }
        const bool second = tokens.size() > 1 && (Is(tokens[1], "EQU") || Is(tokens[1], "SET") ||
                                                   Is(tokens[1], "MACRO"));
        if (first.column == 0 || first.next == ':' || second || first.next == '=')
            defines[0] = true;
        return defines;
    }

private:
    // Since lastSegment starts at -1, the first token from `from` onward is always marked.
    static void MarkFirstOfEachSegment(const std::vector<Token>& tokens, std::size_t from, std::vector<bool>& defines)
    {
        int lastSegment = -1;
        for (std::size_t i = from; i < tokens.size(); ++i) {
            if (tokens[i].segment != lastSegment) {
                defines[i] = true;
                lastSegment = tokens[i].segment;
            }
        }
    }

    // Each file gets a fresh finder, so a CBLOCK left open in one file does not carry into the
    // next.
    bool inCblock_ = false;
};

// file indexes the sources vector; line is 1-based.
struct Place {
    int file = 0;
    int line = 0;
    bool operator==(const Place&) const = default;
};

struct SymbolUse {
    std::optional<Place> definition;
    bool macro = false;
    std::vector<Place> references;
};

// Pad("VALUE", 12) gives "VALUE" and seven blanks; a 40-character name comes back as 41
// characters.
std::string Pad(std::string text, std::size_t width)
{
    text += ' ';
    while (text.size() < width)
        text += ' ';
    return text;
}

// Places of the same file in a row share one file name: "main.asm 3 9; inc.inc 4"; a file that
// comes back after another is named again.
std::string References(const std::vector<Place>& places, const std::vector<SourceText>& sources)
{
    std::string text;
    int file = -1;
    for (const Place& place : places) {
        if (place.file != file) {
            if (!text.empty())
                text += "; ";
            text += sources[place.file].name;
            file = place.file;
        }
        text += ' ' + std::to_string(place.line);
    }
    return text;
}

// Long reference lists go on over continuation lines under their column.
void AppendWrapped(std::string& out, const std::string& head, const std::string& references)
{
    // Breaks only between blank-separated words and never before the first word of a line, so a
    // word longer than the line still gets a line of its own.
    const std::size_t indent = head.size();
    std::string line = head;
    std::istringstream words(references);
    std::string word;
    bool firstOnLine = true;
    while (words >> word) {
        if (!firstOnLine && line.size() + 1 + word.size() > kLineWidth) {
            out += line + "\n";
            line = std::string(indent, ' ');
            firstOnLine = true;
        }
        if (!firstOnLine)
            line += ' ';
        line += word;
        firstOnLine = false;
    }
    // With no references the head would keep its column padding; trimming leaves the line without
    // trailing blanks.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out += line + "\n";
}

}  // namespace

// Reads from the "SYMBOL TABLE" heading onward, skipping blank lines, lines that begin with a
// blank and page headers beginning "gpasm-", and stops at "MEMORY USAGE MAP" or at the summary
// lines.
std::vector<ListedSymbol> ReadListingSymbols(const std::string& listing)
{
    std::vector<ListedSymbol> symbols;
    bool inTable = false;
    // Each line is a copy so leading form feeds can be removed; otherwise a page break would hide
    // the first character from the checks below.
    for (std::string line : Lines(listing)) {
        while (!line.empty() && line.front() == '\f')
            line.erase(0, 1);
        const std::string trimmed = Trim(line);
        if (trimmed == "SYMBOL TABLE") {
            inTable = true;
            continue;
        }
        // trimmed.empty() is checked first, so line.front() is reached only for a non-empty line.
        if (!inTable || trimmed.empty() || line.front() == ' ' || line.rfind("gpasm-", 0) == 0)
            continue;
        if (line.rfind("MEMORY USAGE MAP", 0) == 0)
            break;
        // The name is the first word and the trimmed rest is the value, so a #define text
        // containing blanks stays whole.
        std::istringstream words(line);
        ListedSymbol symbol;
        words >> symbol.name;
        std::string rest;
        std::getline(words, rest);
        symbol.value = Trim(rest);
        if (symbol.value.rfind(':', 0) == 0)
            break;  // the summary that follows the table ("Errors   :     0")
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

std::vector<std::string> ReadDependencyFiles(const std::string& dependencies)
{
    std::vector<std::string> files;
    const auto colon = dependencies.find(" :");
    if (colon == std::string::npos)
        return files;
    std::string current;
    for (std::size_t i = colon + 2; i < dependencies.size(); ++i) {
        const char c = dependencies[i];
        if (c == '\\' && i + 1 < dependencies.size() && dependencies[i + 1] == ' ') {
            current += ' ';
            ++i;
        } else if (c == '\\' && i + 1 < dependencies.size() && (dependencies[i + 1] == '\n' || dependencies[i + 1] == '\r')) {
            continue;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty())
                files.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        files.push_back(std::move(current));
    return files;
}

std::string CrossReferenceListing(const std::string& sourceName, const std::vector<ListedSymbol>& symbols,
                                  const std::vector<SourceText>& sources, bool caseSensitive)
{
    // Without case sensitivity names are folded to upper case on both sides, so "Count" in the
    // source matches "COUNT" in the table.
    const auto key = [caseSensitive](const std::string& name) { return caseSensitive ? name : Upper(name); };
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        index.emplace(key(symbols[i].name), i);
    std::vector<SymbolUse> uses(symbols.size());

    for (std::size_t f = 0; f < sources.size(); ++f) {
        DefinitionFinder finder;
        const std::vector<std::string> lines = Lines(sources[f].text);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::vector<Token> tokens = Tokenize(lines[n]);
            const std::vector<bool> defines = finder.Definitions(tokens);
            // Line numbers are 1-based.
            const Place place{static_cast<int>(f), static_cast<int>(n + 1)};
            for (std::size_t k = 0; k < tokens.size(); ++k) {
                if (tokens[k].directive)
                    continue;
                const auto it = index.find(key(tokens[k].text));
                if (it == index.end())
                    continue;
                SymbolUse& use = uses[it->second];
                // Only the first defining occurrence counts; a later one, such as a second SET, is
                // recorded as a reference. A symbol appearing several times on one line is
                // recorded once, because all its hits on that line share the same place and follow
                // one another.
                if (defines[k] && !use.definition) {
                    use.definition = place;
                    // The listing shows an empty value for a macro; this flag lets the table print
                    // "(macro)" instead.
                    use.macro = tokens.size() > 1 && Is(tokens[1], "MACRO");
                } else if (use.references.empty() || !(use.references.back() == place)) {
                    use.references.push_back(place);
                }
            }
        }
    }

    std::string out = "CROSS REFERENCE LISTING  " + sourceName + "\n\n";
    out += Pad("SYMBOL", kNameColumn) + Pad("VALUE", kValueColumn) + Pad("DEFINED", kDefinedColumn) + "REFERENCED\n";
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const SymbolUse& use = uses[i];
        // The assembler's own predefined names are left out unless the program uses them.
        if (symbols[i].name.rfind("__", 0) == 0 && !use.definition && use.references.empty())
            continue;
        std::string value = symbols[i].value;
        if (value.empty() && use.macro)
            value = "(macro)";
        // "-" when no defining line was found in the scanned sources.
        const std::string defined = use.definition ? sources[use.definition->file].name + " " +
                                                         std::to_string(use.definition->line)
                                                   : "-";
        std::string head = Pad(symbols[i].name, kNameColumn) + Pad(value, kValueColumn) + Pad(defined, kDefinedColumn);
        AppendWrapped(out, head, References(use.references, sources));
    }
    return out;
}

}  // namespace zepa::mpasm
