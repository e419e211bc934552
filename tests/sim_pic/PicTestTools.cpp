/*
 * Turns PIC assembly text into an Assembled by running gpasm in a fresh temporary directory and
 * reading back the HEX file and the listing. Load copies those words into a PicCore, and RunGpsim
 * runs the directory's .cod file in gpsim with a command script and scrapes the cycles, registers
 * and dumps gpsim prints. Assemble has to come first, because Load, RunToDone and RunGpsim all use
 * its words, symbols or dir. The directory lasts as long as any copy of the Assembled holds the
 * shared cleanup pointer, unless ZEPA_SIMPIC_KEEP is set.
 */
#include "PicTestTools.h"

#include "core/device/DeviceParams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace zepa::sim::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
// NUL-terminated buffer. An empty result tells Assemble that no directory was made.
std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zepa-simpic-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* d = mkdtemp(buf.data());
    return d ? std::string(d) : std::string();
}

// Intel HEX with byte addresses; PIC words are little-endian pairs.
std::map<uint32_t, uint16_t> ParseHex(const std::string& text) {
    // Byte addresses map to the bytes of data records only. Each record holds a count at byte 0,
    // an address at bytes 1 and 2, a type at byte 3 and data from byte 4. Type 1 ends the parse,
    // and type 4 sets the upper 16 address bits for the records that follow.
    std::map<uint32_t, uint8_t> bytes;
    std::istringstream in(text);
    std::string line;
    uint32_t base = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != ':') continue;
        auto byteAt = [&](size_t i) { return static_cast<uint8_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16)); };
        uint8_t count = byteAt(0);
        uint32_t addr = (byteAt(1) << 8) | byteAt(2);
        uint8_t type = byteAt(3);
        if (type == 1) break;
        if (type == 4) base = ((byteAt(4) << 8) | byteAt(5)) << 16;
        if (type != 0) continue;
        for (uint8_t i = 0; i < count; ++i) bytes[base + addr + i] = byteAt(4 + i);
    }
    std::map<uint32_t, uint16_t> words;
    // Bytes pair into words, with the even address as the low byte and the odd address as the high
    // byte. For example, byte 0x400E = 0xF1 and byte 0x400F = 0x3F give word 0x2007 = 0x3FF1.
    for (auto [a, b] : bytes) {
        uint16_t& w = words[a / 2];
        w = (a & 1) ? static_cast<uint16_t>((w & 0x00FF) | (b << 8)) : static_cast<uint16_t>((w & 0xFF00) | b);
    }
    return words;
}

// Only the text after the SYMBOL TABLE heading is searched. A row counts when it is a name
// followed by exactly eight hex digits, and a listing without the heading gives an empty map.
std::map<std::string, uint32_t> ParseSymbols(const std::string& listing) {
    std::map<std::string, uint32_t> symbols;
    size_t at = listing.find("SYMBOL TABLE");
    if (at == std::string::npos) return symbols;
    std::istringstream in(listing.substr(at));
    std::string line;
    static const std::regex row(R"(^\s*(\S+)\s+([0-9A-Fa-f]{8})\s*$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, row)) symbols[m[1]] = static_cast<uint32_t>(std::stoul(m[2], nullptr, 16));
    }
    return symbols;
}

}  // namespace

// 0xFFFFFFFF marks a missing name, which Address truncates to 0xFFFF.
uint32_t Assembled::Symbol(const std::string& name) const {
    auto it = symbols.find(name);
    return it == symbols.end() ? 0xFFFFFFFF : it->second;
}

// The shell's exit status is 0 only when command -v finds the tool.
bool ToolAvailable(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// On failure ok stays false and log explains why. The directory is still set and is removed like a
// successful one.
Assembled Assemble(const std::string& source, const std::string& gpasmProcessor) {
    Assembled r;
    r.dir = MakeTempDir();
    if (r.dir.empty()) {
        r.log = "no temporary directory";
        return r;
    }
    std::string dir = r.dir;
    // ZEPA_SIMPIC_KEEP=1 keeps the directories for a look at the listings and gpsim logs.
    if (!std::getenv("ZEPA_SIMPIC_KEEP")) {
        // The null pointer with a custom deleter ties removal to the last copy of the Assembled.
        // The error_code overload keeps remove_all from throwing during destruction.
        r.cleanup = std::shared_ptr<void>(nullptr, [dir](void*) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
    }
    {
        std::ofstream out(r.dir + "/prog.asm");
        out << source;
    }
    // gpasm runs inside the directory, so prog.hex, prog.lst and prog.cod are written next to
    // prog.asm. Its output goes to gpasm.log, which is read back on failure.
    std::string cmd = "cd '" + r.dir + "' && gpasm -p" + gpasmProcessor + " prog.asm > gpasm.log 2>&1";
    int rc = std::system(cmd.c_str());
    if (rc != 0 || !std::filesystem::exists(r.dir + "/prog.hex")) {
        r.log = ReadFile(r.dir + "/gpasm.log");
        return r;
    }
    r.words = ParseHex(ReadFile(r.dir + "/prog.hex"));
    r.symbols = ParseSymbols(ReadFile(r.dir + "/prog.lst"));
    r.ok = true;
    return r;
}

// Puts the include file, the errorlevel line that turns off gpasm messages 302 and 305, and the
// __config line in front of body, and the end directive after it.
std::string WithHeader(const std::string& gpasmProcessor, const std::string& config, const std::string& body) {
    return "        include \"p" + gpasmProcessor + ".inc\"\n        errorlevel -302, -305\n        __config " + config +
           "\n" + body + "\n        end\n";
}

// Failures are reported with EXPECT, so Build still returns. l.core may then be null, or may hold
// no program.
Loaded Build(const std::string& processor, const std::string& gpasmProcessor, const std::string& config,
             const std::string& body) {
    Loaded l;
    l.program = Assemble(WithHeader(gpasmProcessor, config, body), gpasmProcessor);
    EXPECT_TRUE(l.program.ok) << l.program.log;
    l.core = MakeCore(processor);
    EXPECT_TRUE(l.core) << processor;
    if (l.core && l.program.ok) Load(*l.core, l.program);
    return l;
}

std::unique_ptr<PicCore> MakeCore(const std::string& processor) {
    int index = FindProcessor(processor);
    if (index < 0) return nullptr;
    return PicCore::Create(SelectProcessor(index));
}

// 14-bit cores take program words below 0x2000, the configuration word at 0x2007, and EEPROM data
// from 0x2100, keeping the low byte of each word up to EepromSize. 12-bit cores take words below
// ProgramSize and the configuration word at 0xFFF. Any other address is dropped. The reset comes
// last, after the configuration word is in place.
void Load(PicCore& core, const Assembled& program) {
    core.ClearProgram();
    for (auto [address, word] : program.words) {
        if (core.Is14Bit()) {
            if (address < 0x2000) core.SetProgramWord(static_cast<uint16_t>(address), word);
            if (address == 0x2007) core.SetConfigWord(word);
            if (address >= 0x2100 && address < 0x2100u + core.EepromSize())
                core.SetEeprom(static_cast<uint16_t>(address - 0x2100), static_cast<uint8_t>(word));
        } else {
            if (address < core.ProgramSize()) core.SetProgramWord(static_cast<uint16_t>(address), word);
            if (address == 0xFFF) core.SetConfigWord(word);
        }
    }
    core.Reset(ResetKind::PowerOn);
}

bool RunToDone(PicCore& core, const Assembled& program, uint64_t maxCycles) {
    uint32_t done = program.Symbol("done");
    if (done == 0xFFFFFFFF) return false;
    // A core already sitting on done counts as there without running.
    if (core.Pc() == done) return true;
    core.RunTo(static_cast<uint16_t>(done), maxCycles);
    return core.Pc() == done;
}

GpsimResult RunGpsim(const Assembled& program, const std::string& stopLabel, uint64_t maxCycles,
                     const std::string& extraCommands) {
    GpsimResult r;
    uint32_t stop = program.Symbol(stopLabel);
    if (stop == 0xFFFFFFFF) {
        r.log = "no label " + stopLabel;
        return r;
    }
    std::ostringstream script;
    // extraCommands run first. Then come an execution break at the stop address, a cycle break at
    // maxCycles, and the run. Each dump afterwards is framed by an echoed @@ marker, so section
    // can cut the log apart.
    script << extraCommands << "break e " << stop << "\nbreak c " << maxCycles << "\nrun\n"
           << "echo @@CYCLES\nsymbol cycles\necho @@REGS\nW\nstatus\npc\necho @@RAM\ndump\n"
           << "echo @@EEPROM\ndump e\necho @@END\nquit\n";
    {
        std::ofstream out(program.dir + "/run.stc");
        out << script.str();
    }
    // timeout bounds the run to 60 seconds, and stdin from /dev/null keeps gpsim from waiting for
    // input. The exit status is not checked, and success is judged only by parsing the log.
    std::string cmd = "cd '" + program.dir + "' && timeout 60 gpsim -i -s prog.cod -c run.stc > gpsim.log 2>&1 < /dev/null";
    std::system(cmd.c_str());
    r.log = ReadFile(program.dir + "/gpsim.log");

    // Returns the text strictly between two markers, searching for to from the position of from.
    // It gives an empty string when either marker is missing.
    auto section = [&](const std::string& from, const std::string& to) {
        size_t a = r.log.find(from);
        size_t b = r.log.find(to, a == std::string::npos ? 0 : a);
        if (a == std::string::npos || b == std::string::npos) return std::string();
        return r.log.substr(a + from.size(), b - a - from.size());
    };
    std::smatch m;
    std::string cycles = section("@@CYCLES", "@@REGS");
    // The cycle count is the decimal number in front of the first "= 0x". A missing value ends the
    // parse with ok false, keeping whatever was filled in so far.
    if (!std::regex_search(cycles, m, std::regex(R"((\d+) = 0x)"))) return r;
    r.cycles = std::stoull(m[1]);
    std::string regs = section("@@REGS", "@@RAM");
    auto value = [&](const std::string& name, uint32_t& out) {
        std::smatch v;
        if (!std::regex_search(regs, v, std::regex("\\b" + name + " = 0x([0-9a-fA-F]+)"))) return false;
        out = static_cast<uint32_t>(std::stoul(v[1], nullptr, 16));
        return true;
    };
    uint32_t w = 0, status = 0, pc = 0;
    if (!value("W", w) || !value("status", status) || !value("pc", pc)) return r;
    r.w = static_cast<uint8_t>(w);
    r.status = static_cast<uint8_t>(status);
    r.pc = static_cast<uint16_t>(pc);

    // A dump row is a four-digit hex address, a colon and sixteen two-character cells, each
    // followed by a space. A cell of "--" marks an unimplemented address, which is left out of the
    // results.
    static const std::regex row(R"(^([0-9a-f]{4}):\s+((?:[0-9a-f-]{2} ){16}))");
    auto rows = [&](const std::string& text, auto&& cell) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch rm;
            if (!std::regex_search(line, rm, row)) continue;
            uint32_t base = static_cast<uint32_t>(std::stoul(rm[1], nullptr, 16));
            std::string cells = rm[2];
            for (int i = 0; i < 16; ++i) {
                std::string c = cells.substr(static_cast<size_t>(i) * 3, 2);
                if (c != "--") cell(base + static_cast<uint32_t>(i), static_cast<uint8_t>(std::stoul(c, nullptr, 16)));
            }
        }
    };
    rows(section("@@RAM", "@@EEPROM"), [&](uint32_t a, uint8_t v) { r.ram[static_cast<uint16_t>(a)] = v; });
    // The EEPROM vector grows to the highest address seen, and any gaps stay zero.
    rows(section("@@EEPROM", "@@END"), [&](uint32_t a, uint8_t v) {
        if (r.eeprom.size() <= a) r.eeprom.resize(a + 1);
        r.eeprom[a] = v;
    });
    r.ok = true;
    return r;
}

}  // namespace zepa::sim::test
