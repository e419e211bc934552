#pragma once
// What the equipment operations do while no hardware is in use (DEMO mode, or after a failure): the
// program counter held in the data memory image moves, everything else does nothing.

#include "core/hw/EquipmentContext.h"
#include "core/hw/EquipmentDriver.h"

namespace zepa {

class DemoDriver final : public EquipmentDriver {
public:
    explicit DemoDriver(EquipmentContext& context) : ctx_(context) {}

    std::string ConnectionCheck() override;
    void Reset() override { ctx_.data.SetPc(0); }
    void SingleStep() override;
    uint16_t ReadPc() override { return ctx_.data.Pc(); }
    // The program's EEPROM bytes go into the data memory image, where the EEPROM window shows them.
    int Upload() override;

private:
    EquipmentContext& ctx_;
};

// The kinds that have names only (XICD-VX on VX Alpha or VX Beta): no driver, every operation does
// nothing, the FPGA counts as configured.
class NoEquipmentDriver final : public EquipmentDriver {
public:
    std::string ConnectionCheck() override;
};

// Equipment whose driver this build does not have yet (VXUSB, XICD-TK): it behaves as equipment that
// does not answer, so start-up ends in DEMO with a message saying why.
class MissingDriver final : public EquipmentDriver {
public:
    explicit MissingDriver(EquipmentContext& context) : ctx_(context) {}
    std::string ConnectionCheck() override;

private:
    EquipmentContext& ctx_;
};

}  // namespace zepa
