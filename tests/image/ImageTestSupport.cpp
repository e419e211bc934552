/*
 * Gives the image tests a throwaway project directory and views of gpasm's output that do not
 * depend on the reader under test. Shell commands run through popen, and standard error is merged
 * into the captured text. Assemble, GpvcListingOf, GpvcSymbolsOf and ExpandedLines parse that text
 * line by line, while ReadHexWords parses an Intel HEX file itself. Paths are built by plain
 * concatenation onto TempDir's path, which ends in "/".
 */
#include "ImageTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace zepa::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zepa-image-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer,
    // which data() of a non-const string is.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const
{
    const std::string path = path_ + name;
    // Intermediate directories are created, so names such as "lib/util.inc" can be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFile(path, content);
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

std::string RunCommand(const std::string& command, int* status)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), &::pclose);
    std::string output;
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        output.append(buffer, got);
    // Releasing first hands the stream to this explicit pclose, so the deleter does not close it a
    // second time, and the raw wait status is kept.
    const int raw = ::pclose(pipe.release());
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

bool Assemble(const std::string& dir, const std::string& processor, const std::string& source, std::string* output)
{
    int status = 0;
    // Running from dir lets relative #include paths resolve there. Processor "16f877" becomes "-p
    // p16f877".
    const std::string out = RunCommand("cd '" + dir + "' && gpasm -p p" + processor + " '" + source + "'", &status);
    if (output)
        *output = out;
    return status == 0;
}

std::map<uint32_t, uint16_t> ReadHexWords(const std::string& path)
{
    std::map<uint32_t, uint16_t> words;
    std::ifstream file(path);
    std::string line;
    uint32_t upper = 0;
    while (std::getline(file, line)) {
        // 11 characters is the shortest record: colon, count, address, type and checksum. Anything
        // else is skipped.
        if (line.size() < 11 || line[0] != ':')
            continue;
        const unsigned count = std::stoul(line.substr(1, 2), nullptr, 16);
        const unsigned address = std::stoul(line.substr(3, 4), nullptr, 16);
        const unsigned type = std::stoul(line.substr(7, 2), nullptr, 16);
        if (type == 4)
            upper = std::stoul(line.substr(9, 4), nullptr, 16) << 16;
        if (type != 0)
            continue;
        // Bytes are taken in low/high pairs, and an odd trailing byte is dropped.
        for (unsigned i = 0; i + 1 < count; i += 2) {
            const unsigned low = std::stoul(line.substr(9 + 2 * i, 2), nullptr, 16);
            const unsigned high = std::stoul(line.substr(11 + 2 * i, 2), nullptr, 16);
            // Byte addresses halve to word addresses. A data record at 0x4200 holding bytes 01 00
            // gives word 0x2100 = 0x0001.
            words[(upper + address + i) / 2] = static_cast<uint16_t>(high << 8 | low);
        }
    }
    return words;
}

GpvcListing GpvcListingOf(const std::string& codPath)
{
    GpvcListing listing;
    std::istringstream in(RunCommand("gpvc -l '" + codPath + "'"));
    std::string line;
    // Groups: 1 source line, 2 hex address, 3 hex flags, 4 file name.
    const std::regex record(R"(^\s*\d+\s+(\d+)\s+([0-9a-fA-F]{6})\s+([0-9a-fA-F]{2})\s+\S+\s+(\S+)\s*$)");
    enum { None, Files, Lines } part = None;
    while (std::getline(in, line)) {
        if (line.rfind("Source File Information:", 0) == 0) {
            part = Files;
            // The heading's underline is skipped. Each following nonblank line is kept verbatim as
            // a file name until a blank line.
            std::getline(in, line);  // underline
            continue;
        }
        if (line.rfind("Line Number Information:", 0) == 0) {
            part = Lines;
            continue;
        }
        if (part == Files) {
            if (line.empty())
                part = None;
            else
                listing.files.push_back(line);
            continue;
        }
        std::smatch m;
        if (part == Lines && std::regex_match(line, m, record)) {
            listing.lines.push_back(GpvcLine{std::stoi(m[1]), static_cast<uint32_t>(std::stoul(m[2], nullptr, 16)),
                                             std::stoi(m[3], nullptr, 16), m[4]});
        }
    }
    return listing;
}

std::vector<GpvcSymbol> GpvcSymbolsOf(const std::string& codPath)
{
    std::vector<GpvcSymbol> symbols;
    std::istringstream in(RunCommand("gpvc -s '" + codPath + "'"));
    std::string line;
    const std::regex entry(R"(^(\S+) = ([0-9a-fA-F]+), type = (\S+)\s*$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, entry))
            symbols.push_back(GpvcSymbol{m[1], static_cast<uint32_t>(std::stoul(m[2], nullptr, 16)), m[3]});
    }
    return symbols;
}

std::vector<std::string> ExpandedLines(const std::string& path)
{
    // Tabs go to 8-column stops and each line is cut after 80 columns.
    std::istringstream in(RunCommand("expand -t 8 '" + path + "' | cut -c1-80"));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace zepa::test
