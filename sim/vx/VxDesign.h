#pragma once
// The FPGA designs of the simulated VX emulators and the configuration data that carries them.
//
// One design per group of processors, one HWX file per design: an identification text ended by the
// byte 0x7F, then exactly ConfigBytes(model) configuration bytes. The configuration bytes are our
// own format: a header naming model and design, a filler standing in for the bit stream, and a
// CRC-32 over all of it, so that the box can refuse data that was cut, reordered or bit-swapped.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zepa::sim {

enum class VxModel : uint8_t { Alpha, Beta };

constexpr uint32_t kAlphaConfigBytes = 69900;
constexpr uint32_t kBetaConfigBytes = 166980;
constexpr uint8_t kHwxIdEnd = 0x7F;

constexpr uint32_t ConfigBytes(VxModel model)
{
    return model == VxModel::Alpha ? kAlphaConfigBytes : kBetaConfigBytes;
}

struct VxDesign {
    VxModel model = VxModel::Beta;
    char group = 'A';                 // processor group 'A'..'G' of the equipment layer
    uint8_t code = 0;                 // design number carried in the configuration header, 1..
    const char* fileName = "";        // name in the Hardware directory
    const char* title = "";           // identification text of the HWX file
    std::span<const int> processors;  // ProcessorIndex values the design emulates, table order
};

// Every design of both models.
std::span<const VxDesign> VxDesigns();

// The design of `model` for a processor group, nullptr when the model has none.
const VxDesign* FindVxDesign(VxModel model, char group);

// The configuration bytes of a design, exactly ConfigBytes(design.model) of them.
std::vector<uint8_t> MakeVxConfiguration(const VxDesign& design);

// The whole HWX file: identification text, 0x7F, configuration bytes.
std::vector<uint8_t> MakeHwxFile(const VxDesign& design);

// The design a complete configuration stream loads into a box of `model`; nullptr when the data is
// not a valid configuration for that model (wrong length, header, model or checksum).
const VxDesign* CheckVxConfiguration(VxModel model, std::span<const uint8_t> data);

uint32_t Crc32(std::span<const uint8_t> data);

}  // namespace zepa::sim
