#pragma once
// The configuration side of the VX box's FPGA. Data line bit 3 is the program line: while it is set
// the FPGA is erased and the serial data line (status bit 5) is held low. Once released, the FPGA
// takes configuration bits on data bit 0 at each rising edge of data bit 1, least significant bit of
// each byte first, and reports ready on status bit 5. After exactly ConfigBytes(model) bytes it
// checks them; a valid design starts running, anything else leaves the line low until the program
// line is pulsed again.

#include "sim/vx/VxDesign.h"

#include <cstdint>
#include <vector>

namespace zepa::sim {

enum class VxFpgaState : uint8_t {
    Loading,     // erased, waiting for configuration data (also the power-up state)
    Erasing,     // program line held
    Configured,  // a design runs
    Failed,      // the data received was not a valid design for this box
};

class VxFpga {
public:
    explicit VxFpga(VxModel model) : model_(model) {}

    static constexpr uint8_t kProgramLine = 0x08;

    // Power cycle: the configuration is lost.
    void PowerUp();

    // Every level change of the data lines. True when the data lines belong to the running design
    // (configured and the program line not set); false while they configure the FPGA.
    bool DataWritten(uint8_t data);

    VxFpgaState State() const { return state_; }
    bool Configured() const { return state_ == VxFpgaState::Configured; }
    const VxDesign* Design() const { return design_; }
    VxModel Model() const { return model_; }

    // Status bit 5 while no design runs: low while erasing or after a failed configuration.
    bool InitLine() const { return state_ == VxFpgaState::Loading; }

    // Bytes taken since the last erase (counts on past the expected number).
    uint32_t BytesReceived() const { return bytes_; }

    // Increments with each successful configuration, so the box can tell a fresh design.
    uint32_t Generation() const { return generation_; }

private:
    void Erase();

    VxModel model_;
    VxFpgaState state_ = VxFpgaState::Loading;
    const VxDesign* design_ = nullptr;
    uint8_t lines_ = 0;
    uint8_t current_ = 0;
    int bitsInByte_ = 0;
    uint32_t bytes_ = 0;
    std::vector<uint8_t> received_;
    uint32_t generation_ = 0;
};

}  // namespace zepa::sim
