#pragma once
// Test helpers for the image area: temporary project directories, running gputils, and independent
// readers of what the assembler says about its own output (HEX words, gpvc listings and symbols).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zepa::test {

// A fresh directory removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }  // with trailing "/"
    std::string Write(const std::string& name, const std::string& content) const;  // returns the full path

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// Runs a shell command; returns its standard output (and error) and exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);

// gpasm on a file in `dir`, run from that directory (so that #include finds files there).
// `processor` as gpasm takes it ("16f877"). True when the assembler reports success.
bool Assemble(const std::string& dir, const std::string& processor, const std::string& source,
              std::string* output = nullptr);

// Word address -> word of every data record of an Intel HEX file (8-bit merged format).
std::map<uint32_t, uint16_t> ReadHexWords(const std::string& path);

struct GpvcLine {
    int sourceLine = 0;
    uint32_t address = 0;
    int flags = 0;
    std::string file;
};
struct GpvcListing {
    std::vector<std::string> files;  // in file-number order
    std::vector<GpvcLine> lines;
};
GpvcListing GpvcListingOf(const std::string& codPath);

struct GpvcSymbol {
    std::string name;
    uint32_t value = 0;
    std::string type;  // "address", "constant", ...
};
std::vector<GpvcSymbol> GpvcSymbolsOf(const std::string& codPath);

// The file's lines as the source view shows them, by coreutils: tabs expanded, cut after 80 columns.
std::vector<std::string> ExpandedLines(const std::string& path);

}  // namespace zepa::test
