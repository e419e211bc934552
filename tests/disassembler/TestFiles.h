/*
 * Each TempDir owns a fresh scratch directory until it is destroyed, and the copy operations are
 * deleted so two objects never delete the same directory. CrLfLines lets tests check CR LF output
 * line by line, with marks for bare LF and missing line ends. RunCommand runs a shell command with
 * its stderr merged into the captured output, and HexRecord builds Intel HEX input.
 */
#pragma once
// Small file helpers for the disassembler tests: a temporary directory and whole-file reads/writes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace zepa::test {

class TempDir {
public:
    TempDir()
    {
        // The process id keeps parallel test processes apart and the counter keeps TempDirs within
        // one process apart; remove_all clears anything left by an earlier run that had the same
        // pid.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zepa_disasm_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines of a CR LF text without their ends; a bare LF leaves its line marked with a trailing "<LF>".
inline std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        // The lf > start check stops an empty first line at offset 0 from reading text[-1].
        if (lf > start && text[lf - 1] == '\r')
            lines.push_back(text.substr(start, lf - 1 - start));
        else
            lines.push_back(text.substr(start, lf - start) + "<LF>");
        start = lf + 1;
    }
    return lines;
}

struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

inline ProcessResult RunCommand(const std::string& command)
{
    ProcessResult r;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.output.append(buf, n);
        const int status = pclose(p);
        // The exit code stays -1 if popen fails or the command ends by a signal.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

// ZEPA_APP_DIR is joined without a separator, so it must end in one.
inline std::string DisAssemblerPath() { return std::string(ZEPA_APP_DIR) + "DisAssembler"; }

inline bool HaveGpasm() { return RunCommand("gpasm -v").exitCode == 0; }

// One Intel HEX record line (with checksum and LF).
inline std::string HexRecord(unsigned address, const std::vector<uint8_t>& data, unsigned type = 0)
{
    // Only the low 16 bits of the address are written; for example, address 0 with data {0x01}
    // gives bytes 01 00 00 00 01, sum 2 and the line ":0100000001FE".
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address), static_cast<uint8_t>(type)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    std::string line = ":";
    char buf[3];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
        sum += b;
    }
    // The outer mask makes a sum ending in 00 give checksum 00 rather than 0x100.
    std::snprintf(buf, sizeof buf, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + buf + "\n";
}

}  // namespace zepa::test
