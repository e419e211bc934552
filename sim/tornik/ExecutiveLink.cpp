/*
 * Drives the byte link to the debug executive by setting the RB6 clock and RB7 data inputs of the
 * target's port B, running the target between edges so the executive sees each phase. Every wait
 * goes through Run, which also adds to cycles_ for TakeCycles. With default timing, a Send costs
 * 64 + 16×16 + 16 = 336 cycles.
 */
#include "sim/tornik/ExecutiveLink.h"

namespace zepa::sim {

void ExecutiveLink::Attach()
{
    PicCore& core = target_.Core();
    // Clock starts low, so the first rising edge comes from SendBits or Receive.
    core.SetPinInput(target_.PortB(), kClockBit, false);
    core.ReleasePin(target_.PortB(), kDataBit);
}

void ExecutiveLink::Detach()
{
    PicCore& core = target_.Core();
    core.ReleasePin(target_.PortB(), kClockBit);
    core.ReleasePin(target_.PortB(), kDataBit);
}

void ExecutiveLink::Run(uint64_t cycles)
{
    target_.Advance(cycles);
    cycles_ += cycles;
}

void ExecutiveLink::Clock(bool high)
{
    target_.Core().SetPinInput(target_.PortB(), kClockBit, high);
}

void ExecutiveLink::SendBits(uint8_t byte, bool final)
{
    PicCore& core = target_.Core();
    Run(timing_.gapCycles);
    for (int bit = 7; bit >= 0; --bit) {
        // Data changes only while the clock is low, half a bit before each rising edge.
        core.SetPinInput(target_.PortB(), kDataBit, (byte >> bit) & 1);
        Run(timing_.halfBitCycles);
        Clock(true);
        Run(timing_.halfBitCycles);
        Clock(false);
    }
    core.ReleasePin(target_.PortB(), kDataBit);
    // After the last byte the target is not run further, since the executive leaves.
    if (!final) Run(timing_.halfBitCycles);
}

void ExecutiveLink::Send(uint8_t byte)
{
    SendBits(byte, false);
}

void ExecutiveLink::SendFinal(uint8_t byte)
{
    SendBits(byte, true);
}

uint8_t ExecutiveLink::Receive()
{
    PicCore& core = target_.Core();
    // Releasing data lets the executive drive it.
    core.ReleasePin(target_.PortB(), kDataBit);
    Run(timing_.gapCycles);
    uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
        Clock(true);
        Run(timing_.halfBitCycles);
        // Sampled half a bit after the rising edge; shifting left puts the first bit at the top.
        byte = uint8_t((byte << 1) | ((core.PinLevels(target_.PortB()) >> kDataBit) & 1));
        Clock(false);
        Run(timing_.halfBitCycles);
    }
    return byte;
}

void ExecutiveLink::Idle(uint64_t cycles)
{
    Run(cycles);
}

uint64_t ExecutiveLink::TakeCycles()
{
    const uint64_t cycles = cycles_;
    cycles_ = 0;
    return cycles;
}

}  // namespace zepa::sim
