#pragma once
// The VX frames on the parallel port: each bit is a cell of three data-register writes (data, clock
// high, clock low), a frame ends in a latch pulse or a handshake, and result bits are read one per read
// cell from status bit 5.
//
// Through the port driver a frame's accesses travel in batch requests the driver carries out in order
// (one for a frame closed by a latch, a few around a handshake), so a frame costs a few driver calls
// instead of one per access; the emulator sees exactly the same sequence of port accesses. With direct
// port access every access is made on its own.

#include "core/hw/EquipmentContext.h"
#include "core/hw/VxFrameWire.h"

#include <vector>

namespace zepa {

// Lines of the data register and the status register as the emulator uses them.
namespace VxLptLine {
constexpr uint8_t Data = 0x01;
constexpr uint8_t Strobe = 0x02;
constexpr uint8_t Clock = 0x04;
constexpr uint8_t Program = 0x08;      // FPGA program line
constexpr uint8_t LoopBit4 = 0x10;     // presence loop-back
constexpr uint8_t LoopBit5 = 0x20;
constexpr uint8_t StatusSerial = 0x20; // status register: serial data, ready, FPGA done
constexpr uint8_t StatusLoop = 0x40;   // status register: loop-back input
}  // namespace VxLptLine

class VxLptWire final : public VxFrameWire {
public:
    // Status reads a handshake waits for the ready bit, after the first.
    static constexpr int kHandshakeReads = 99999;
    static constexpr int kDebugAddressBits = 10;

    explicit VxLptWire(EquipmentContext& context) : ctx_(context) {}

    // ---- Port level ----------------------------------------------------------------------------
    // Each access at once (after what is queued).
    void Out(uint8_t data);
    uint8_t In();
    uint8_t DataRegister();
    bool SerialBit() { return (In() & VxLptLine::StatusSerial) != 0; }
    // A data-register write queued into the driver's batch when there is a driver, else made at once;
    // Flush sends what is queued.
    void Queue(uint8_t data);
    void Flush();

    // ---- Frames --------------------------------------------------------------------------------
    void ControlWrite(unsigned reg, uint32_t value, int width) override;
    uint32_t StatusRead(unsigned reg, int width) override;
    void ProgramWrite(uint16_t address, uint16_t word, int addressBits) override;
    uint16_t ProgramRead(uint16_t address, int addressBits) override;
    uint16_t TraceRead(uint16_t address) override;
    bool DataWrite(uint16_t address, uint8_t value) override;
    bool WordWrite(uint16_t address, uint16_t value) override;
    std::optional<uint16_t> RdDebug(uint16_t address, int width) override;
    // Through a driver with frame requests, as many whole read frames (handshake included) per
    // request as fit; the emulator sees the same accesses as from RdDebug.
    std::vector<std::optional<uint16_t>> RdDebugMany(const std::vector<DebugRead>& reads) override;

    bool LinkOk() const override { return linkOk_; }
    void RestartLink() override { linkOk_ = true; }

private:
    bool Batching() const;
    void QueueStatusRead();
    // Flushes; the results of the status reads made since the last Take, in order.
    std::vector<uint8_t> Take();

    void BitCell(bool bit);
    void Bits(uint32_t value, int count);
    void Latch();
    bool Handshake();
    uint32_t ReadCells(int count);

    EquipmentContext& ctx_;
    // The debug read frame of RdDebug as frame request entries; its reply is the handshake's status
    // byte, then one status byte per result bit.
    void AppendDebugFrame(std::vector<uint8_t>& request, const DebugRead& read) const;

    bool linkOk_ = true;
    bool framesUnsupported_ = false;
    bool batchOpen_ = false;
    int queuedReads_ = 0;
    std::vector<uint8_t> results_;
};

}  // namespace zepa
