/*
 * Runs the built zepa-run program through the shell and takes its printed output apart for the
 * tests. RunZepa sends stdout and stderr to files in a fresh temporary directory, reads them back
 * and then deletes that directory. AssembleBody builds test programs through the sim::test
 * helpers. FindState, ParseDump and ParseEeprom turn output text into values; the last two share
 * ParseRows, which reads rows made of an address and 16 hex bytes.
 */
#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace zepa::run::test {

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so a missing
// capture shows up as empty output.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps text in single quotes for /bin/sh, writing each embedded quote as '\'' (close, escaped
// quote, reopen): it's becomes 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Only lines that start with head followed by "0x" are rows, so with head "" the "eeprom 0x..."
// and "pc=0x..." lines are skipped. A row such as "eeprom 0x10:" with 16 values fills addresses
// 0x10 to 0x1f. A later row overwrites an earlier one at the same address. Head goes into the
// regex as it is, so it must hold no regex metacharacters.
std::map<uint16_t, uint8_t> ParseRows(const std::string& out, const std::string& head, bool strict)
{
    std::map<uint16_t, uint8_t> cells;
    const std::regex row("^" + head + "0x([0-9a-f]+):((?: [0-9a-f]{2}){16})$");
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head + "0x", 0) != 0)
            continue;
        std::smatch m;
        if (!std::regex_match(line, m, row)) {
            if (strict)
                ADD_FAILURE() << "malformed line: " << line;
            continue;
        }
        // The cast keeps the address to 16 bits, and base + i wraps in the same way.
        const auto base = static_cast<uint16_t>(std::stoul(m[1], nullptr, 16));
        const std::string values = m[2];
        // Value i starts at offset i*3+1 of the " xx xx ..." group: i=0 reads offset 1, i=2 reads
        // offset 7.
        for (int i = 0; i < 16; ++i)
            cells[static_cast<uint16_t>(base + i)] =
                static_cast<uint8_t>(std::stoul(values.substr(static_cast<std::size_t>(i) * 3 + 1, 2), nullptr, 16));
    }
    return cells;
}

}  // namespace

// Splits on '\n'; a final newline adds no empty last entry, and empty output gives no lines.
std::vector<std::string> ProgramRun::OutLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Standard input comes from /dev/null, so a prompt sees end of input instead of waiting.
// ZEPA_APP_DIR is joined to "zepa-run" with no separator, so it must end with one.
ProgramRun RunZepa(const std::vector<std::string>& args, const std::string& workDir)
{
    ProgramRun r;
    std::string dir = workDir;
    std::string pattern = (std::filesystem::temp_directory_path() / "zepa-run-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's own writable buffer.
    const char* outDir = mkdtemp(pattern.data());
    if (!outDir) {
        ADD_FAILURE() << "no temporary directory";
        return r;
    }
    const std::string captures = outDir;
    if (dir.empty())
        dir = captures;
    std::string command = "cd " + Quote(dir) + " && " + Quote(std::string(ZEPA_APP_DIR) + "zepa-run");
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    command += " > " + Quote(captures + "/out.txt") + " 2> " + Quote(captures + "/err.txt") + " < /dev/null";
    const int status = std::system(command.c_str());
    // A normal exit gives its status; a run ended by a signal gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(captures + "/out.txt");
    r.err = ReadFile(captures + "/err.txt");
    std::error_code ec;
    // Removal errors are ignored so cleanup never fails a test.
    std::filesystem::remove_all(captures, ec);
    return r;
}

sim::test::Assembled AssembleBody(const std::string& gpasmProcessor, const std::string& config,
                                  const std::string& body)
{
    sim::test::Assembled a = sim::test::Assemble(sim::test::WithHeader(gpasmProcessor, config, body), gpasmProcessor);
    // A failed assembly is recorded but the result is still returned, so callers must check a.ok
    // before using its files.
    EXPECT_TRUE(a.ok) << a.log;
    return a;
}

std::string CodPath(const sim::test::Assembled& program) { return program.dir + "/prog.cod"; }
std::string HexPath(const sim::test::Assembled& program) { return program.dir + "/prog.hex"; }

// Only the first line that matches counts: "pc=0x0005 w=0x00 status=0x18 cycles=12" gives pc 5,
// status 0x18, cycles 12. Hex must be lowercase, and pc must have exactly four digits.
std::optional<State> FindState(const std::string& out)
{
    static const std::regex line(R"(^pc=0x([0-9a-f]{4}) w=0x([0-9a-f]{2}) status=0x([0-9a-f]{2}) cycles=(\d+)$)");
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line))
            continue;
        State s;
        s.pc = static_cast<uint16_t>(std::stoul(m[1], nullptr, 16));
        s.w = static_cast<uint8_t>(std::stoul(m[2], nullptr, 16));
        s.status = static_cast<uint8_t>(std::stoul(m[3], nullptr, 16));
        s.cycles = std::stoull(m[4]);
        return s;
    }
    return std::nullopt;
}

std::map<uint16_t, uint8_t> ParseDump(const std::string& out) { return ParseRows(out, "", true); }

std::map<uint16_t, uint8_t> ParseEeprom(const std::string& out) { return ParseRows(out, "eeprom ", true); }

// Both gpasm and gpsim must be present; callers skip when either is missing.
bool ToolsPresent() { return sim::test::ToolAvailable("gpasm") && sim::test::ToolAvailable("gpsim"); }

}  // namespace zepa::run::test
