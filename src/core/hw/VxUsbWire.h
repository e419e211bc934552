#pragma once
// The VX frames in the VXUSB's command bytes. The base unit plays each byte on the emulator's lines:
// one frame bit per byte (0x08 | bit) or several packed into one, latch pulses and handshakes, read
// commands whose answers it sends back at the end of a request. Besides the frames of the parallel
// port it has fast forms of the program write, the trace read and the debug read that take their
// fields as nibbles, so that a whole upload, trace or poll travels in a few USB transfers.

#include "core/hw/VxFrameWire.h"
#include "core/hw/VxUsbTransport.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zepa {

// Command bytes of the VXUSB.
namespace VxUsbByte {
constexpr uint8_t LinkReset = 0x00;
constexpr uint8_t Echo = 0x01;
constexpr uint8_t Identify = 0x02;
constexpr uint8_t BoxState = 0x03;
constexpr uint8_t FpgaRecovery = 0x04;
constexpr uint8_t FpgaInit = 0x05;
constexpr uint8_t DebugBegin = 0x06;  // RdDebug handshake, first part
constexpr uint8_t DebugEnd = 0x07;    // second part: answers 0, or non-zero on time-out
constexpr uint8_t Bit = 0x08;         // | bit
constexpr uint8_t Latch = 0x0A;
constexpr uint8_t Handshake = 0x0B;
constexpr uint8_t EndOfRequest = 0x0D;
constexpr uint8_t Configure = 0x0E;
constexpr uint8_t Read = 0x0F;        // + n (1..16): n result bits, answered as 2 bytes
constexpr uint8_t Pack2 = 0x20;       // + 2 bits
constexpr uint8_t Pack3 = 0x30;       // + 3 bits
constexpr uint8_t Pack4 = 0x40;       // + 4 bits
constexpr uint8_t FastTraceRead = 0x51;
constexpr uint8_t FastProgramWrite = 0x54;  // + flag
constexpr uint8_t FastRdDebug = 0x5B;
}  // namespace VxUsbByte

// One read of the debug address space: where, and how many bits.
struct VxDebugRead {
    uint16_t address = 0;
    int width = 8;
};

// One status-register read.
struct VxStatusRead {
    unsigned reg = 0;
    int width = 16;
};

class VxUsbWire final : public VxFrameWire {
public:
    static constexpr int kDebugAddressBits = 10;
    // Address width of the fast program write (16 data bits, 11 address bits).
    static constexpr int kFastProgramAddressBits = 11;
    static constexpr std::size_t kReplyBytes = 2;

    explicit VxUsbWire(VxUsbTransport& transport) : t_(transport) {}

    // ---- Frames --------------------------------------------------------------------------------
    void ControlWrite(unsigned reg, uint32_t value, int width) override;
    // The previous answer when this one does not come.
    uint32_t StatusRead(unsigned reg, int width) override;
    void ProgramWrite(uint16_t address, uint16_t word, int addressBits) override;
    uint16_t ProgramRead(uint16_t address, int addressBits) override;
    uint16_t TraceRead(uint16_t address) override;
    // The unit tells nothing about the handshake of a write: true when the request went out.
    bool DataWrite(uint16_t address, uint8_t value) override;
    bool WordWrite(uint16_t address, uint16_t value) override;
    std::optional<uint16_t> RdDebug(uint16_t address, int width) override;

    bool LinkOk() const override { return t_.Healthy(); }
    void RestartLink() override { t_.Restart(); }
    // Whether the last request that expected answers got them.
    bool LastAnswered() const { return answered_; }

    // ---- Requests of many frames ---------------------------------------------------------------
    // Fast debug reads, as many to a transfer as the buffer holds; std::nullopt when answers are missing
    // (a read the emulator did not answer has none).
    std::optional<std::vector<uint16_t>> FastRdDebugs(std::span<const VxDebugRead> reads);
    // Fast trace reads of the given addresses in one request.
    std::optional<std::vector<uint16_t>> FastTraceReads(std::span<const uint16_t> addresses);
    // Status reads in one request.
    std::optional<std::vector<uint16_t>> StatusReads(std::span<const VxStatusRead> reads);

    // ---- Building requests ---------------------------------------------------------------------
    // Each appends to the command buffer; false when it is full.
    bool AppendBits(uint32_t value, int count);
    bool AppendProgramWrite(uint16_t address, uint16_t word, int addressBits, bool flag = false);
    bool AppendDataWrite(uint16_t address, uint8_t value);

private:
    bool Append(std::initializer_list<uint8_t> bytes);
    bool AppendNibbles(uint32_t value, int count);
    bool AppendStatusRead(unsigned reg, int width);
    bool AppendRead(int width);
    // Sends the buffer and receives `count` answer bytes.
    bool Exchange(std::size_t count);
    std::optional<std::vector<uint16_t>> Words(std::size_t count);

    VxUsbTransport& t_;
    bool answered_ = true;
};

}  // namespace zepa
