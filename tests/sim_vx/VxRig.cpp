/*
 * Brings a simulated VX box up from a shipped HWX file. The Beta design is picked by the
 * processors it lists, and the file is split into an identification text and a configuration
 * stream. After FPGA initialisation the stream is clocked in one byte at a time, and only then are
 * the processor options loaded.
 */
#include "VxRig.h"

#include "sim/vx/VxDesign.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vxtest {

using namespace zepa::sim;

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty vector, because the stream fails at once and the iterator
    // range is empty.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string HwxPath(const std::string& name) { return std::string(ZEPA_APP_DIR) + "Hardware/" + name; }

std::string BetaHwxFor(int processor)
{
    for (const VxDesign& d : VxDesigns()) {
        if (d.model == VxModel::Beta &&
            std::find(d.processors.begin(), d.processors.end(), processor) != d.processors.end())
            return d.fileName;
    }
    return "";
}

// This relies on the header declaring clock and ports before alpha and beta, so both wires get a
// built port and the shared clock.
VxRig::VxRig(VxBoxOptions options)
    : ports(MakeSimulatedParallelPorts(clock, options)),
      alpha(ports->Port(), kSimulatedAlphaBase, clock),
      beta(ports->Port(), kSimulatedBetaBase, clock)
{
}

std::string VxRig::Configure(VxHostWire& wire, const std::string& hwxName)
{
    std::string id;
    std::vector<uint8_t> config;
    if (!VxHostWire::SplitHwx(ReadFileBytes(HwxPath(hwxName)), id, config)) return "";
    if (wire.FpgaInit() != 0) return "";
    for (uint8_t b : config) {
        if (!wire.ConfigureByte(b)) return "";
    }
    wire.ConfigureEnd();
    return wire.FpgaConfigured() ? id : "";
}

bool VxRig::BringUpBeta(int processor, VxHostWire::Options options)
{
    if (Configure(beta, BetaHwxFor(processor)).empty()) return false;
    // The argument overrides any processor set in the caller's options.
    options.processor = processor;
    beta.ApplyRegisters28And29(options);
    beta.ApplyOptionWrites(options);
    // A design may fall back to its first processor for one it lacks, so this checks what the
    // emulation actually took.
    return ports->Beta().Emulation().Processor() == processor;
}

}  // namespace vxtest
