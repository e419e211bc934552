#pragma once
// The byte transport to a VXUSB base unit over the D2XX functions: the device handle, the command
// buffer that requests are built in and sent with one FT_Write, and the reply buffer that answers are
// read into once the chip has queued them.
//
// A write or read that fails, or answers that do not come within the time-out, mark the transport
// broken until the link is started again; the equipment layer's poll then reports the lost link.

#include "core/hw/EquipmentContext.h"
#include "core/hw/Ftd2xxTypes.h"
#include "core/hw/HwFtd2xxEx.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zepa {

class VxUsbTransport {
public:
    static constexpr std::size_t kBufferSize = 0x4000;
    static constexpr uint32_t kReceiveTimeoutMs = 3000;
    static constexpr ftd2xx::DWORD kPurgeBoth = ftd2xx::kPurgeRx | ftd2xx::kPurgeTx;

    explicit VxUsbTransport(EquipmentContext& context) : ctx_(context) {}
    // Lets the device go without touching the hardware state, which may be gone by now.
    ~VxUsbTransport();
    VxUsbTransport(const VxUsbTransport&) = delete;
    VxUsbTransport& operator=(const VxUsbTransport&) = delete;

    // ---- Device --------------------------------------------------------------------------------
    // Opens device `index` of the library; false when it cannot be opened.
    bool Open(const Ftd2xxFunctions& functions, int index);
    // Closes the device (when open) and turns hardware access off.
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    bool Purge(ftd2xx::DWORD mask);
    bool SetLatencyTimer(uint8_t milliseconds);
    // Bytes waiting in the receive queue; 0 when it cannot be asked.
    std::size_t Queued();
    // Reads and drops whatever the receive queue holds, byte by byte.
    void DrainQueued();

    // ---- Command buffer ------------------------------------------------------------------------
    void Clear() { fill_ = 0; }
    // Refused (false) when the buffer is full.
    bool Append(uint8_t byte);
    std::size_t Fill() const { return fill_; }
    // Writes the buffer to the device and clears it. Only with hardware in use and 1..kBufferSize bytes
    // buffered; false when the library refuses the write.
    bool Send();

    // ---- Replies -------------------------------------------------------------------------------
    // Waits until `count` bytes are queued (at most kReceiveTimeoutMs) and reads them into the reply
    // buffer; fails at once while the transport is broken. When they do not come the reply buffer keeps what it held, and the answers that did come
    // are dropped so that the next request is not answered with the tail of this one.
    bool Receive(std::size_t count);
    uint8_t Reply(std::size_t index) const { return index < reply_.size() ? reply_[index] : 0; }
    uint16_t ReplyWord(std::size_t index) const
    {
        return static_cast<uint16_t>(Reply(index) | (Reply(index + 1) << 8));
    }

    // ---- Link state ----------------------------------------------------------------------------
    bool Healthy() const { return healthy_; }
    void MarkBroken() { healthy_ = false; }
    void Restart() { healthy_ = true; }

private:
    EquipmentContext& ctx_;
    Ftd2xxFunctions f_;
    ftd2xx::FT_HANDLE handle_ = nullptr;
    std::array<uint8_t, kBufferSize> buffer_{};
    std::size_t fill_ = 0;
    std::array<uint8_t, kBufferSize> reply_{};
    bool healthy_ = true;
};

}  // namespace zepa
