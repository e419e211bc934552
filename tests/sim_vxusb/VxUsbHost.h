#pragma once
// The PC side of the VXUSB command protocol, written for the tests from the protocol's description:
// command bytes in a buffer, FT_Write, answers polled with FT_GetQueueStatus and fetched with
// FT_Read. It reaches the unit only through the D2XX functions.

#include "core/hw/HwFtd2xxEx.h"
#include "core/platform/Clock.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vxusbtest {

using Bytes = std::vector<uint8_t>;

class VxUsbHost {
public:
    static constexpr uint32_t kReceiveTimeoutMs = 3000;
    static constexpr std::size_t kConfigBlock = 62;
    static constexpr std::size_t kUploadBlock = 128;

    VxUsbHost(const zepa::Ftd2xxFunctions& functions, zepa::Clock& clock) : f_(functions), clock_(clock) {}
    ~VxUsbHost() { Close(); }
    VxUsbHost(const VxUsbHost&) = delete;
    VxUsbHost& operator=(const VxUsbHost&) = delete;

    bool Open(int index);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // ---- Transport -----------------------------------------------------------------------------
    bool Send(const Bytes& bytes);
    // Waits (on the clock) until n bytes are queued, at most 3000 ms; nullopt on time-out.
    std::optional<Bytes> Receive(std::size_t n);
    std::size_t QueuedBytes();
    // Every buffer sent with FT_Write since the last ClearLog.
    const std::vector<Bytes>& Sent() const { return sent_; }
    void ClearLog() { sent_.clear(); }

    // ---- Connection and FPGA -------------------------------------------------------------------
    // The connection sequence: purge, sixteen 0x00 and 0x01, drain three times, purge, latency 2 ms,
    // then 0x00 0x01 0x02 0x03. The four answer bytes, or nullopt when they did not come.
    std::optional<Bytes> Connect();
    static bool IsVxUsbWithBeta(const Bytes& id);
    // 0x05: the answer byte, or nullopt.
    std::optional<uint8_t> FpgaInit();
    // 0x0E and the configuration bytes, sent whenever more than 61 bytes are buffered.
    void Configure(std::span<const uint8_t> config);
    void Recover() { Send({0x04}); }
    bool FpgaConfigured();

    // ---- Frames --------------------------------------------------------------------------------
    static void AppendBits(Bytes& b, uint32_t value, int count);  // 0x08 / 0x09, least significant first
    static void AppendFastProgramWrite(Bytes& b, uint16_t address, uint16_t word, bool flag = false);
    static void AppendFastTraceRead(Bytes& b, uint16_t address);
    static void AppendFastRdDebug(Bytes& b, uint16_t address, int count);

    void ControlWrite(unsigned reg, uint32_t value, int width = 1);
    std::optional<uint16_t> StatusRead(unsigned reg, int count);
    void DataWrite(uint16_t address, uint8_t value);
    void WordWrite(uint16_t address, uint16_t value);
    struct DebugReply {
        uint8_t timeout = 0;
        uint16_t value = 0;
    };
    std::optional<DebugReply> RdDebug(uint16_t address, int count);
    std::optional<uint16_t> ProgramRead(uint16_t address, int addressBits);

    // ---- Operations ----------------------------------------------------------------------------
    void Run() { ControlWrite(0, 1); }
    void Halt() { ControlWrite(0, 0); }
    void Reset() { ControlWrite(1, 1); ControlWrite(1, 0); }
    void ClearBreak() { ControlWrite(9, 1); }
    // Registers 28 and 29 for a processor (its ProcessorIndex), 18 ms watchdog.
    void SelectProcessor(int processor, uint16_t setUpProc = 0);
    // All words in the fast form, sent whenever more than 128 bytes are buffered.
    void Upload(const std::vector<uint16_t>& words);
    // The 1024 trace words from the pointer on, in one request; nullopt when the answer is short.
    std::optional<std::vector<uint16_t>> ReadTrace(uint16_t pointer);
    struct DebugRead {
        uint16_t address = 0;
        int bits = 8;
    };
    // Fast RdDebug reads answered in one batch; nullopt when the answer is short.
    std::optional<std::vector<uint16_t>> ReadDebugBatch(const std::vector<DebugRead>& reads);

private:
    zepa::Ftd2xxFunctions f_;
    zepa::Clock& clock_;
    zepa::ftd2xx::FT_HANDLE handle_ = nullptr;
    std::vector<Bytes> sent_;
};

}  // namespace vxusbtest
