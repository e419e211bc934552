/*
 * Helpers and bring-up for the simulated VXUSB rig: BetaHwxFor splits a shipped Beta HWX design
 * file into identification text and configuration bytes, AssembleProgram turns gpasm output into a
 * word array, and VxUsbRig opens a unit and brings it up. BringUp runs connect, FPGA
 * initialisation, configuration with BetaHwxFor's bytes and processor selection in that order, and
 * stops with false at the first step that fails, so a true result means the emulation reports the
 * requested processor.
 */
#include "VxUsbRig.h"

#include "sim/vx/VxDesign.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace vxusbtest {

using namespace zepa::sim;

// Takes the first Beta design that lists the processor; an empty image (no config) tells the
// caller there is no usable design.
HwxImage BetaHwxFor(int processor)
{
    HwxImage image;
    for (const VxDesign& d : VxDesigns()) {
        if (d.model != VxModel::Beta ||
            std::find(d.processors.begin(), d.processors.end(), processor) == d.processors.end())
            continue;
        std::ifstream in(std::string(ZEPA_APP_DIR) + "Hardware/" + d.fileName, std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), {}};
        // The identification text runs up to the first kHwxIdEnd byte and the configuration is
        // everything after it; a file without that byte (or one that failed to open and read as
        // empty) gives an empty image.
        const auto end = std::find(file.begin(), file.end(), kHwxIdEnd);
        if (end == file.end()) return image;
        image.id.assign(file.begin(), end);
        image.config.assign(end + 1, file.end());
        return image;
    }
    return image;
}

std::vector<uint16_t> AssembleProgram(const std::string& gpasmProcessor, const std::string& body,
                                      std::size_t words, std::string* log)
{
    std::random_device rd;
    // A random suffix keeps concurrent or repeated runs from sharing a work directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_sim_vxusb_" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "t.asm");
        // The body is wrapped with the processor's include file and an end directive, so callers
        // pass only the instructions.
        out << "    #include <p" << gpasmProcessor << ".inc>\n" << body << "\n    end\n";
    }
    const std::string cmd = "cd " + dir.string() + " && gpasm -p " + gpasmProcessor + " -o t.hex t.asm > t.log 2>&1";
    std::vector<uint16_t> program;
    const bool assembled = std::system(cmd.c_str()) == 0;
    std::ifstream hex(dir / "t.hex");
    if (assembled && hex) {
        // Every word starts blank, so addresses the hex file never writes stay 0x3FFF.
        program.assign(words, 0x3FFF);
        uint32_t upper = 0;
        std::string line;
        // Reads n hex digits at a column of the current Intel HEX record.
        auto field = [&line](std::size_t at, std::size_t n) { return uint32_t(std::stoul(line.substr(at, n), nullptr, 16)); };
        while (std::getline(hex, line)) {
            // Lines shorter than the fixed record header or not starting with ':' are skipped.
            if (line.size() < 11 || line[0] != ':') continue;
            const uint32_t count = field(1, 2), offset = field(3, 4), type = field(7, 2);
            // An extended linear address record supplies the upper 16 address bits for the data
            // records that follow.
            if (type == 4) upper = field(9, 4) << 16;
            if (type != 0) continue;
            // Hex addresses are byte addresses and words are little-endian pairs: bytes 0x28 0x05
            // at offset 0x0008 become word 4 = 0x0528; an odd last byte is dropped and words past
            // `words` are ignored.
            for (uint32_t i = 0; i + 1 < count; i += 2) {
                const uint32_t address = (upper + offset + i) / 2;
                if (address < words) program[address] = uint16_t(field(9 + 2 * i, 2) | (field(11 + 2 * i, 2) << 8));
            }
        }
    } else if (log) {
        // On failure only gpasm's combined output is handed back, and the result stays empty.
        std::ifstream in(dir / "t.log");
        std::stringstream ss;
        ss << in.rdbuf();
        *log = ss.str();
    }
    // The directory is removed on every path, success or not.
    std::filesystem::remove_all(dir);
    return program;
}

VxUsbRig::VxUsbRig(const std::vector<std::string>& serials) : host(SimFtd2xxFunctions(), clock)
{
    for (const std::string& s : serials) usb.AddUnit(s);
    // The binding is pointed at the simulated D2XX entry points, so its device searches see the
    // units added above.
    binding.BindEntryPoints(SimFtd2xxEntryPoints());
}

bool VxUsbRig::OpenUnit(const std::string& pattern)
{
    std::vector<int32_t> matches;
    int index = -1;
    binding.FindDevices(kVendor, kProduct, pattern, matches, &index);
    // FindDevices leaves index negative unless the pattern picks out a unit; only then is it
    // opened.
    return index >= 0 && host.Open(index);
}

bool VxUsbRig::BringUp(int processor)
{
    if (!host.IsOpen() && !OpenUnit()) return false;
    const auto id = host.Connect();
    // The connection must identify a VXUSB carrying a Beta board before the FPGA is touched.
    if (!id || !VxUsbHost::IsVxUsbWithBeta(*id)) return false;
    // Only an initialisation result of exactly 0 goes on; an empty optional or any other code
    // fails.
    if (host.FpgaInit() != std::optional<uint8_t>(0)) return false;
    const HwxImage hwx = BetaHwxFor(processor);
    if (hwx.config.empty()) return false;
    host.Configure(hwx.config);
    if (!host.FpgaConfigured()) return false;
    host.SelectProcessor(processor);
    // Success is judged from the simulated box, confirming the selection reached the emulation.
    return Box().Emulation().Processor() == processor;
}

}  // namespace vxusbtest
