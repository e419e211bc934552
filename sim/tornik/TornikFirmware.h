#pragma once
// The TORNIK programmer's firmware above the bit-level link: the command bytes, the identification,
// the FPGA (initialisation, configuration stream, status) and the forwarding of the module commands
// to the XICD-TK design once it runs.
//
// Each exchange returns the reply the previous bytes prepared: the idle reply 0xC0 when nothing is
// pending, the data of a read command on the exchange after it, the three identification bytes
// after command 1.

#include "sim/tornik/XicdTkModule.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace zepa::sim {

class TornikFirmware {
public:
    explicit TornikFirmware(XicdTkModule& module) : module_(module) {}

    // The byte of a finished exchange; returns the reply of the next exchange.
    uint8_t Receive(uint8_t byte);
    // The link was reset: command mode, nothing pending (a configuration stream is abandoned).
    void LinkReset();

    // Whether the XICD-TK module is plugged into the programmer.
    void SetModulePlugged(bool plugged) { modulePlugged_ = plugged; }
    bool ModulePlugged() const { return modulePlugged_; }

    uint8_t FpgaStatus() const;
    bool FpgaConfigured() const { return fpgaDone_; }

    // Whether module commands reach a running design with the module behind it.
    bool ModuleReachable() const { return fpgaDone_ && modulePlugged_; }

private:
    enum class Mode : uint8_t { Command, Argument, Stream, StreamEnd };

    void Command(uint8_t byte);
    void FpgaInit();
    void FpgaByte(uint8_t byte);

    XicdTkModule& module_;
    bool modulePlugged_ = true;
    Mode mode_ = Mode::Command;
    uint8_t pendingCommand_ = 0;
    uint32_t streamCount_ = 0;
    std::deque<uint8_t> replies_;

    // The FPGA: cleared at power-up, ready for data while INIT is high and DONE low.
    bool fpgaInit_ = true;
    bool fpgaDone_ = false;
    std::vector<uint8_t> received_;
};

}  // namespace zepa::sim
