/*
 * Holds the kit register and re-drives the target socket's pins after every register write or
 * switch change. DataLine picks the kit's own data first, then the target's output, then the
 * pull-up.
 */
#include "sim/vx/ProgrammingKit.h"

namespace zepa::sim {

void ProgrammingKit::Write(uint8_t value)
{
    reg_ = value & KitLine::Mask;
    Drive();
}

void ProgrammingKit::SetBoardAtEmulator(bool atEmulator)
{
    boardAtEmulator_ = atEmulator;
    Drive();
}

void ProgrammingKit::Drive()
{
    // With the kit out of use or the board stand-alone, all pins go low, which resets the target's
    // programming interface.
    if (!InUse() || !boardAtEmulator_) {
        target_.SetPins(false, false, false, false);
        return;
    }
    const bool driverOn = reg_ & KitLine::DataDriver;
    // An undriven data line is pulled up.
    const bool data = driverOn ? (reg_ & KitLine::Data) != 0 : true;
    target_.SetPins(reg_ & KitLine::Supply, reg_ & KitLine::Vpp, reg_ & KitLine::Clock, data);
}

bool ProgrammingKit::DataLine() const
{
    if (!InUse()) return false;
    if (reg_ & KitLine::DataDriver) return reg_ & KitLine::Data;
    bool level = true;
    if (boardAtEmulator_ && target_.Drives(level)) return level;
    return true;
}

}  // namespace zepa::sim
