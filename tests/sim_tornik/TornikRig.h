#pragma once
// A simulated machine for the tests: fake clock, a virtual parallel port with the TORNIK on it, the
// PC side of the link, and 16F877 test programs assembled with gpasm and merged with the shipped
// debug executive.

#include "TornikHost.h"

#include "core/platform/Clock.h"
#include "sim/lpt/VirtualLptBus.h"
#include "sim/tornik/TornikProgrammer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tktest {

constexpr uint16_t kBase = 0x3BC;
constexpr std::size_t kProgramWords = 8192;
constexpr std::size_t kEepromBytes = 256;
constexpr uint16_t kExecutiveBase = 0x1F00;
constexpr uint16_t kPcMask = 0x1FFF;
// Capture: PC high, PC low, W, 512 registers, 256 EEPROM bytes.
constexpr std::size_t kCaptureBytes = 3 + 512 + 256;

std::vector<uint8_t> ReadFileBytes(const std::string& path);
std::string ShippedHwx();

struct Program {
    bool ok = false;
    std::string log;
    DeviceImage image;                       // user code, ICD code, EEPROM, configuration area
    std::map<std::string, uint16_t> labels;  // from the listing's symbol table
    std::string dir;                         // gpasm's files (prog.asm, .hex, .cod), removed by the rig
    uint16_t Label(const std::string& name) const;
};

// Assembles a 16F877 program body (the header with the include file and `config` is added), merges
// Hardware/ICD16F877.HEX into the top 256 words and fills the configuration area for debugging:
// debug vector 0x2F00 and the configuration word from the source.
Program AssembleForIcd(const std::string& body, const std::string& config =
                           "_CP_OFF & _DEBUG_ON & _WDT_OFF & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_OFF");

struct Rig {
    explicit Rig(zepa::sim::TornikOptions options = {});
    ~Rig();

    // Link reset, identification, FPGA initialisation and configuration, module start.
    bool BringUp();
    // Brings the unit up, programs `program` and resets the target, which then halts at 0.
    bool Load(const Program& program);
    // Status byte, asserting the exchange worked.
    uint8_t Status();
    std::vector<uint8_t> Capture();

    zepa::FakeClock clock;
    zepa::sim::VirtualLptBus bus;
    std::unique_ptr<zepa::sim::TornikProgrammer> tornik;
    TornikHost host;
    std::vector<std::string> dirs;
};

}  // namespace tktest
