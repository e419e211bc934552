/*
 * Emulates the FPGA's configuration port. DataWritten erases it while the program line is set,
 * then builds configuration bytes from rising clock edges until ConfigBytes(model_) have arrived
 * and passes them to CheckVxConfiguration. PowerUp and the program line both go through Erase, and
 * only a successful check advances generation_.
 */
#include "sim/vx/VxFpga.h"

namespace zepa::sim {

namespace {
constexpr uint8_t kConfigData = 0x01;
constexpr uint8_t kConfigClock = 0x02;
}  // namespace

void VxFpga::PowerUp()
{
    lines_ = 0;
    Erase();
    state_ = VxFpgaState::Loading;
}

void VxFpga::Erase()
{
    design_ = nullptr;
    current_ = 0;
    bitsInByte_ = 0;
    bytes_ = 0;
    received_.clear();
}

bool VxFpga::DataWritten(uint8_t data)
{
    const uint8_t old = lines_;
    lines_ = data;

    if (data & kProgramLine) {
        if (state_ != VxFpgaState::Erasing) {
            Erase();
            state_ = VxFpgaState::Erasing;
        }
        return false;
    }
    // The first write with the program line released ends the erase without clocking in a bit.
    if (state_ == VxFpgaState::Erasing) {
        state_ = VxFpgaState::Loading;
        return false;
    }
    if (state_ == VxFpgaState::Configured) return true;
    if (state_ != VxFpgaState::Loading) return false;

    if ((data & kConfigClock) && !(old & kConfigClock)) {
        // Bits fill from bit 0 upward: data bits 1, 0, 1 give 0x05 after three edges.
        current_ = uint8_t(current_ | ((data & kConfigData) << bitsInByte_));
        if (++bitsInByte_ == 8) {
            ++bytes_;
            received_.push_back(current_);
            current_ = 0;
            bitsInByte_ = 0;
            if (received_.size() == ConfigBytes(model_)) {
                design_ = CheckVxConfiguration(model_, received_);
                state_ = design_ ? VxFpgaState::Configured : VxFpgaState::Failed;
                received_.clear();
                received_.shrink_to_fit();
                if (design_) ++generation_;
            }
        }
    }
    return false;
}

}  // namespace zepa::sim
