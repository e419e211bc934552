/*
 * Builds and checks the configuration streams of the simulated VX designs. A fixed table ties each
 * model and processor group to a design number, HWX file name, title and processor list, and both
 * FindVxDesign and CheckVxConfiguration scan it in order. MakeVxConfiguration writes an 8-byte
 * header, a filler that differs per design, and a trailing CRC-32. CheckVxConfiguration reads that
 * same layout back, so a change to one must be made in the other.
 */
#include "sim/vx/VxDesign.h"

#include "core/device/ProcessorIndexes.h"

#include <array>
#include <cstring>

namespace zepa::sim {

namespace {

// Configuration header: magic, format version, model letter, design number.
constexpr char kMagic[4] = {'Z', 'V', 'X', 'C'};
constexpr uint8_t kFormat = 1;
// Header layout: bytes 0-3 magic, 4 format, 5 model letter, 6 design code, 7 group letter. An
// Alpha stream of 69900 bytes therefore leaves 69888 filler bytes between the header and the CRC.
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kCrcBytes = 4;

using namespace zepa::Proc;

// Processor groups, as the equipment layer chooses HWX files by them.
constexpr int kGroupA[] = {PIC16F84, PIC16F84A, PIC16C710, PIC16C711};
constexpr int kGroupB[] = {PIC12C508A, PIC12CE518, PIC12C509A, PIC12CE519};
constexpr int kGroupC[] = {PIC16C54C, PIC16C56A, PIC16C58B};
constexpr int kGroupD[] = {PIC16C554, PIC16C558,  PIC16C620A, PIC16C621A, PIC16C622A, PIC16F627,
                           PIC16F628, PIC16C712, PIC16C715,  PIC16C716};
constexpr int kGroupE[] = {PIC12F629, PIC12F675};
constexpr int kGroupF[] = {PIC16F630, PIC16F676};
constexpr int kGroupG[] = {PIC10F200, PIC10F202, PIC10F204, PIC10F206};

constexpr VxModel A = VxModel::Alpha;
constexpr VxModel B = VxModel::Beta;

// Alpha has designs only for groups A to C, so a lookup for Alpha with any other group returns
// nullptr.
const std::array<VxDesign, 10> kDesigns = {{
    {A, 'A', 1, "Alpha_16F84A.HWX", "VX Alpha simulated FPGA design 16F84A (14-bit core, PIC16F84/84A)", kGroupA},
    {A, 'B', 2, "Alpha_12C5xx.HWX", "VX Alpha simulated FPGA design 12C5xx (12-bit core, PIC12C508A/509A)", kGroupB},
    {A, 'C', 3, "Alpha_16C5x.HWX", "VX Alpha simulated FPGA design 16C5x (12-bit core, PIC16C54C/56A)", kGroupC},
    {B, 'A', 1, "Beta_A14b-0C.HWX", "VX Beta simulated FPGA design A14b-0C (14-bit core, PIC16F84/16C71x)", kGroupA},
    {B, 'B', 2, "Beta_12C5xx.HWX", "VX Beta simulated FPGA design 12C5xx (12-bit core, PIC12C5xx)", kGroupB},
    {B, 'C', 3, "Beta_16C5x.HWX", "VX Beta simulated FPGA design 16C5x (12-bit core, PIC16C5x)", kGroupC},
    {B, 'D', 4, "Beta_A14b-20.HWX", "VX Beta simulated FPGA design A14b-20 (14-bit core, PIC16C55x/62x/71x, 16F627/628)", kGroupD},
    {B, 'E', 5, "Beta_12F6xx.HWX", "VX Beta simulated FPGA design 12F6xx (14-bit core, PIC12F629/675)", kGroupE},
    {B, 'F', 6, "Beta_16F6xx.HWX", "VX Beta simulated FPGA design 16F6xx (14-bit core, PIC16F630/676)", kGroupF},
    {B, 'G', 7, "Beta_10F2xx.HWX", "VX Beta simulated FPGA design 10F2xx (12-bit core, PIC10F200-206)", kGroupG},
}};

uint8_t ModelLetter(VxModel model) { return model == VxModel::Alpha ? 'A' : 'B'; }

}  // namespace

std::span<const VxDesign> VxDesigns() { return kDesigns; }

const VxDesign* FindVxDesign(VxModel model, char group)
{
    for (const VxDesign& d : kDesigns) {
        if (d.model == model && d.group == group) return &d;
    }
    return nullptr;
}

uint32_t Crc32(std::span<const uint8_t> data)
{
    // Starts from all ones and inverts at the end, so an empty span gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        // Bitwise, least significant bit first. 0u - (crc & 1u) is all ones when the low bit is
        // set and zero otherwise, so the polynomial is XORed in only when a one was shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> MakeVxConfiguration(const VxDesign& design)
{
    std::vector<uint8_t> data(ConfigBytes(design.model));
    std::memcpy(data.data(), kMagic, sizeof kMagic);
    data[4] = kFormat;
    data[5] = ModelLetter(design.model);
    data[6] = design.code;
    data[7] = uint8_t(design.group);

    // The filler only has to look like a bit stream and differ between designs.
    uint32_t x = 0x9E3779B9u ^ (uint32_t(data[5]) << 16) ^ (uint32_t(design.code) << 8) ^ uint32_t(design.group);
    // Xorshift steps fill bytes 8 up to the CRC. The letter, code and group only reach bits 0-23
    // of the seed, so its top byte comes from the constant alone and is never zero. A nonzero
    // state never turns into zero under these steps.
    for (std::size_t i = kHeaderBytes; i < data.size() - kCrcBytes; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = uint8_t(x >> 11);
    }

    const uint32_t crc = Crc32(std::span(data).first(data.size() - kCrcBytes));
    // The CRC is stored low byte first, so 0x11223344 is written as 44 33 22 11; the check
    // reassembles it in the same order.
    for (std::size_t i = 0; i < kCrcBytes; ++i) data[data.size() - kCrcBytes + i] = uint8_t(crc >> (8 * i));
    return data;
}

std::vector<uint8_t> MakeHwxFile(const VxDesign& design)
{
    const std::string title = design.title;
    std::vector<uint8_t> file(title.begin(), title.end());
    // The 0x7F byte ends the identification text, and the configuration bytes follow it directly.
    file.push_back(kHwxIdEnd);
    const std::vector<uint8_t> config = MakeVxConfiguration(design);
    file.insert(file.end(), config.begin(), config.end());
    return file;
}

const VxDesign* CheckVxConfiguration(VxModel model, std::span<const uint8_t> data)
{
    // The length is checked first, so the fixed header and CRC offsets used below are always
    // inside the data.
    if (data.size() != ConfigBytes(model)) return nullptr;
    if (std::memcmp(data.data(), kMagic, sizeof kMagic) != 0 || data[4] != kFormat || data[5] != ModelLetter(model))
        return nullptr;
    uint32_t stored = 0;
    for (std::size_t i = 0; i < kCrcBytes; ++i) stored |= uint32_t(data[data.size() - kCrcBytes + i]) << (8 * i);
    if (Crc32(data.first(data.size() - kCrcBytes)) != stored) return nullptr;
    // Only the code and group bytes select the design; the title and file name are not part of the
    // stream.
    for (const VxDesign& d : kDesigns) {
        if (d.model == model && d.code == data[6] && d.group == char(data[7])) return &d;
    }
    return nullptr;
}

}  // namespace zepa::sim
