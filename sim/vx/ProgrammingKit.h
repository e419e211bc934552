#pragma once
// The programming-kit port of the VX box (control register 27) and the training board behind it.
//
// Register 27: bit 0 serial data out, bit 1 data driver enabled, bit 2 serial clock, bit 3
// programming voltage on -MCLR, bit 4 target supply, bit 5 programming kit in use. The data line
// reads back as status register 0 bit 6: the kit's own data while its driver is on, else what the
// target drives, else the pull-up. The board's switch connects the target socket to the kit only in
// the emulator ("VX ALPHA") position.

#include "sim/vx/ProgrammingKitTarget.h"

#include <cstdint>

namespace zepa::sim {

namespace KitLine {
constexpr uint8_t Data = 0x01;
constexpr uint8_t DataDriver = 0x02;
constexpr uint8_t Clock = 0x04;
constexpr uint8_t Vpp = 0x08;
constexpr uint8_t Supply = 0x10;
constexpr uint8_t InUse = 0x20;
constexpr uint8_t Mask = 0x3F;
}  // namespace KitLine

class ProgrammingKit {
public:
    void Write(uint8_t value);
    uint8_t Register() const { return reg_; }
    bool InUse() const { return reg_ & KitLine::InUse; }

    // Status register 0 bit 6.
    bool DataLine() const;

    // Board switch: true in the emulator position, where the socket hangs on the kit.
    void SetBoardAtEmulator(bool atEmulator);
    bool BoardAtEmulator() const { return boardAtEmulator_; }

    ProgrammingKitTarget& Target() { return target_; }
    const ProgrammingKitTarget& Target() const { return target_; }

private:
    void Drive();

    uint8_t reg_ = 0;
    bool boardAtEmulator_ = true;
    ProgrammingKitTarget target_;
};

}  // namespace zepa::sim
