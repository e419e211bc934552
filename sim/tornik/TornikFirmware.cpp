#include "sim/tornik/TornikFirmware.h"

#include "sim/tornik/TornikDesign.h"
#include "sim/tornik/TornikProtocol.h"

namespace zepa::sim {

namespace C = TornikCommand;

namespace {

// What the PC reads from module inputs that nothing drives.
constexpr uint8_t kOpenInputs = 0xFF;

}  // namespace

void TornikFirmware::LinkReset()
{
    mode_ = Mode::Command;
    replies_.clear();
}

uint8_t TornikFirmware::FpgaStatus() const
{
    return uint8_t((fpgaInit_ ? TornikFpga::Init : 0) | (fpgaDone_ ? TornikFpga::Done : 0));
}

uint8_t TornikFirmware::Receive(uint8_t byte)
{
    switch (mode_) {
    case Mode::Command: Command(byte); break;
    case Mode::Argument:
        mode_ = Mode::Command;
        if (ModuleReachable()) module_.Write(pendingCommand_, byte);
        break;
    case Mode::Stream:
        FpgaByte(byte);
        if (++streamCount_ == kTornikConfigBytes) mode_ = Mode::StreamEnd;
        break;
    case Mode::StreamEnd:
        // Only the end byte returns to command mode; anything else is more data the FPGA ignores.
        if (byte == C::ConfigureEnd) mode_ = Mode::Command;
        break;
    }
    if (replies_.empty()) return kTornikIdleReply;
    const uint8_t reply = replies_.front();
    replies_.pop_front();
    return reply;
}

void TornikFirmware::Command(uint8_t byte)
{
    if (byte == C::Nop) return;  // an exchange that only collects a reply
    replies_.clear();
    switch (byte) {
    case C::Identify: replies_.assign(std::begin(kTornikIdent), std::end(kTornikIdent)); break;
    case C::FpgaInit:
        FpgaInit();
        replies_.push_back(FpgaStatus());
        break;
    case C::FpgaConfigure:
        mode_ = Mode::Stream;
        streamCount_ = 0;
        break;
    case C::FpgaStatus: replies_.push_back(FpgaStatus()); break;
    case C::IcspCommand:
    case C::DataLatch:
    case C::Control:
    case C::Line:
    case C::Function:
        mode_ = Mode::Argument;
        pendingCommand_ = byte;
        break;
    case C::ReadBuffer:
    case C::ReadEvent:
    case C::ReadInputs:
    case C::ReadStatus: replies_.push_back(ModuleReachable() ? module_.Read(byte) : kOpenInputs); break;
    default: break;  // unknown commands and a stray end byte are ignored
    }
}

void TornikFirmware::FpgaInit()
{
    // The program pulse clears the design; the module logic it ran is gone with it.
    if (fpgaDone_) module_.Restart();
    fpgaDone_ = false;
    fpgaInit_ = true;
    received_.clear();
}

void TornikFirmware::FpgaByte(uint8_t byte)
{
    if (fpgaDone_ || !fpgaInit_) return;  // a running or refused design takes no data
    received_.push_back(byte);
    if (received_.size() < kTornikConfigBytes) return;
    if (CheckTornikConfiguration(received_)) {
        fpgaDone_ = true;
        module_.Restart();
    } else {
        fpgaInit_ = false;  // the CRC check failed: INIT goes low until the next program pulse
    }
    received_.clear();
}

}  // namespace zepa::sim
