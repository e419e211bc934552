/*
 * Implements the inert drivers: the DEMO one steps and uploads only into the shared data memory
 * image, and MissingDriver turns a start-up with hardware on into a switch to DEMO.
 */
#include "core/hw/DemoDriver.h"

#include "core/hw/EquipmentTexts.h"

#include <algorithm>

namespace zepa {

std::string DemoDriver::ConnectionCheck()
{
    return std::string(eqtexts::kConnectionCheck) + eqtexts::kConnectionDemo;
}

void DemoDriver::SingleStep()
{
    // The PC wraps at the program top: with programTop 0x3FF, PC 0x3FF steps to 0.
    ctx_.data.SetPc(static_cast<uint16_t>((ctx_.data.Pc() + 1) & ctx_.ProgramMask()));
}

int DemoDriver::Upload()
{
    if (ctx_.processor.eepromTop != 0) {
        // An eepromTop of 0 means no EEPROM; otherwise eepromTop + 1 bytes are copied, but never
        // more than the image holds.
        const std::size_t bytes = std::min<std::size_t>(ctx_.processor.eepromTop + 1u, ctx_.image.eeprom.size());
        for (std::size_t n = 0; n < bytes; ++n) ctx_.data.Set(DataAddress::Eeprom + n, ctx_.image.eeprom[n]);
    }
    return UploadResult::Ok;
}

std::string NoEquipmentDriver::ConnectionCheck() { return eqtexts::kNoSuchEquipment; }

std::string MissingDriver::ConnectionCheck()
{
    std::string text = eqtexts::kConnectionCheck;
    // With hardware already off, only the demo verdict is reported and no switch is made.
    if (!ctx_.HardwareEnabled()) return text + eqtexts::kConnectionDemo;
    ctx_.portSelection = PortSelection::None;
    text += eqtexts::kDriverNotAvailable;
    ctx_.demo.SwitchToDemo(text, text);
    return text;
}

}  // namespace zepa
