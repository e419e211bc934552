#include "core/hw/HwVxLpt.h"

#include "core/hw/EquipmentTexts.h"


namespace zepa {

namespace {

constexpr int kBitsPerByte = 8;

}  // namespace

bool HwVxLpt::Probe(uint8_t data)
{
    lptWire_.Out(data);
    ctx_.clock.Sleep(kProbeDelayMs);
    return (lptWire_.In() & VxLptLine::StatusLoop) != 0;
}

std::string HwVxLpt::ConnectionCheck()
{
    std::string text = eqtexts::kConnectionCheck;
    if (!ctx_.HardwareEnabled()) return text + eqtexts::kConnectionDemo;

    const uint8_t original = lptWire_.DataRegister();
    const bool set4 = Probe(original | VxLptLine::LoopBit4);
    const bool clear4 = !Probe(original & ~VxLptLine::LoopBit4);
    const bool set5 = Probe(original | VxLptLine::LoopBit5);
    const bool clear5 = !Probe(original & ~VxLptLine::LoopBit5);
    lptWire_.Out(original);

    cable_ = VxCableVariant::Unknown;
    if (set4 && clear4) cable_ = VxCableVariant::Bit4;
    if (set5 && clear5) cable_ = VxCableVariant::Bit5;

    const bool absent = (!clear4 && !clear5) || (!set4 && !set5);
    if (absent) {
        ctx_.portSelection = PortSelection::None;
        text += eqtexts::kEquipmentNotFound;
        ctx_.demo.SwitchToDemo(text, text);
        return text;
    }
    // A fresh start of the equipment starts the frame link afresh too.
    lptWire_.RestartLink();
    return text + eqtexts::kConnectionOk;
}

std::optional<int> HwVxLpt::FpgaInit()
{
    if (!ctx_.HardwareEnabled()) return FpgaInitResult::Demo;
    lptWire_.Out(VxLptLine::Program);
    ctx_.clock.Sleep(kProgramLineDelayMs);
    if (lptWire_.SerialBit()) {
        ctx_.portSelection = PortSelection::None;
        ctx_.demo.SwitchToDemo(eqtexts::kFpgaProgLowFailed, "");
        return FpgaInitResult::ProgramLow;
    }
    lptWire_.Out(0);
    ctx_.clock.Sleep(kProgramLineDelayMs);
    if (!lptWire_.SerialBit()) {
        ctx_.demo.SwitchToDemo(eqtexts::kFpgaProgHighFailed, "");
        return FpgaInitResult::ProgramHigh;
    }
    return FpgaInitResult::Ok;
}

void HwVxLpt::ConfigByte(uint8_t byte)
{
    // Each bit is the data level, then the same with the configuration clock high. Through the driver
    // the writes travel in batch requests of several bytes, not one call per write.
    for (int bit = 0; bit < kBitsPerByte; ++bit) {
        const auto level = static_cast<uint8_t>((byte >> bit) & VxLptLine::Data);
        lptWire_.Queue(level);
        lptWire_.Queue(level | VxLptLine::Strobe);
    }
}

void HwVxLpt::ConfigEnd() { lptWire_.Out(0); }

void HwVxLpt::ConfigRecovery() { lptWire_.Out(VxLptLine::Program); }

}  // namespace zepa
