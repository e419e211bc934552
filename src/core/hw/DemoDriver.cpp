#include "core/hw/DemoDriver.h"

#include "core/hw/EquipmentTexts.h"

namespace zepa {

std::string DemoDriver::ConnectionCheck()
{
    return std::string(eqtexts::kConnectionCheck) + eqtexts::kConnectionDemo;
}

void DemoDriver::SingleStep()
{
    ctx_.data.SetPc(static_cast<uint16_t>((ctx_.data.Pc() + 1) & ctx_.ProgramMask()));
}

std::string NoEquipmentDriver::ConnectionCheck() { return eqtexts::kNoSuchEquipment; }

std::string MissingDriver::ConnectionCheck()
{
    std::string text = eqtexts::kConnectionCheck;
    if (!ctx_.HardwareEnabled()) return text + eqtexts::kConnectionDemo;
    ctx_.portSelection = PortSelection::None;
    text += eqtexts::kDriverNotAvailable;
    ctx_.demo.SwitchToDemo(text, text);
    return text;
}

}  // namespace zepa
