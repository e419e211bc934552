/*
 * Supplies the one non-trivial default: the text after "FPGA initialization: " for each
 * FpgaInitResult, with the internal-error text for any code outside them.
 */
#include "core/hw/EquipmentDriver.h"

#include "core/hw/EquipmentTexts.h"

namespace zepa {

std::string EquipmentDriver::FpgaInitText(int result) const
{
    switch (result) {
    case FpgaInitResult::Ok: return eqtexts::kFpgaInitOk;
    case FpgaInitResult::Demo: return eqtexts::kFpgaInitDemo;
    case FpgaInitResult::ProgramLow: return eqtexts::kFpgaInitProgLow;
    case FpgaInitResult::ProgramHigh: return eqtexts::kFpgaInitProgHigh;
    default: return eqtexts::kFpgaInitInternal;
    }
}

}  // namespace zepa
