#pragma once
// The driver of the VX Alpha and VX Beta emulators on the parallel port: the presence loop-back check,
// the FPGA program line and configuration bytes, and the VX operations over the port's bit-serial
// frames. Without hardware (DEMO) every step answers as the DEMO mode expects.

#include "core/hw/EquipmentContext.h"
#include "core/hw/VxEmulatorDriver.h"
#include "core/hw/VxLptWire.h"

#include <cstdint>
#include <string>

namespace zepa {

// How the cable loops the presence test back: data bit 4, data bit 5, or not found.
enum class VxCableVariant : uint8_t { Unknown = 0, Bit4 = 1, Bit5 = 2 };

class HwVxLpt final : public VxEmulatorDriver {
public:
    // Waits of the presence probes and of the FPGA program line.
    static constexpr uint32_t kProbeDelayMs = 1;
    static constexpr uint32_t kProgramLineDelayMs = 20;

    explicit HwVxLpt(EquipmentContext& context) : VxEmulatorDriver(context, lptWire_), lptWire_(context) {}

    std::string ConnectionCheck() override;
    std::optional<int> FpgaInit() override;
    void ConfigByte(uint8_t byte) override;
    void ConfigEnd() override;
    void ConfigRecovery() override;

    VxCableVariant CableVariant() const { return cable_; }

private:
    // Writes `data`, waits, and tells whether the loop-back input reads 1.
    bool Probe(uint8_t data);

    VxLptWire lptWire_;
    VxCableVariant cable_ = VxCableVariant::Unknown;
};

}  // namespace zepa
