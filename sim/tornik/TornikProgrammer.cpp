/*
 * Simulates the programmer's parallel-port side. DataWritten decodes the link-enable and clock
 * lines into bits, builds bytes and hands each finished byte to the firmware. The firmware's reply
 * is shifted out one bit per falling clock edge and shown through StatusRead. Before each port
 * access, CatchUp turns Clock ticks into target instruction cycles and runs the module or the bare
 * target. Busy combines the stuck fault, a held link, the boot delay and a count of busy status
 * reads that each byte sets from the module's work.
 */
#include "sim/tornik/TornikProgrammer.h"

#include "sim/tornik/TornikProtocol.h"

#include <algorithm>

namespace zepa::sim {

namespace {

namespace P = TornikPort;

// Another chip of the family: the device ID differs in a bit the ID mask keeps.
constexpr uint16_t kWrongIdBits = 0x0040;

}  // namespace

TornikProgrammer::TornikProgrammer(zepa::Clock& clock, TornikOptions options)
    : clock_(clock),
      options_(options),
      target_(options.processorIndex, options.targetClockHz, options.deviceRevision),
      module_(target_, options.linkTiming),
      firmware_(module_),
      reply_(kTornikIdleReply),
      lastTick_(clock.TickCount())
{
    deviceId_ = target_.DeviceIdWord();
    linkHeld_ = false;
}

void TornikProgrammer::SetFaults(const TornikFaults& faults)
{
    CatchUp();
    faults_ = faults;
    target_.SetPowered(!faults.targetPowerOff);
    target_.SetConfigArea(IcdTarget::kDeviceIdIndex,
                          faults.wrongDeviceId ? uint16_t(deviceId_ ^ kWrongIdBits) : deviceId_);
    firmware_.SetModulePlugged(!faults.noModule);
    module_.SetShortCircuit(faults.overcurrent);
    // Advance(0) runs no cycles but lets the module's Sync see the changed supply at once.
    if (firmware_.ModuleReachable()) module_.Advance(0);
}

void TornikProgrammer::SetApplicationReset(bool held)
{
    CatchUp();
    target_.SetApplicationReset(held);
    if (firmware_.ModuleReachable()) module_.Advance(0);
}

void TornikProgrammer::CatchUp()
{
    const uint32_t now = clock_.TickCount();
    // The unsigned difference stays correct across a wrap of the tick counter, and the cap limits
    // how far one access can run the target.
    const uint32_t elapsed = std::min(now - lastTick_, options_.maxCatchUpMs);
    lastTick_ = now;
    if (elapsed == 0) return;
    // The remainder carries the fraction of a cycle between calls: at 3276800 Hz, 1 ms gives
    // 819200, so 819 cycles with 200 left over, and every fifth millisecond gains one extra cycle.
    const uint64_t total = uint64_t(elapsed) * (options_.targetClockHz / 4) + cycleRemainder_;
    cycleRemainder_ = total % 1000;
    const uint64_t cycles = total / 1000;
    // Only one side is advanced, because a reachable module advances the target itself.
    if (firmware_.ModuleReachable())
        module_.Advance(cycles);
    else
        target_.Advance(cycles);
}

bool TornikProgrammer::Busy()
{
    if (faults_.busyStuck || linkHeld_) return true;
    if (booting_) {
        if (clock_.TickCount() - bootStart_ < options_.bootMs) return true;
        booting_ = false;
    }
    return busyReads_ > 0;
}

void TornikProgrammer::DataWritten(uint8_t data)
{
    CatchUp();
    const uint8_t previous = lines_;
    lines_ = data;
    // A link reset drops the partial byte, the pending reply and the busy count, and it also
    // resets the firmware's command state.
    if (!(data & P::LinkEnable)) {
        linkHeld_ = true;
        booting_ = false;
        busyReads_ = 0;
        bits_ = 0;
        shift_ = 0;
        reply_ = kTornikIdleReply;
        outBit_ = false;
        firmware_.LinkReset();
        return;
    }
    if (linkHeld_) {
        // The programmer's firmware restarts; it takes no bits until it is up.
        linkHeld_ = false;
        booting_ = true;
        bootStart_ = clock_.TickCount();
        return;
    }
    // lines_ is already updated here, so a clock edge lost while busy is not replayed by a later
    // write.
    if (Busy()) return;  // edges the programmer does not see
    const bool clockWas = previous & P::Clock;
    const bool clockIs = data & P::Clock;
    // Each falling edge presents the reply MSB first: with no bits taken yet it shows bit 7, and
    // after three bits it shows bit 4.
    if (clockWas && !clockIs) outBit_ = (reply_ >> (7 - bits_)) & 1;
    if (!clockWas && clockIs) {
        shift_ = uint8_t((shift_ << 1) | ((data & P::DataBitInverted) ? 0 : 1));
        if (++bits_ == 8) {
            bits_ = 0;
            ByteDone(shift_);
        }
    }
}

void TornikProgrammer::ByteDone(uint8_t byte)
{
    reply_ = firmware_.Receive(byte);
    // std::max guards against division by zero. For example, 1024 work cycles at 256 per read with
    // 5 base reads gives 9 busy reads.
    const uint64_t work = module_.TakeWorkCycles() / std::max<uint32_t>(options_.cyclesPerBusyRead, 1);
    busyReads_ = options_.busyReadsPerByte + uint32_t(std::min<uint64_t>(work, options_.maxBusyReads));
}

uint8_t TornikProgrammer::StatusRead()
{
    CatchUp();
    const bool busy = Busy();
    // Only the countdown reads use up busy reads; the stuck fault, the boot delay and a held link
    // keep busy on their own terms.
    if (busy && busyReads_ > 0 && !faults_.busyStuck && !booting_ && !linkHeld_) --busyReads_;
    return uint8_t(P::UnusedHigh | (outBit_ ? 0 : P::ReplyBitInverted) | (busy ? P::Busy : 0));
}

}  // namespace zepa::sim
