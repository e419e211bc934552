/*
 * Supports the TORNIK tests in two ways. It turns a 16F877 body assembled with gpasm into a
 * DeviceImage with the shipped debug executive laid over it. It also builds a Rig whose
 * TornikProgrammer sits on the virtual bus at kBase, with the host driving it. A test assembles,
 * then calls Load or BringUp and the host's sequences. Every directory pushed into dirs is deleted
 * when the Rig goes, unless ZEPA_SIMTK_KEEP is set.
 */
#include "TornikRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

namespace tktest {

namespace {

// Parses `digits` characters from `at` as hex; strtol yields 0 for a field with no hex digit, so a
// malformed record reads as zeros rather than failing.
int Hex(const std::string& s, size_t at, size_t digits)
{
    return int(std::strtol(s.substr(at, digits).c_str(), nullptr, 16));
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Calls `word` for every data word of an Intel HEX file (word address, value).
template <typename F>
void ForEachHexWord(const std::string& path, F word)
{
    std::ifstream hex(path);
    uint32_t upper = 0;
    std::string line;
    while (std::getline(hex, line)) {
        if (line.size() < 11 || line[0] != ':') continue;
        const int count = Hex(line, 1, 2);
        const int type = Hex(line, 7, 2);
        if (type == 4) upper = uint32_t(Hex(line, 9, 4)) << 16;
        if (type != 0) continue;
        const uint32_t offset = uint32_t(Hex(line, 3, 4));
        // Bytes pair up low byte first into a word at half the byte address, e.g. bytes 0xF5 0x3F
        // at byte offset 0x400E give 0x3FF5 at word 0x2007; an odd last byte is dropped.
        for (int i = 0; i + 1 < count; i += 2) {
            const uint32_t address = (upper + offset + uint32_t(i)) / 2;
            word(address, uint16_t(Hex(line, 9 + 2 * size_t(i), 2) | (Hex(line, 11 + 2 * size_t(i), 2) << 8)));
        }
    }
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ShippedHwx()
{
    return std::string(ZEPA_APP_DIR) + "Hardware/XICD-TK.HWX";
}

uint16_t Program::Label(const std::string& name) const
{
    const auto it = labels.find(name);
    EXPECT_NE(it, labels.end()) << "no label " << name;
    return it == labels.end() ? 0 : it->second;
}

Program AssembleForIcd(const std::string& body, const std::string& config)
{
    Program p;
    p.image.program.assign(kProgramWords, 0x3FFF);
    p.image.eeprom.assign(kEepromBytes, 0xFF);
    p.image.config.fill(0x3FFF);

    std::random_device rd;
    // A random suffix keeps test processes from sharing a directory; dir is recorded before gpasm
    // runs, so the Rig removes it even when assembling fails.
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_sim_tornik_" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    p.dir = dir.string();
    {
        std::ofstream out(dir / "prog.asm");
        out << "        include \"p16f877.inc\"\n        errorlevel -302\n"
            << "        __CONFIG " << config << "\n" << body << "\n        end\n";
    }
    const std::string cmd = "cd '" + p.dir + "' && gpasm -p p16f877 -o prog.hex prog.asm > gpasm.log 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        p.log = ReadText(p.dir + "/gpasm.log");
        return p;
    }
    ForEachHexWord(p.dir + "/prog.hex", [&](uint32_t address, uint16_t word) {
        if (address < kProgramWords)
            p.image.program[address] = word;
        else if (address >= 0x2000 && address < 0x2008)
            p.image.config[address - 0x2000] = word;
        else if (address >= 0x2100 && address < 0x2100 + kEepromBytes)
            p.image.eeprom[address - 0x2100] = uint8_t(word);
    });
    // The debug executive in the top 256 words, entered through the debug vector.
    bool executive = false;
    // Merged after the user code, so the executive wins wherever both place a word; a file with no
    // word below kProgramWords, or no file at all, fails the assembly.
    ForEachHexWord(std::string(ZEPA_SOURCE_DIR) + "share/Hardware/ICD16F877.HEX", [&](uint32_t address, uint16_t word) {
        if (address < kProgramWords) {
            p.image.program[address] = word;
            executive = true;
        }
    });
    if (!executive) {
        p.log = "no ICD code";
        return p;
    }
    p.image.config[4] = 0x2F00;

    // Labels from the listing's symbol table ("name  0000001F" lines).
    const std::string listing = ReadText(p.dir + "/prog.lst");
    static const std::regex symbol(R"(^([A-Za-z_][A-Za-z0-9_]*)\s+([0-9A-F]{8})\s*$)");
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, symbol)) p.labels[m[1]] = uint16_t(std::stoul(m[2], nullptr, 16));
    }
    p.ok = true;
    return p;
}

Rig::Rig(zepa::sim::TornikOptions options)
    : tornik(std::make_unique<zepa::sim::TornikProgrammer>(clock, options)), host(bus, clock, kBase)
{
    // Members are built in declaration order, so clock and bus exist before the programmer and the
    // host take references to them.
    bus.Plug(kBase, tornik.get());
}

Rig::~Rig()
{
    // Unplugging first keeps the bus from holding a pointer to the programmer, which is destroyed
    // before the bus.
    bus.Plug(kBase, nullptr);
    if (std::getenv("ZEPA_SIMTK_KEEP")) return;
    for (const auto& d : dirs) std::filesystem::remove_all(d);
}

bool Rig::BringUp()
{
    host.LinkReset();
    const auto id = host.Identify();
    if (!id || *id != std::array<uint8_t, 4>{0xC0, 0x33, 0xC0, 0xAA}) return false;
    const auto init = host.FpgaInit();
    // Bits 4 and 5 of the reply must read 01, as 0x10 does for a cleared FPGA; 0x30 or 0x00 stops
    // the bring-up.
    if (!init || ((*init >> 4) & 3) != 1) return false;
    if (!host.Configure(ReadFileBytes(ShippedHwx()))) return false;
    return host.ModuleStart() == TornikHost::Start::Ok;
}

bool Rig::Load(const Program& program)
{
    // Recorded before anything can fail, so the directory is removed even when a step returns
    // false; the steps stop at the first false.
    dirs.push_back(program.dir);
    return program.ok && BringUp() && host.Halt() && host.ProgramDevice(program.image) &&
           host.Reset(kPcMask);
}

uint8_t Rig::Status()
{
    const auto s = host.Status();
    EXPECT_TRUE(s.has_value());
    return s.value_or(0);
}

std::vector<uint8_t> Rig::Capture()
{
    const auto state = host.Capture(kCaptureBytes);
    EXPECT_TRUE(state.has_value());
    // On failure the caller still gets kCaptureBytes zero bytes, so indexing into the capture
    // stays in range.
    return state.value_or(std::vector<uint8_t>(kCaptureBytes, 0));
}

}  // namespace tktest
